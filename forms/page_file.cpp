// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/page_file.h"

#include <QFile>
#include <QFileInfo>

using korvena::TFileFailure;

static korvena::TPageReading Failed(TFileFailure failure, const QString& name) {
    korvena::TPageReading reading;
    reading.Message = korvena::FileFailureMessage(failure, name.toStdString());
    return reading;
}

korvena::TPageReading ReadPageFile(const QString& path) {
    const QFileInfo before(path);
    const QString name = before.fileName();
    if (!before.exists()) return Failed(TFileFailure::Missing, path);
    if (before.isDir()) return Failed(TFileFailure::Folder, name);
    // Refused before a byte is read: the limit is the reader's.
    if (before.size() > static_cast<qint64>(korvena::kPageLimit)) return Failed(TFileFailure::TooLarge, name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failed(TFileFailure::Unreadable, name);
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
