// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Fuzz bytes made into what a text box can hold, for the targets that put
// fields into a page and read them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tags/tags.h"

namespace fuzzing {

// Valid UTF-8 as a text box holds it: no line breaks and none of the
// control characters and noncharacters that Gumbo, unlike browsers, reads
// as U+FFFD.
inline bool GumboKeeps(const std::string& text, std::size_t pos, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    std::uint32_t point = length == 1 ? byte(0) : byte(0) & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(i) & 0x3F);
    if (point < 0x20) return point == '\t';
    if (point >= 0x7F && point <= 0x9F) return false;
    if (point >= 0xFDD0 && point <= 0xFDEF) return false;
    return (point & 0xFFFE) != 0xFFFE;
}

// `raw` as typed: what a box cannot hold left out, the description's line
// breaks as CR LF; with `ampersands` false also no '&' (the composer writes
// it as it is, so a typed reference would read back as its character).
inline std::string AsTyped(const std::string& raw, bool lines, bool ampersands = true) {
    std::string out;
    for (std::size_t pos = 0; pos < raw.size();) {
        const std::size_t length = korvena::Utf8SequenceLength(raw, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        const char c = raw[pos];
        if (c == '\n' && lines) {
            out += "\r\n";
        } else if ((ampersands || c != '&') && GumboKeeps(raw, pos, length)) {
            out.append(raw, pos, length);
        }
        pos += length;
    }
    return out;
}

}  // namespace fuzzing
