// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads one page file as the windows do, READS times (1 by default), and
// prints the memory the program holds before and after each read (a
// running program's: back near where it started), the first read's time
// and the answer; bench/reader.sh runs it under /usr/bin/time for the peak.
//   read_page FILE [READS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "platform/files.h"
#include "tags/reader.h"

namespace {

// The resident memory now, in MiB, as Linux counts it.
long ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// One read as the windows make it: the file, then the page in it.
korvena::TPageReading ReadPageFile(const QString& path) {
    const plat::PageFile file = plat::ReadPageFile(path);
    if (file.Failure) {
        korvena::TPageReading refused;
        refused.Message = korvena::FileFailureMessage(*file.Failure, file.Name.toStdString());
        return refused;
    }
    return korvena::ReadPage({file.Bytes.constData(), static_cast<std::size_t>(file.Bytes.size())},
                             file.Name.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A second read shows what a program that has read before keeps.
    const int reads = qMax(1, args.value(2, QStringLiteral("1")).toInt());
    QTextStream out(stdout);
    out << "memory held " << ResidentMiB() << " MiB before";
    double firstMs = 0;
    korvena::TPageReading reading;
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer timer;
        timer.start();
        reading = ReadPageFile(args.value(1));
        if (i == 0) firstMs = timer.nsecsElapsed() / 1e6;
        out << ", " << ResidentMiB() << " MiB after read " << i + 1;
    }
    out << "; first read " << firstMs << " ms, " << (reading.Read ? "read" : "refused") << ": "
        << QString::fromStdString(reading.Message) << "\n";
    return 0;
}
