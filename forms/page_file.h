// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A page file read whole and handed to the reader; safe off the window's
// thread. Only reads: nothing is ever written to the file.
#pragma once

#include <QString>

#include "tags/reader.h"

korvena::TPageReading ReadPageFile(const QString& path);
