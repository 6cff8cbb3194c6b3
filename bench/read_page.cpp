// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads one page file as the windows do and prints the time and the answer;
// bench/reader.sh runs it under /usr/bin/time for the memory it takes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "forms/page_file.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const korvena::TPageReading reading = ReadPageFile(QCoreApplication::arguments().value(1));
    QTextStream(stdout) << timer.nsecsElapsed() / 1e6 << " ms, " << (reading.Read ? "read" : "refused") << ": "
                        << QString::fromStdString(reading.Message) << "\n";
    return 0;
}
