// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/tags.h"

namespace korvena {

namespace {

// The shortest text a description must have to give its line.
constexpr std::size_t kDescriptionMinimum = 5;

}  // namespace

// The lead byte settles the length and may narrow the range of the second byte; later bytes need
// only the form 10xxxxxx. The lead is read without a bounds check, so pos must lie inside the
// text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, std::size_t* subpart) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // bounds of the first continuation byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 80 to F0 8F would spell values below U+10000, which three bytes already hold.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // How far the bytes go as the start of a sequence: a decoder replaces
    // that much with one U+FFFD.
    std::size_t valid = 1;
    // Stops at the first byte that does not fit or at the end of the text. For E2 82 followed by
    // "A", valid ends at 2 of 3: subpart gets 2 and the result is 0.
    while (valid < length && pos + valid < text.size()) {
        const unsigned char next = byte(pos + valid);
        const bool fits = valid == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits) break;
        ++valid;
    }
    if (subpart != nullptr) *subpart = valid;
    return valid == length ? length : 0;
}

namespace {

// Appends prefix + value + suffix as one line, writing each double quote of
// the value as &quot; so that it cannot cut the attribute short.
void AddLine(std::vector<std::string>& lines, std::string_view prefix, std::string_view value,
             std::string_view suffix) {
    // Quotes are counted first so that one reservation fits the finished line: a"b has 3 bytes and
    // one quote, and 3 + 1 * 5 = 8 is the size of a&quot;b.
    constexpr std::string_view kQuote = "&quot;";
    std::size_t quotes = 0;
    for (std::size_t at = value.find('"'); at != std::string_view::npos;
         at = value.find('"', at + 1)) {
        ++quotes;
    }
    std::string line;
    line.reserve(prefix.size() + value.size() + quotes * (kQuote.size() - 1) + suffix.size());
    line.append(prefix);
    std::size_t start = 0;
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos;
         quote = value.find('"', start)) {
        line.append(value.substr(start, quote - start)).append(kQuote);
        start = quote + 1;
    }
    // Copies what follows the last quote, or the whole value if it has none. After a closing quote
    // start equals the size, for which substr gives an empty piece.
    line.append(value.substr(start)).append(suffix);
    lines.push_back(std::move(line));
}

}  // namespace

std::string EntryValue(TChoiceList list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return {};
    }
    const std::string_view entry = list[static_cast<std::size_t>(index)];
    const std::size_t separator = entry.find('=');
    // Without "=" the length 0 makes start 1, so " noindex" gives "noindex". The size test below
    // comes before substr, which throws when start is past the end, as it would be for an empty
    // entry.
    const std::size_t nameLength = separator == std::string_view::npos ? 0 : separator;
    const std::size_t start = nameLength + 1;
    return start >= entry.size() ? std::string{} : std::string{entry.substr(start)};
}

std::size_t CountCharacters(std::string_view utf8, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size() && count < limit; ++count) {
        const std::size_t length = Utf8SequenceLength(utf8, pos);
        // An invalid byte moves pos by one, so the loop goes forward on broken text too.
        pos += length == 0 ? 1 : length;
    }
    return count;
}

// The order of the calls below is the order of the lines, whatever order the user filled the
// fields in.
std::vector<std::string> ComposeTags(const TTagRequest& request) {
    std::vector<std::string> lines;
    lines.reserve(8);
    const auto addFromList = [&](TChoiceList list, int index, std::string_view prefix) {
        const std::string value = EntryValue(list, index);
        if (!value.empty()) {
            AddLine(lines, prefix, value, "\">");
        }
    };
    const auto addText = [&](const std::string& text, std::string_view prefix) {
        if (!text.empty()) {
            AddLine(lines, prefix, text, "\">");
        }
    };

    addFromList(CharsetList, request.CharsetIndex,
                "<META http-equiv=\"Content-Type\" content=\"text/html; charset=");
    addText(request.KeywordsText, "<META name=\"keywords\" content=\"");
    // The count stops at the minimum, so a long text is not walked to its end. Characters count,
    // not bytes: four Cyrillic letters take 8 bytes but count as 4, and give no line.
    if (CountCharacters(request.DescriptionText, kDescriptionMinimum) >= kDescriptionMinimum) {
        AddLine(lines, "<META name=\"description\" content=\"", request.DescriptionText, "\">");
    }
    if (request.RevisitDays != 0) {
        AddLine(lines, "<META name=\"revisit-after\" content=\"",
                std::to_string(request.RevisitDays), " days\">");
    }
    addFromList(RobotsList, request.RobotsIndex, "<META name=\"robots\" content=\"");
    addFromList(CacheControlList, request.CacheControlIndex,
                "<META HTTP-EQUIV=\"Cache-Control\" content=\"");
    addText(request.CopyrightText, "<META name=\"Copyright\" content=\"");
    addText(request.AuthorText, "<META name=\"Author\" content=\"");
    return lines;
}

}  // namespace korvena
