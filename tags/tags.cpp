// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/tags.h"

#include "tags/kinds.h"

namespace korvena {

// Composes the META lines of a request and holds the UTF-8 and list-entry rules this needs.
// ComposeTags walks kKinds in order, decides from each kind's Value whether its field yields a
// line, and has AddLine set the value between the two halves of a frame that MakeFrames built
// once. EntryValue also serves the reader, so a picked entry means the same text when written and
// when read back. The sequence check reads text[pos] at once, so pos must lie inside the text.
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
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // A continuation byte on its own, or a lead that begins no valid sequence. Nothing is
        // stored in subpart on this path, so a caller that uses it starts it at 1.
        return 0;
    }
    // How far the bytes go as the start of a sequence: a decoder replaces
    // that much with one U+FFFD.
    std::size_t valid = 1;
    while (valid < length && pos + valid < text.size()) {
        const unsigned char next = byte(pos + valid);
        // Only the second byte has the narrowed bounds; later ones need just the top bits 10. For
        // E2 82 41 the loop stops at 41 with valid at 2: the result is 0, subpart is 2, and the 41
        // is left to be read as a character of its own.
        const bool fits = valid == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits) break;
        ++valid;
    }
    if (subpart != nullptr) *subpart = valid;
    return valid == length ? length : 0;
}

namespace {

// What each kind's line holds before its value and after it, put together
// once: a line is then three appends.
struct TFrame {
    std::string Before, After;
};

std::array<TFrame, kKinds.size()> MakeFrames() {
    std::array<TFrame, kKinds.size()> frames;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const TKind& kind = kKinds[k];
        frames[k].Before.append("<META ").append(kind.Attribute).append("=\"").append(kind.Written);
        // ContentBefore and ContentAfter stand inside the content's quotes, so they become part of
        // the attribute's value around what the field gives.
        frames[k].Before.append("\" content=\"").append(kind.ContentBefore);
        frames[k].After.append(kind.ContentAfter).append("\">");
    }
    return frames;
}

// Appends one line, writing each double quote of the value as &quot; so
// that it cannot cut the attribute short.
void AddLine(std::vector<std::string>& lines, const TFrame& frame, std::string_view value) {
    constexpr std::string_view kQuote = "&quot;";
    std::size_t quotes = 0;
    for (std::size_t at = value.find('"'); at != std::string_view::npos;
         at = value.find('"', at + 1)) {
        ++quotes;
    }
    std::string line;
    // Each quote grows from one byte to six, so a value of 10 bytes with two quotes needs 20.
    // Counting first lets the line be built in a single allocation.
    line.reserve(frame.Before.size() + value.size() + quotes * (kQuote.size() - 1) +
                 frame.After.size());
    line.append(frame.Before);
    std::size_t start = 0;
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos;
         quote = value.find('"', start)) {
        line.append(value.substr(start, quote - start)).append(kQuote);
        start = quote + 1;
    }
    // The rest after the last quote, or the whole value when it has none.
    line.append(value.substr(start)).append(frame.After);
    lines.push_back(std::move(line));
}

}  // namespace

std::string EntryValue(TChoiceList list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return {};
    }
    const std::string_view entry = list[static_cast<std::size_t>(index)];
    const std::size_t separator = entry.find('=');
    // Without a "=" this is 0, so start is 1 and only the leading blank is dropped: " index" gives
    // "index". For "ab=cd" it is 2 and start is 3, giving "cd".
    const std::size_t nameLength = separator == std::string_view::npos ? 0 : separator;
    const std::size_t start = nameLength + 1;
    // Guards an empty entry, where start would be past the end and substr would throw.
    return start >= entry.size() ? std::string{} : std::string{entry.substr(start)};
}

std::size_t CountCharacters(std::string_view utf8, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size() && count < limit; ++count) {
        const std::size_t length = Utf8SequenceLength(utf8, pos);
        // A broken sequence advances by one byte, which keeps the loop moving and makes each such
        // byte count as one character.
        pos += length == 0 ? 1 : length;
    }
    return count;
}

std::vector<std::string> ComposeTags(const TTagRequest& request) {
    // Built on the first call and shared by later ones; it depends on the table alone, never on
    // the request.
    static const std::array<TFrame, kKinds.size()> frames = MakeFrames();
    std::vector<std::string> lines;
    lines.reserve(kKinds.size());
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const TKind& kind = kKinds[k];
        switch (kind.Value) {
            case TValue::Text:
            case TValue::Lines: {
                const std::string& text = request.*kind.Text;
                const std::size_t least = kind.Value == TValue::Lines ? kDescriptionMinimum : 1;
                // The count stops at least, so a long text is not walked to its end just to learn
                // that it is long enough. With a minimum of 1, an empty text gives no line.
                if (CountCharacters(text, least) >= least) AddLine(lines, frames[k], text);
                break;
            }
            case TValue::Days:
                if (request.*kind.Number != 0) {
                    AddLine(lines, frames[k], std::to_string(request.*kind.Number));
                }
                break;
            case TValue::Choice:
            case TValue::Encoding:
                // An index of -1 gives an empty value and so no line.
                if (const std::string value = EntryValue(kind.List, request.*kind.Number);
                    !value.empty()) {
                    AddLine(lines, frames[k], value);
                }
                break;
        }
    }
    return lines;
}

}  // namespace korvena
