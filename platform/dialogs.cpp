// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/dialogs.h"

#include <QMessageBox>
#include <QtWidgets/qtwidgetsglobal.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif

namespace plat {

void ShowMessage(QWidget* parent, const QString& text, bool problem) {
    auto* box = new QMessageBox(problem ? QMessageBox::Warning : QMessageBox::Information,
                                parent->window()->windowTitle(), text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("PageMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool AskFileToOpen(QWidget* parent, const QString& title, const QString& filters,
                   std::function<void(const QString&)> chosen) {
#if QT_CONFIG(filedialog)
    auto* box = new QFileDialog(parent, title, QString(), filters);
    box->setObjectName(QStringLiteral("OpenPage"));
    box->setAcceptMode(QFileDialog::AcceptOpen);
    box->setFileMode(QFileDialog::ExistingFile);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QFileDialog::fileSelected, parent, std::move(chosen));
    box->open();
    return true;
#else
    Q_UNUSED(parent) Q_UNUSED(title) Q_UNUSED(filters) Q_UNUSED(chosen)
    return false;
#endif
}

}  // namespace plat
