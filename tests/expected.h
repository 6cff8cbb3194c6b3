// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// What a user must see, stated once for every test that checks it.
#pragma once

#include <array>
#include <string_view>

namespace expected {

// The three drop-down lists, entry by entry and in order: a swapped or
// changed entry writes a wrong value for each user who picks it.
inline constexpr std::array<std::string_view, 9> kCharsets{
    "windows-1251", "iso-8859-1",  "iso-8859-2", "iso-8859-5",  "windows-850",
    "windows-1250", "iso-2022-jp", "shift_jis",  "windows-1252"};
inline constexpr std::array<std::string_view, 6> kRobots{"all",     "index",    "index,follow",
                                                         "noindex", "nofollow", "none"};
inline constexpr std::array<std::string_view, 4> kCacheControl{"Public", "Private", "no-cache",
                                                               "no-store"};

struct Size {
    int width, height;
};
struct Rect {
    int x, y, width, height;
};

// The two pictures: their places in the input window's client area, and the
// sizes of the drawings at 1x, which are drawn from the top-left corner and
// cut off at the place's edges.
inline constexpr Rect kBannerPlace{56, 0, 297, 49};
inline constexpr Size kBannerPicture{290, 40};
inline constexpr Rect kDonePlace{0, 408, 121, 33};
inline constexpr Size kDonePicture{120, 35};

}  // namespace expected
