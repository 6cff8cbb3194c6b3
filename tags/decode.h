// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Bytes to text as browsers decode them, by the page's encoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvena {

bool IsUtf8(std::string_view bytes);

// `bytes` as UTF-8 text when read in `encoding` (a WHATWG name), each broken
// character as U+FFFD and counted in `replaced`; nothing for an encoding
// the reader does not read.
std::optional<std::string> Decode(std::string_view encoding, std::string_view bytes,
                                  std::size_t& replaced);

// The single-byte encodings read (WHATWG names), for the tests that hold
// each table against a browser.
std::vector<std::string_view> SingleByteEncodings();

// The platform's own decoder for the multi-byte encodings a page made with
// Корвена may be in (shift_jis, iso-2022-jp, euc-kr): UTF-8 text, each
// broken sequence as U+FFFD; nothing for another encoding or when the
// platform has no decoder for it. One definition per build, in
// decode_iconv.cpp, decode_windows.cpp or decode_web.cpp.
std::optional<std::string> PlatformDecode(std::string_view encoding, std::string_view bytes);

// The platform's own encoder for the same three, beside PlatformDecode: the
// UTF-8 text's bytes, iso-2022-jp back in ASCII at the end; nothing when a
// character has no bytes there, or the platform no encoder (the web's
// browsers have none, Windows' iso-2022-jp is left to references).
std::optional<std::string> PlatformEncode(std::string_view encoding, std::string_view utf8);

}  // namespace korvena
