// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/tags.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/expected.h"

using korvena::CacheControlList;
using korvena::CharsetList;
using korvena::ComposeTags;
using korvena::CountCharacters;
using korvena::EntryValue;
using korvena::RobotsList;
using korvena::TChoiceList;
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

// Bytes as a one-line C string: test names and failure messages stay on one
// line and read the same in every build.
std::string Escaped(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Only the fields a case fills, so that each row reads as what was entered.
void PrintRequest(const TTagRequest& r, std::ostream* os) {
    const TTagRequest blank;
    const char* separator = "";
    const auto field = [&](const char* name, const auto& value, const auto& unset, auto shown) {
        if (value != unset) {
            *os << separator << name << ' ' << shown(value);
            separator = ", ";
        }
    };
    const auto number = [](int n) { return std::to_string(n); };
    *os << '{';
    field("charset", r.CharsetIndex, blank.CharsetIndex, number);
    field("keywords", r.KeywordsText, blank.KeywordsText, Escaped);
    field("description", r.DescriptionText, blank.DescriptionText, Escaped);
    field("revisit", r.RevisitDays, blank.RevisitDays, number);
    field("robots", r.RobotsIndex, blank.RobotsIndex, number);
    field("cache", r.CacheControlIndex, blank.CacheControlIndex, number);
    field("copyright", r.CopyrightText, blank.CopyrightText, Escaped);
    field("author", r.AuthorText, blank.AuthorText, Escaped);
    *os << '}';
}

// One click on Done: what the user entered, and the lines it must give.
struct ComposeCase {
    const char* name;
    TTagRequest request;
    Lines expected;
    friend void PrintTo(const ComposeCase& c, std::ostream* os) { PrintRequest(c.request, os); }
};

TTagRequest With(void (*fill)(TTagRequest&)) {
    TTagRequest request;
    fill(request);
    return request;
}

class Compose : public testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, GivesExactlyItsLines) {
    EXPECT_EQ(ComposeTags(GetParam().request), GetParam().expected);
}

// A raw quote would end the attribute and hide the rest of the value from a
// browser, so every value writes it as an entity; nothing else is escaped.
const std::string kQuoted = "say \"hi\" & <b>\r\nnow\"";
const std::string kQuoteWritten = "say &quot;hi&quot; & <b>\r\nnow&quot;\">";

const ComposeCase kComposeCases[] = {
    {"TypicalPageGivesSixLinesInFixedOrder",
     With([](TTagRequest& r) {
         r.CharsetIndex = 0;
         r.KeywordsText = "a,b";
         r.DescriptionText = "Test site";
         r.RevisitDays = 7;
         r.RobotsIndex = 2;
         r.AuthorText = "Web Studio";
     }),
     {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "<META name=\"keywords\" content=\"a,b\">",
      "<META name=\"description\" content=\"Test site\">",
      "<META name=\"revisit-after\" content=\"7 days\">",
      "<META name=\"robots\" content=\"index,follow\">",
      "<META name=\"Author\" content=\"Web Studio\">"}},
    {"AllEightRulesInFixedOrder",
     With([](TTagRequest& r) {
         r.AuthorText = "A";
         r.CopyrightText = "C";
         r.CacheControlIndex = 3;
         r.RobotsIndex = 5;
         r.RevisitDays = 60;
         r.DescriptionText = "12345";
         r.KeywordsText = "k";
         r.CharsetIndex = 8;
     }),
     {kCharset + "windows-1252\">", kKeywords + "k\">", kDescription + "12345\">",
      kRevisit + "60 days\">", kRobots + "none\">", kCache + "no-store\">", kCopyright + "C\">",
      kAuthor + "A\">"}},
    {"NothingFilledGivesNoLine", TTagRequest{}, {}},
    {"DescriptionOfFourGivesNone", With([](TTagRequest& r) { r.DescriptionText = "abcd"; }), {}},
    {"DescriptionOfFiveGivesLine",
     With([](TTagRequest& r) { r.DescriptionText = "abcde"; }),
     {kDescription + "abcde\">"}},
    {"CrLfCountsTwoAndStaysInLine",
     With([](TTagRequest& r) { r.DescriptionText = "ab\r\nc"; }),
     {kDescription + "ab\r\nc\">"}},
    // Four Cyrillic letters are eight bytes but four characters.
    {"FourCyrillicLettersGiveNone", With([](TTagRequest& r) { r.DescriptionText = "сайт"; }), {}},
    {"FiveCyrillicLettersGiveLine",
     With([](TTagRequest& r) { r.DescriptionText = "сайта"; }),
     {kDescription + "сайта\">"}},
    // The threshold counts the text as typed, not as escaped.
    {"FourQuotesGiveNone", With([](TTagRequest& r) { r.DescriptionText = "\"\"\"\""; }), {}},
    {"FiveQuotesGiveLine",
     With([](TTagRequest& r) { r.DescriptionText = "\"\"\"\"\""; }),
     {kDescription + "&quot;&quot;&quot;&quot;&quot;\">"}},
    {"BlankKeywordsCountAsText",
     With([](TTagRequest& r) { r.KeywordsText = " "; }),
     {kKeywords + " \">"}},
    {"OneDayIsStillDays",
     With([](TTagRequest& r) { r.RevisitDays = 1; }),
     {kRevisit + "1 days\">"}},
    {"ShiftJisCharset",
     With([](TTagRequest& r) { r.CharsetIndex = 7; }),
     {kCharset + "shift_jis\">"}},
    {"CacheControlAlone",
     With([](TTagRequest& r) { r.CacheControlIndex = 0; }),
     {kCache + "Public\">"}},
    {"CopyrightAlone",
     With([](TTagRequest& r) { r.CopyrightText = "&copy; 2026 <Студио>"; }),
     {kCopyright + "&copy; 2026 <Студио>\">"}},
    {"IndexPastTheEndGivesNoLine",
     With([](TTagRequest& r) {
         r.CharsetIndex = 9;
         r.RobotsIndex = 6;
         r.CacheControlIndex = 1000;
     }),
     {}},
    {"NegativeIndicesGiveNoLine",
     With([](TTagRequest& r) {
         r.CharsetIndex = -1;
         r.RobotsIndex = -7;
         r.CacheControlIndex = INT_MIN;
     }),
     {}},
    {"NonUtf8BytesPassThroughUnchanged",
     With([](TTagRequest& r) { r.AuthorText = std::string("\xff\xfe\0x", 4); }),
     {kAuthor + std::string("\xff\xfe\0x", 4) + "\">"}},
    {"QuoteInKeywords",
     With([](TTagRequest& r) { r.KeywordsText = kQuoted; }),
     {kKeywords + kQuoteWritten}},
    {"QuoteInDescription",
     With([](TTagRequest& r) { r.DescriptionText = kQuoted; }),
     {kDescription + kQuoteWritten}},
    {"QuoteInCopyright",
     With([](TTagRequest& r) { r.CopyrightText = kQuoted; }),
     {kCopyright + kQuoteWritten}},
    {"QuoteInAuthor",
     With([](TTagRequest& r) { r.AuthorText = kQuoted; }),
     {kAuthor + kQuoteWritten}},
};

