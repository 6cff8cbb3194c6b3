// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Opening a file the user named for reading, with no wait on whatever else
// the name may stand for (a named pipe, a device).
#pragma once

#include <QFile>
#include <QString>

namespace plat {

enum class PathKind { File, Missing, Folder, Pipe, Device, Socket, Other, Unreadable };

// What `path` names now, links followed; nothing is opened.
PathKind KindOfPath(const QString& path);

// Opens `path` into `file` when it is a regular file, and says what it is
// otherwise (`file` then stays closed). The open itself never blocks, so a
// pipe put in the file's place after KindOfPath is seen for what it is.
PathKind OpenRegularFile(const QString& path, QFile& file);

}  // namespace plat
