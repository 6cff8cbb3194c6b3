// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// JPEG decoding through libjpeg itself, for the picture controls.
#pragma once

#include <QByteArray>
#include <QImage>

namespace plat {

// Decodes JPEG bytes to an RGB image; a null image when the data cannot be
// decoded or would be unreasonably large. Never throws, never aborts.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace plat
