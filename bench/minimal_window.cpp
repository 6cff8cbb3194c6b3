// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The yardstick for start-up: a plain Qt 6 window with a few controls.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Label")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QPlainTextEdit);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("one"), QStringLiteral("two")});
    layout->addWidget(box);
    layout->addWidget(new QPushButton(QStringLiteral("Done")));
    window.resize(410, 470);
    window.show();
    return QApplication::exec();
}
