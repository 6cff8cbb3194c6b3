// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// What the command line asks for. Read before Qt starts, so that --help and
// --version answer without a screen, and a mistyped option is not taken for
// a page's name.
#pragma once

#include <QString>
#include <QStringList>

namespace korvena {

struct CommandLine {
    enum class Ask { Run, Help, Version, Wrong };
    Ask ask = Ask::Run;
    QString page;       // Run: the first page to open, empty for none
    QString problem;    // Wrong: what is wrong, in Bulgarian
    QStringList pages;  // Run: every page named, in order
};

// args as QCoreApplication::arguments() gives them, the program first.
CommandLine ReadCommandLine(const QStringList& args);
QStringList ArgumentsOf(int argc, const char* const* argv);

// Help and version on stdout with 0, a wrong command line on stderr with 2.
int Answer(const CommandLine& line);

}  // namespace korvena
