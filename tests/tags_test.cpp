// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/tags.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

using korvena::CacheControlList;
using korvena::CharsetList;
using korvena::ComposeTags;
using korvena::CountCharacters;
using korvena::EntryValue;
using korvena::RobotsList;
using korvena::TTagRequest;
using Lines = std::vector<std::string>;

namespace {

const std::string kCharset = "<META http-equiv=\"Content-Type\" content=\"text/html; charset=";
const std::string kKeywords = "<META name=\"keywords\" content=\"";
const std::string kDescription = "<META name=\"description\" content=\"";
const std::string kRevisit = "<META name=\"revisit-after\" content=\"";
const std::string kRobots = "<META name=\"robots\" content=\"";
const std::string kCache = "<META HTTP-EQUIV=\"Cache-Control\" content=\"";
const std::string kCopyright = "<META name=\"Copyright\" content=\"";
const std::string kAuthor = "<META name=\"Author\" content=\"";

TEST(ComposeTags, TypicalPageGivesSixLinesInFixedOrder) {
    TTagRequest request;
    request.CharsetIndex = 0;
    request.KeywordsText = "a,b";
    request.DescriptionText = "Test site";
    request.RevisitDays = 7;
    request.RobotsIndex = 2;
    request.AuthorText = "Web Studio";
    const Lines expected{
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "<META name=\"keywords\" content=\"a,b\">",
        "<META name=\"description\" content=\"Test site\">",
        "<META name=\"revisit-after\" content=\"7 days\">",
        "<META name=\"robots\" content=\"index,follow\">",
        "<META name=\"Author\" content=\"Web Studio\">",
    };
    EXPECT_EQ(ComposeTags(request), expected);
}

TEST(ComposeTags, AllEightRulesInFixedOrder) {
    TTagRequest request;
    request.AuthorText = "A";
    request.CopyrightText = "C";
    request.CacheControlIndex = 3;
    request.RobotsIndex = 5;
    request.RevisitDays = 60;
    request.DescriptionText = "12345";
    request.KeywordsText = "k";
    request.CharsetIndex = 8;
    const Lines expected{
        kCharset + "windows-1252\">", kKeywords + "k\">",  kDescription + "12345\">",
        kRevisit + "60 days\">",      kRobots + "none\">", kCache + "no-store\">",
        kCopyright + "C\">",          kAuthor + "A\">",
    };
    EXPECT_EQ(ComposeTags(request), expected);
}

TEST(ComposeTags, NothingFilledGivesNoLine) { EXPECT_TRUE(ComposeTags(TTagRequest{}).empty()); }

struct SingleFieldCase {
    const char* name;
    TTagRequest request;
    Lines expected;
};

TTagRequest With(void (*fill)(TTagRequest&)) {
    TTagRequest request;
    fill(request);
    return request;
}

class SingleField : public testing::TestWithParam<SingleFieldCase> {};

TEST_P(SingleField, GivesExactlyItsLine) {
    EXPECT_EQ(ComposeTags(GetParam().request), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ComposeTags, SingleField,
    testing::Values(SingleFieldCase{"DescriptionOfFourGivesNone",
                                    With([](TTagRequest& r) { r.DescriptionText = "abcd"; }),
                                    {}},
                    SingleFieldCase{"DescriptionOfFiveGivesLine",
                                    With([](TTagRequest& r) { r.DescriptionText = "abcde"; }),
                                    {kDescription + "abcde\">"}},
                    SingleFieldCase{"CrLfCountsTwoAndStaysInLine",
                                    With([](TTagRequest& r) { r.DescriptionText = "ab\r\nc"; }),
                                    {kDescription + "ab\r\nc\">"}},
                    // Four Cyrillic letters are eight bytes but four characters.
                    SingleFieldCase{"FourCyrillicLettersGiveNone",
                                    With([](TTagRequest& r) { r.DescriptionText = "сайт"; }),
                                    {}},
                    SingleFieldCase{"FiveCyrillicLettersGiveLine",
                                    With([](TTagRequest& r) { r.DescriptionText = "сайта"; }),
                                    {kDescription + "сайта\">"}},
                    SingleFieldCase{"BlankKeywordsCountAsText",
                                    With([](TTagRequest& r) { r.KeywordsText = " "; }),
                                    {kKeywords + " \">"}},
                    SingleFieldCase{"OneDayIsStillDays",
                                    With([](TTagRequest& r) { r.RevisitDays = 1; }),
                                    {kRevisit + "1 days\">"}},
                    SingleFieldCase{"ShiftJisCharset",
                                    With([](TTagRequest& r) { r.CharsetIndex = 7; }),
                                    {kCharset + "shift_jis\">"}},
                    SingleFieldCase{"CacheControlAlone",
                                    With([](TTagRequest& r) { r.CacheControlIndex = 0; }),
                                    {kCache + "Public\">"}},
                    SingleFieldCase{
                        "CopyrightAlone",
                        With([](TTagRequest& r) { r.CopyrightText = "&copy; 2026 <Студио>"; }),
                        {kCopyright + "&copy; 2026 <Студио>\">"}},
                    SingleFieldCase{"IndexPastTheEndGivesNoLine",
                                    With([](TTagRequest& r) {
                                        r.CharsetIndex = 9;
                                        r.RobotsIndex = 6;
                                        r.CacheControlIndex = 1000;
                                    }),
                                    {}},
                    SingleFieldCase{"NegativeIndicesGiveNoLine",
                                    With([](TTagRequest& r) {
                                        r.CharsetIndex = -1;
                                        r.RobotsIndex = -7;
                                        r.CacheControlIndex = INT_MIN;
                                    }),
                                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A raw quote would end the attribute and hide the rest of the value from a
// browser, so every value writes it as an entity; nothing else is escaped.
struct QuoteCase {
    const char* name;
    void (*fill)(TTagRequest&, const std::string&);
    std::string prefix;
};

class QuoteInValue : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteInValue, IsWrittenAsEntity) {
    TTagRequest request;
    GetParam().fill(request, "say \"hi\" & <b>\r\nnow\"");
    EXPECT_EQ(ComposeTags(request),
              Lines{GetParam().prefix + "say &quot;hi&quot; & <b>\r\nnow&quot;\">"});
}

INSTANTIATE_TEST_SUITE_P(
    ComposeTags, QuoteInValue,
    testing::Values(
        QuoteCase{"Keywords", [](TTagRequest& r, const std::string& v) { r.KeywordsText = v; },
                  kKeywords},
        QuoteCase{"Description",
                  [](TTagRequest& r, const std::string& v) { r.DescriptionText = v; },
                  kDescription},
        QuoteCase{"Copyright", [](TTagRequest& r, const std::string& v) { r.CopyrightText = v; },
                  kCopyright},
        QuoteCase{"Author", [](TTagRequest& r, const std::string& v) { r.AuthorText = v; },
                  kAuthor}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeTags, DescriptionThresholdCountsTextAsTyped) {
    TTagRequest request;
    request.DescriptionText = "\"\"\"\"";  // four characters, 24 once escaped
    EXPECT_TRUE(ComposeTags(request).empty());
    request.DescriptionText = "\"\"\"\"\"";
    EXPECT_EQ(ComposeTags(request), Lines{kDescription + "&quot;&quot;&quot;&quot;&quot;\">"});
}

TEST(ComposeTags, NonUtf8BytesPassThroughUnchanged) {
    TTagRequest request;
    request.AuthorText = std::string("\xff\xfe\0x", 4);
    EXPECT_EQ(ComposeTags(request), Lines{kAuthor + std::string("\xff\xfe\0x", 4) + "\">"});
}

struct EntryCase {
    korvena::TChoiceList list;
    int index;
    const char* value;
    friend void PrintTo(const EntryCase& c, std::ostream* os) {
        *os << "entry " << c.index << " of " << c.list.size() << " -> " << c.value;
    }
};

class EntryValueOf : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryValueOf, DropsNameAndSeparator) {
    EXPECT_EQ(EntryValue(GetParam().list, GetParam().index), GetParam().value);
}

constexpr std::string_view kWithSeparator[] = {" name=value", "a=b=c", "=x", "noblank", "=", ""};

INSTANTIATE_TEST_SUITE_P(
    Lists, EntryValueOf,
    testing::Values(EntryCase{CharsetList, 0, "windows-1251"},
                    EntryCase{CharsetList, 8, "windows-1252"}, EntryCase{CharsetList, -1, ""},
                    EntryCase{CharsetList, 9, ""}, EntryCase{RobotsList, 2, "index,follow"},
                    EntryCase{RobotsList, 5, "none"}, EntryCase{CacheControlList, 0, "Public"},
                    EntryCase{CacheControlList, 3, "no-store"}, EntryCase{CacheControlList, 4, ""},
                    EntryCase{kWithSeparator, 0, "value"}, EntryCase{kWithSeparator, 1, "b=c"},
                    EntryCase{kWithSeparator, 2, "x"}, EntryCase{kWithSeparator, 3, "oblank"},
                    EntryCase{kWithSeparator, 4, ""}, EntryCase{kWithSeparator, 5, ""}));

TEST(EntryValue, EveryListedEntryIsItselfWithoutTheBlank) {
    for (const korvena::TChoiceList list :
         {korvena::TChoiceList(CharsetList), korvena::TChoiceList(RobotsList),
          korvena::TChoiceList(CacheControlList)}) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i].front(), ' ');
            EXPECT_EQ(EntryValue(list, static_cast<int>(i)), list[i].substr(1));
        }
    }
}

