// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/page_file.h"

#include <QFile>
#include <QFileInfo>

#include "platform/files.h"

using korvena::TFileFailure;
using plat::PathKind;

static korvena::TPageReading Failed(TFileFailure failure, const QString& name) {
    korvena::TPageReading reading;
    reading.Message = korvena::FileFailureMessage(failure, name.toStdString());
    return reading;
}

static TFileFailure FailureOf(PathKind kind) {
    switch (kind) {
        case PathKind::Missing:
            return TFileFailure::Missing;
        case PathKind::Folder:
            return TFileFailure::Folder;
        case PathKind::Pipe:
            return TFileFailure::Pipe;
        case PathKind::Device:
            return TFileFailure::Device;
        case PathKind::Socket:
            return TFileFailure::Socket;
        case PathKind::Other:
            return TFileFailure::NotAFile;
        case PathKind::File:
        case PathKind::Unreadable:
            break;
    }
    return TFileFailure::Unreadable;
}

korvena::TPageReading ReadPageFile(const QString& path) {
    const QFileInfo before(path);
    const QString name = before.fileName();
    // Only a regular file is opened at all: a pipe would wait for a writer,
    // a device give bytes without end.
    if (const PathKind kind = plat::KindOfPath(path); kind != PathKind::File) {
        return Failed(FailureOf(kind), kind == PathKind::Missing ? path : name);
    }
    // Refused before a byte is read: the limit is the reader's.
    if (before.size() > static_cast<qint64>(korvena::kPageLimit)) return Failed(TFileFailure::TooLarge, name);
    QFile file;
    if (const PathKind kind = plat::OpenRegularFile(path, file); kind != PathKind::File) {
        return Failed(FailureOf(kind), kind == PathKind::Missing ? path : name);
    }
    // One byte past the limit tells a file that grew while it was read.
    const QByteArray bytes = file.read(static_cast<qint64>(korvena::kPageLimit) + 1);
    if (file.error() != QFileDevice::NoError) return Failed(TFileFailure::Unreadable, name);
    file.close();
    const QFileInfo after(path);
    if (bytes.size() != before.size() || after.size() != before.size() ||
        after.lastModified() != before.lastModified()) {
        return Failed(TFileFailure::Changed, name);
    }
    return korvena::ReadPage(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                             name.toStdString());
}
