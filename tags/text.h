// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Small text helpers the reader's parts share: ASCII case and blanks as
// HTML counts them, and UTF-8 out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvena {

// Stateless helpers for comparing, trimming, encoding and quoting text. Folding and blanks are
// limited to ASCII and ignore the locale, so the bytes of longer UTF-8 characters pass through
// unchanged.
inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has.
inline bool SameAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// Vertical tab is not among them, unlike in std::isspace.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The result is a view into the caller's text and lives no longer than it; text of blanks alone
// gives an empty view.
inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The point is not checked, so callers pass a valid one. U+0416 takes two bytes: 0xC0 | 0x10 is
// D0, and 0x80 | 0x16 is 96.
inline void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

inline std::string Quoted(std::string_view text) { return "„" + std::string{text} + "“"; }

}  // namespace korvena
