// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The three drop-down lists as a user must see them, entry by entry and in
// order, for every test that checks them: a swapped or changed entry writes
// a wrong value for each user who picks it.
#pragma once

#include <array>
#include <string_view>

namespace expected {

inline constexpr std::array<std::string_view, 9> kCharsets{
    "windows-1251", "iso-8859-1",  "iso-8859-2", "iso-8859-5",  "windows-850",
    "windows-1250", "iso-2022-jp", "shift_jis",  "windows-1252"};
inline constexpr std::array<std::string_view, 6> kRobots{"all",     "index",    "index,follow",
                                                         "noindex", "nofollow", "none"};
inline constexpr std::array<std::string_view, 4> kCacheControl{"Public", "Private", "no-cache",
                                                               "no-store"};

}  // namespace expected
