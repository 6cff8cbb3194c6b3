// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Writes a page back and forth between two versions for ever, the way
// Ctrl+S writes it, so that a test can kill it at any moment:
//
//   page_writer PAGE OTHER
//
// Each turn reads PAGE and writes over it whichever of PAGE's two versions
// it is not (OTHER holds the second). "writing" goes to stdout before the
// first turn.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/files.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString page = QString::fromLocal8Bit(argv[1]);
    QFile otherFile(QString::fromLocal8Bit(argv[2]));
    if (!otherFile.open(QIODevice::ReadOnly)) return 2;
    const QByteArray other = otherFile.readAll();
    plat::PageFile read = plat::ReadPageFile(page);
    if (read.Failure) return 2;
    const QByteArray first = read.Bytes;
    std::puts("writing");
    std::fflush(stdout);
    for (;;) {
        const QByteArray& next = read.Bytes == first ? other : first;
        if (plat::WritePageFile(page, read, next) != plat::WriteOutcome::Written) return 1;
    }
}