INSTANTIATE_TEST_SUITE_P(ComposeTags, Compose, testing::ValuesIn(kComposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    TChoiceList list;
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

const EntryCase kEntryCases[] = {
    {"FirstCharset", CharsetList, 0, "windows-1251"},
    {"LastCharset", CharsetList, 8, "windows-1252"},
    {"NoCharsetPicked", CharsetList, -1, ""},
    {"CharsetPastTheEnd", CharsetList, 9, ""},
    {"RobotsWithComma", RobotsList, 2, "index,follow"},
    {"LastRobots", RobotsList, 5, "none"},
    {"FirstCacheControl", CacheControlList, 0, "Public"},
    {"LastCacheControl", CacheControlList, 3, "no-store"},
    {"CacheControlPastTheEnd", CacheControlList, 4, ""},
    {"ValueAfterSeparator", kWithSeparator, 0, "value"},
    {"OnlyFirstSeparatorCounts", kWithSeparator, 1, "b=c"},
    {"SeparatorFirst", kWithSeparator, 2, "x"},
    {"NoSeparatorDropsFirstCharacter", kWithSeparator, 3, "oblank"},
    {"SeparatorAlone", kWithSeparator, 4, ""},
    {"EmptyEntry", kWithSeparator, 5, ""},
};

INSTANTIATE_TEST_SUITE_P(Lists, EntryValueOf, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each list holds the expected entries in order, each after a blank, and each
// entry's value is the entry itself.
TEST(ChoiceLists, HoldTheirEntriesInOrderAndGiveThemAsValues) {
    const auto check = [](TChoiceList list, std::span<const std::string_view> entries) {
        ASSERT_EQ(list.size(), entries.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i], " " + std::string(entries[i]));
            EXPECT_EQ(EntryValue(list, static_cast<int>(i)), entries[i]);
        }
    };
    check(CharsetList, expected::kCharsets);
    check(RobotsList, expected::kRobots);
    check(CacheControlList, expected::kCacheControl);
}

struct CountCase {
    const char* name;
    std::string text;
    std::size_t characters;
    friend void PrintTo(const CountCase& c, std::ostream* os) {
        *os << Escaped(c.text) << " -> " << c.characters;
    }
};

class CharacterCount : public testing::TestWithParam<CountCase> {};

TEST_P(CharacterCount, CountsCodePointsAndStrayBytes) {
    EXPECT_EQ(CountCharacters(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(Utf8, CharacterCount,
                         testing::Values(CountCase{"Empty", "", 0},
                                         CountCase{"CrLfCountsTwo", "ab\r\nc", 5},
                                         CountCase{"CyrillicWord", "Корвена", 7},
                                         CountCase{"FourByteEmoji", "\xF0\x9F\x8E\x83", 1},
                                         CountCase{"CombiningAccentApart", "e\xCC\x81", 2},
                                         CountCase{"StrayBytes", "\xFF\xFE", 2},
                                         CountCase{"CutOffSequence", "\xD0", 1},
                                         CountCase{"OverlongForm", "\xE0\x80\x80", 3},
                                         CountCase{"Surrogate", "\xED\xA0\x80", 3},
                                         CountCase{"PastLastCodePoint", "\xF4\x90\x80\x80", 4},
                                         CountCase{"TruncatedThreeBytes", "\xE2\x82", 2},
                                         CountCase{"NulIsACharacter", std::string("a\0b", 3), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterCount, StopsAtLimit) { EXPECT_EQ(CountCharacters(std::string(1000, 'x'), 5), 5U); }

}  // namespace
