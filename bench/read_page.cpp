// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads one page file as the windows do and prints the time and the answer;
// bench/reader.sh runs it under /usr/bin/time for the memory it takes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "platform/files.h"
#include "tags/reader.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const plat::PageFile file = plat::ReadPageFile(QCoreApplication::arguments().value(1));
    korvena::TPageReading reading;
    if (file.Failure) {
        reading.Message = korvena::FileFailureMessage(*file.Failure, file.Name.toStdString());
    } else {
        reading =
            korvena::ReadPage({file.Bytes.constData(), static_cast<std::size_t>(file.Bytes.size())},
                              file.Name.toStdString());
    }
    QTextStream(stdout) << timer.nsecsElapsed() / 1e6 << " ms, "
                        << (reading.Read ? "read" : "refused") << ": "
                        << QString::fromStdString(reading.Message) << "\n";
    return 0;
}