// The lists, entry by entry and in order, as the boxes must show them: a
// swapped or changed entry writes a wrong value for every user who picks it.
TEST(ChoiceLists, HoldTheirEntriesInOrder) {
    const std::vector<std::string_view> charsets{" windows-1251", " iso-8859-1",  " iso-8859-2",
                                                 " iso-8859-5",   " windows-850", " windows-1250",
                                                 " iso-2022-jp",  " shift_jis",   " windows-1252"};
    const std::vector<std::string_view> robots{" all",     " index",    " index,follow",
                                               " noindex", " nofollow", " none"};
    const std::vector<std::string_view> cacheControl{" Public", " Private", " no-cache",
                                                     " no-store"};
    EXPECT_EQ(std::vector<std::string_view>(CharsetList.begin(), CharsetList.end()), charsets);
    EXPECT_EQ(std::vector<std::string_view>(RobotsList.begin(), RobotsList.end()), robots);
    EXPECT_EQ(std::vector<std::string_view>(CacheControlList.begin(), CacheControlList.end()),
              cacheControl);
}

struct CountCase {
    std::string text;
    std::size_t characters;
    friend void PrintTo(const CountCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.text) << " -> " << c.characters;
    }
};

class CharacterCount : public testing::TestWithParam<CountCase> {};

TEST_P(CharacterCount, CountsCodePointsAndStrayBytes) {
    EXPECT_EQ(CountCharacters(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, CharacterCount,
    testing::Values(CountCase{"", 0}, CountCase{"ab\r\nc", 5}, CountCase{"Корвена", 7},
                    CountCase{"\xF0\x9F\x8E\x83", 1},        // an emoji, four bytes
                    CountCase{"e\xCC\x81", 2},               // e + combining accent
                    CountCase{"\xFF\xFE", 2},                // stray bytes
                    CountCase{"\xD0", 1},                    // cut-off sequence
                    CountCase{"\xE0\x80\x80", 3},            // overlong form
                    CountCase{"\xED\xA0\x80", 3},            // surrogate
                    CountCase{"\xF4\x90\x80\x80", 4},        // past U+10FFFF
                    CountCase{"\xE2\x82", 2},                // truncated three-byte
                    CountCase{std::string("a\0b", 3), 3}));  // NUL is a character

TEST(CharacterCount, StopsAtLimit) { EXPECT_EQ(CountCharacters(std::string(1000, 'x'), 5), 5U); }

}  // namespace
