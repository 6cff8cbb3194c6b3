// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Opening a target with the desktop's default handler.
#pragma once

#include <QString>

namespace plat {

// Opens an http or https address, or a local file given relative to the
// working directory, with its default handler. Never through a shell or a
// command line, never waiting; a target that is missing or of another kind
// is ignored. Returns whether the target was handed on. A local file opens
// at `section` (an id in it) when one is given.
bool ShellOpen(const QString& target, const QString& section = {});

// A data file the program ships: `relative` as found from the working
// directory first; else the installed copy in `dataFromExe` (relative to the
// executable's folder); else `relative` unchanged, which ShellOpen ignores.
QString LocateData(const QString& relative, const QString& dataFromExe);

}  // namespace plat
