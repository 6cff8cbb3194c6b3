// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <cwchar>
#include <string>
#include <QtWidgets/qtwidgetsglobal.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#include <QSettings>
#elif defined(Q_OS_WIN)
#include <QDir>
#include <QStringList>
#include <windows.h>
#include <commdlg.h>
#endif

namespace plat {

// Puts up message and open-file boxes owned by the caller's window. The Qt boxes are opened with
// open(), which returns at once, so they live on the heap and delete themselves on closing. Both
// functions go through the parent for its window, so a message needs a non-null parent.
void ShowMessage(QWidget* parent, const QString& text, bool problem) {
    auto* box = new QMessageBox(problem ? QMessageBox::Warning : QMessageBox::Information,
                                parent->window()->windowTitle(), text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("PageMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AskQuestion(QWidget* parent, const QString& text, std::function<void()> yes) {
    auto* box = new QMessageBox(QMessageBox::Question, parent->window()->windowTitle(), text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("PageQuestion"));
    // Qt's own words would be English: the program loads no translations.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Не"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, parent, [box, yes = std::move(yes)] {
        if (box->clickedButton() == box->button(QMessageBox::Yes)) yes();
    });
    box->open();
}

namespace {

// One file or several; `chosen` gets what was picked, if anything.
bool AskToOpen(QWidget* parent, const QString& title, const QString& filters, bool several,
               std::function<void(const QStringList&)> chosen) {
#if QT_CONFIG(filedialog)
    // The program keeps nothing between runs, but Qt's box saves its last
    // folder and history to the user's QtProject.conf when it goes: with
    // the user's settings where no file can be, it finds none to read and
    // writes none. A desktop's own box (GNOME's, KDE's), where Qt uses it,
    // stays: what it remembers is the desktop's, as for every program.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    auto* box = new QFileDialog(parent, title, QString(), filters);
    box->setObjectName(QStringLiteral("OpenPage"));
    box->setAcceptMode(QFileDialog::AcceptOpen);
    box->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QFileDialog::filesSelected, parent, std::move(chosen));
    box->open();
    return true;
#elif defined(Q_OS_WIN)
    // The Windows build's Qt has no file dialog of its own; the system's
    // is the one Qt would show there anyway.
    std::wstring filter;
    for (const QString& entry : filters.split(QStringLiteral(";;"))) {
        const qsizetype open = entry.indexOf(QLatin1Char('('));
        const QString patterns = entry.mid(open + 1).chopped(1).replace(QLatin1Char(' '), QLatin1Char(';'));
        filter += entry.toStdWString() + L'\0' + patterns.toStdWString() + L'\0';
    }
    filter += L'\0';
    std::wstring file(several ? 1 << 20 : 32768, L'\0');
    const std::wstring caption = title.toStdWString();
    OPENFILENAMEW box{};
    box.lStructSize = sizeof box;
    box.hwndOwner = reinterpret_cast<HWND>(parent->window()->winId());
    box.lpstrFilter = filter.c_str();
    box.lpstrFile = file.data();
    box.nMaxFile = static_cast<DWORD>(file.size());
    box.lpstrTitle = caption.c_str();
    box.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY |
                (several ? OFN_ALLOWMULTISELECT : 0);
    if (GetOpenFileNameW(&box)) {
        // Several: the folder, then each file's name, each ended by a NUL;
        // one: the whole path.
        QStringList parts;
        for (const wchar_t* at = file.c_str(); *at != L'\0'; at += std::wcslen(at) + 1)
            parts.append(QString::fromWCharArray(at));
        QStringList paths;
        if (parts.size() == 1) {
            paths = parts;
        } else {
            const QDir folder(parts.takeFirst());
            for (const QString& name : parts) paths.append(folder.filePath(name));
        }
        for (QString& path : paths) path = QDir::fromNativeSeparators(path);
        if (!paths.isEmpty()) chosen(paths);
    }
    return true;
#else
    Q_UNUSED(parent) Q_UNUSED(title) Q_UNUSED(filters) Q_UNUSED(several) Q_UNUSED(chosen)
    return false;
#endif
}

}  // namespace

bool AskFileToOpen(QWidget* parent, const QString& title, const QString& filters,
                   std::function<void(const QString&)> chosen) {
    return AskToOpen(parent, title, filters, false,
                     [chosen = std::move(chosen)](const QStringList& paths) {
                         if (!paths.isEmpty()) chosen(paths.first());
                     });
}

bool AskFilesToOpen(QWidget* parent, const QString& title, const QString& filters,
                    std::function<void(const QStringList&)> chosen) {
    return AskToOpen(parent, title, filters, true, std::move(chosen));
}

}  // namespace plat
