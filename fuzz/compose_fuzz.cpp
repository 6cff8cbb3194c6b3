// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// libFuzzer target: any bytes become a request; every line ComposeTags gives
// must be its rule's exact prefix + value + suffix, in the fixed order.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tags/tags.h"

namespace {

using korvena::TTagRequest;

struct Rule {
    const char* prefix;
    const char* suffix;
};

// Indexed by the same rule number as the values array below, and in the order the lines must come
// out. The texts are spelled out here, not taken from the composer, so a changed prefix or suffix
// there fails the comparison.
const Rule kRules[8] = {
    {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=", "\">"},
    {"<META name=\"keywords\" content=\"", "\">"},
    {"<META name=\"description\" content=\"", "\">"},
    {"<META name=\"revisit-after\" content=\"", " days\">"},
    {"<META name=\"robots\" content=\"", "\">"},
    {"<META HTTP-EQUIV=\"Cache-Control\" content=\"", "\">"},
    {"<META name=\"Copyright\" content=\"", "\">"},
    {"<META name=\"Author\" content=\"", "\">"},
};

// Aborts in every build, unlike assert, which NDEBUG removes; libFuzzer reports the abort as a
// crash and keeps the input.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Only the double quote is replaced; an ampersand passes through unchanged, so a"b&c becomes
// a&quot;b&c.
std::string Escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// Checks EntryValue by itself before its result is used for the expected lines. An index outside
// the list, negative or too large, must give an empty value, and so no line.
std::string ListValue(korvena::TChoiceList list, int index) {
    const std::string value = korvena::EntryValue(list, index);
    // The lists hold no "=", so a picked entry loses exactly its leading blank.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        Check(value == std::string(list[static_cast<std::size_t>(index)].substr(1)));
    } else {
        Check(value.empty());
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TTagRequest request;
    // The whole int range is wanted here, so that negative and far too large indexes reach the
    // composer as well.
    request.CharsetIndex = in.ConsumeIntegral<int>();
    request.RevisitDays = in.ConsumeIntegral<int>();
    request.RobotsIndex = in.ConsumeIntegral<int>();
    request.CacheControlIndex = in.ConsumeIntegral<int>();
    request.KeywordsText = in.ConsumeRandomLengthString(512);
    request.DescriptionText = in.ConsumeRandomLengthString(512);
    request.CopyrightText = in.ConsumeRandomLengthString(512);
    request.AuthorText = in.ConsumeRemainingBytesAsString();

    // What each rule must give, worked out without the composer.
    const std::string values[8] = {
        ListValue(korvena::CharsetList, request.CharsetIndex),
        request.KeywordsText,
        request.DescriptionText,
        request.RevisitDays == 0 ? std::string() : std::to_string(request.RevisitDays),
        ListValue(korvena::RobotsList, request.RobotsIndex),
        ListValue(korvena::CacheControlList, request.CacheControlIndex),
        request.CopyrightText,
        request.AuthorText,
    };
    std::vector<std::string> expected;
    for (int rule = 0; rule < 8; ++rule) {
        // Rule 2, the description, needs at least five characters, not bytes: four Cyrillic
        // letters take eight bytes in UTF-8 and still give no line. Every other rule only needs a
        // value that is not empty.
        const bool present =
            rule == 2 ? korvena::CountCharacters(values[rule]) >= 5 : !values[rule].empty();
        if (present) {
            expected.push_back(kRules[rule].prefix + Escaped(values[rule]) + kRules[rule].suffix);
        }
    }

    const std::vector<std::string> lines = korvena::ComposeTags(request);
    Check(lines.size() <= 8);
    Check(lines == expected);
    // No raw quote survives inside a value.
    for (const std::string& line : lines) {
        // The 9 is the length of content=" with its quote, so the search starts at the value's
        // first character. The first quote found from there must also be the line's last one, the
        // closing quote of the suffix.
        const std::size_t open = line.find("content=\"") + 9;
        const std::size_t close = line.rfind('"');
        Check(line.find('"', open) == close);
    }
    return 0;
}
