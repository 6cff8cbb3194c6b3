// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Opening a file the user named for reading, with no wait on whatever else
// the name may stand for (a named pipe, a device).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <optional>

#include "tags/reader.h"

namespace plat {

enum class PathKind { File, Missing, Folder, Pipe, Device, Socket, Other, Unreadable };

// What `path` names now, links followed; nothing is opened.
PathKind KindOfPath(const QString& path);

// Opens `path` into `file` when it is a regular file, and says what it is
// otherwise (`file` then stays closed). The open itself never blocks, so a
// pipe put in the file's place after KindOfPath is seen for what it is.
PathKind OpenRegularFile(const QString& path, QFile& file);

// A page file read whole for the reader, or why it could not be: then Name
// is the file's name as its message gives it. Only reads, nothing is ever
// written to the file; safe off the window's thread. Modified: the file's
// time when it was read, which a write back checks.
struct PageFile {
    QString Name;
    QByteArray Bytes;
    std::optional<korvena::TFileFailure> Failure;
    QDateTime Modified;
};
PageFile ReadPageFile(const QString& path);

enum class WriteOutcome { Written, Changed, ReadOnly, NoFolder, Full, Failed };

// Puts `bytes` in place of the page at `path` that was read as `read`, all
// at once: a temporary file beside it, flushed to disk, renamed over it,
// with the page's permissions; through a symbolic link the file it leads
// to. A page whose size, time or bytes are no longer `read`'s is left as it
// is (Changed), as is the page and its folder on any failure. On Written,
// `read` becomes the page as it now is on disk. Safe off the window's thread.
WriteOutcome WritePageFile(const QString& path, PageFile& read, const QByteArray& bytes);

// The Bulgarian message for a write that did not happen; a page changed on
// disk is offered to be read again unless `ask` is false.
QString WriteFailureMessage(WriteOutcome outcome, const QString& name, bool ask = true);

}  // namespace plat
