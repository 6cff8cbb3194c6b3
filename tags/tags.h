// The tag composer: turns the eight values of the input window into the
// ordered META lines. Pure C++, no windowing code; the build refuses Qt here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvena {

// One request, filled anew from the input window for every Done click.
// Texts are UTF-8; line breaks inside the description are CR LF.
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

// Entries as the drop-down boxes show them, leading blank included.
inline constexpr std::array<std::string_view, 9> CharsetList{
    " windows-1251", " iso-8859-1",  " iso-8859-2", " iso-8859-5",  " windows-850",
    " windows-1250", " iso-2022-jp", " shift_jis",  " windows-1252"};

inline constexpr std::array<std::string_view, 6> RobotsList{
    " all", " index", " index,follow", " noindex", " nofollow", " none"};

inline constexpr std::array<std::string_view, 4> CacheControlList{" Public", " Private",
                                                                  " no-cache", " no-store"};

// The value a picked entry puts in a tag: the entry after its name (the part
// before the first "=") and one more character. Empty for a negative index
// or one past the end of the list.
std::string EntryValue(TChoiceList list, int index);

// Unicode code points in a UTF-8 text, counting at most `limit`; a byte that
// is not part of a valid sequence counts as one character.
std::size_t CountCharacters(std::string_view utf8, std::size_t limit = SIZE_MAX);

// The META lines of one request, in fixed rule order, at most eight.
std::vector<std::string> ComposeTags(const TTagRequest& request);

}  // namespace korvena
