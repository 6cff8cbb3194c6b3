// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The message box and the open-file box, shown without blocking the
// window's event loop.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace plat {

// A short message in a box of its own, which screen readers announce; a
// problem shows the warning icon.
void ShowMessage(QWidget* parent, const QString& text, bool problem);

// A Yes/No question ("Да"/"Не") in a box of its own; `yes` runs on Yes.
void AskQuestion(QWidget* parent, const QString& text, std::function<void()> yes);

// The system's open-file box; `chosen` gets the file picked, if any.
// `filters` as Qt writes them ("Pages (*.html *.htm);;All files (*)").
// False where this build has no such box.
bool AskFileToOpen(QWidget* parent, const QString& title, const QString& filters,
                   std::function<void(const QString&)> chosen);

// The same box letting the user pick several files at once; `chosen` gets
// them in the order the box gives.
bool AskFilesToOpen(QWidget* parent, const QString& title, const QString& filters,
                    std::function<void(const QStringList&)> chosen);

}  // namespace plat
