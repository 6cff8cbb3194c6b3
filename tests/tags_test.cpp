// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tags/kinds.h"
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

// Bytes as a one-line C string: test names and failure messages stay on one
// line and read the same in every build.
std::string Escaped(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters only by accident of the comparison; it also keeps %02X to
        // two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Room for a backslash, an x, two digits and the closing NUL: the byte D0 becomes
            // \xD0.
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
    // Supplies the default of each field; a field equal to its default is left out, so an
    // untouched request prints as {}.
    const TTagRequest blank;
    // Empty until the first field is printed, so that no comma leads the list.
    const char* separator = "";
    const auto field = [&](const char* name, const auto& value, const auto& unset, auto shown) {
        if (value != unset) {
            *os << separator << name << ' ' << shown(value);
            separator = ", ";
        }
    };
    *os << '{';
    for (const korvena::TKind& kind : korvena::kKinds) {
        // A null Number marks a kind kept as text. The name is passed on as a C string, so the
        // names in kKinds must end in a NUL.
        if (kind.Number != nullptr) {
            field(kind.Name.data(), r.*kind.Number, blank.*kind.Number,
                  [](int n) { return std::to_string(n); });
        } else {
            field(kind.Name.data(), r.*kind.Text, blank.*kind.Text, Escaped);
        }
    }
    *os << '}';
}

// One click on Done: what the user entered, and the lines it must give.
struct ComposeCase {
    // Owned here, because it is cut out of the table when the rows are read.
    std::string name;
    TTagRequest request;
    Lines expected;
    friend void PrintTo(const ComposeCase& c, std::ostream* os) { PrintRequest(c.request, os); }
};

class Compose : public testing::TestWithParam<ComposeCase> {};

// Order, number and bytes of the lines must all match, as the vectors are compared whole.
TEST_P(Compose, GivesExactlyItsLines) {
    EXPECT_EQ(ComposeTags(GetParam().request), GetParam().expected);
}

// The cases are a table shared with the compiled composer's test, built in
// here: under Wine the source tree's paths mean nothing.
constexpr unsigned char kCaseTable[] = {
#include "compose_cases.inc"
};

// Undoes what Escaped does to a byte, and also knows \r, \n and \t. A backslash before any other
// character gives that character, which covers an escaped quote and backslash; one at the very end
// of the text is kept.
std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (const char c = text[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'x':
                // Takes exactly two hex digits: for \xD0 it reads "D0", 208, and stores that byte.
                // The index then skips both digits.
                out +=
                    static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Fields are named as the members of TTagRequest. An unknown name throws, so a misspelt row cannot
// pass as a case with that field left blank.
void SetField(TTagRequest& r, std::string_view field, const std::string& value) {
    if (field == "CharsetIndex")
        r.CharsetIndex = std::stoi(value);
    else if (field == "KeywordsText")
        r.KeywordsText = value;
    else if (field == "DescriptionText")
        r.DescriptionText = value;
    else if (field == "RevisitDays")
        r.RevisitDays = std::stoi(value);
    else if (field == "RobotsIndex")
        r.RobotsIndex = std::stoi(value);
    else if (field == "CacheControlIndex")
        r.CacheControlIndex = std::stoi(value);
    else if (field == "CopyrightText")
        r.CopyrightText = value;
    else if (field == "AuthorText")
        r.AuthorText = value;
    else
        throw std::invalid_argument("the case table names no field " + std::string(field));
}

// A row that does not start with a tab opens a case and is its name. Rows below it start with a
// tab and hold a key, a tab and an escaped value: the key "line" adds an expected line in order,
// any other sets a field. Empty rows and those starting with # are skipped.
std::vector<ComposeCase> ReadCases(std::string_view table) {
    std::vector<ComposeCase> cases;
    while (!table.empty()) {
        // The last row may lack a newline: find then gives npos, and min turns it into the end of
        // the table.
        const std::size_t end = std::min(table.find('\n'), table.size());
        const std::string_view row = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        if (row.empty() || row.front() == '#') continue;
        if (row.front() != '\t') {
            cases.push_back({std::string(row), {}, {}});
            continue;
        }
        const std::size_t tab = row.find('\t', 1);
        const std::string_view key = row.substr(1, tab - 1);
        const std::string value = Unescaped(row.substr(tab + 1));
        // Rejects a row before any case name or without a second tab. In the latter case npos + 1
        // has wrapped to 0 above, so value holds the whole row, and it is not used.
        if (cases.empty() || tab == std::string_view::npos)
            throw std::invalid_argument("the case table has a stray row: " + std::string(row));
        if (key == "line")
            cases.back().expected.push_back(value);
        else
            SetField(cases.back().request, key, value);
    }
    return cases;
}

// The table is a byte array with no closing NUL, so its length has to come from sizeof.
INSTANTIATE_TEST_SUITE_P(ComposeTags, Compose,
                         testing::ValuesIn(ReadCases({reinterpret_cast<const char*>(kCaseTable),
                                                      sizeof kCaseTable})),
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

// Invented entries for shapes that the real lists do not have.
constexpr std::string_view kWithSeparator[] = {" name=value", "a=b=c", "=x", "noblank", "=", ""};

// The value is what follows the first "=", and without one, what follows the first character,
// which in the real lists is a blank: " index,follow" gives "index,follow", and "noblank" gives
// "oblank". An index of -1 or one past the end gives an empty value.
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
    // A failed size check leaves only this lambda, so the remaining lists are still compared.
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
    // A std::string, so that a NUL can be part of the counted text.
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

// A well-formed sequence counts once, and each byte of a malformed one counts by itself. F4 90 80
// 80 would lie past U+10FFFF and gives 4, the surrogate ED A0 80 gives 3, and the broken-off E2 82
// gives 2.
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

// With a limit the count ends there: 1000 characters give 5.
TEST(CharacterCount, StopsAtLimit) { EXPECT_EQ(CountCharacters(std::string(1000, 'x'), 5), 5U); }

}  // namespace
