// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Builds the META lines from what the user entered. Plain C++ with no
// window code at all; configuring fails if Qt ever creeps in here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvena {

// The values of one click on Done, a field per kind of META line (the table
// of the kinds in tags/kinds.h says which). Texts are UTF-8; a description of
// several lines separates them with CR LF.
struct TTagRequest {
    int CharsetIndex = -1;
    std::string KeywordsText;
    std::string DescriptionText;
    int RevisitDays = 0;
    int RobotsIndex = -1;
    int CacheControlIndex = -1;
    std::string CopyrightText;
    std::string AuthorText;
};

using TChoiceList = std::span<const std::string_view>;

// The choices of the three drop-down boxes, exactly as the boxes list them
// (each starts with a blank).
inline constexpr std::array<std::string_view, 9> CharsetList{
    " windows-1251", " iso-8859-1",  " iso-8859-2", " iso-8859-5",  " windows-850",
    " windows-1250", " iso-2022-jp", " shift_jis",  " windows-1252"};

inline constexpr std::array<std::string_view, 6> RobotsList{
    " all", " index", " index,follow", " noindex", " nofollow", " none"};

inline constexpr std::array<std::string_view, 4> CacheControlList{" Public", " Private",
                                                                  " no-cache", " no-store"};

// What the entry at `index` contributes to its tag: whatever follows its
// first "=", or, in an entry without one, all but its first character (the
// leading blank). Nothing picked (a negative index) or an index past the
// end gives an empty value, and so no line.
std::string EntryValue(TChoiceList list, int index);

// Length of the valid UTF-8 sequence starting at text[pos], or 0 if none;
// then `subpart`, if given, gets how many bytes (at least 1) a decoder
// replaces with one U+FFFD.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos,
                               std::size_t* subpart = nullptr);

// Unicode code points in a UTF-8 text, counting at most `limit`; a byte that
// is not part of a valid sequence counts as one character.
std::size_t CountCharacters(std::string_view utf8, std::size_t limit = SIZE_MAX);

// The META lines of one request, at most one per kind, in the kinds' order.
std::vector<std::string> ComposeTags(const TTagRequest& request);

}  // namespace korvena
