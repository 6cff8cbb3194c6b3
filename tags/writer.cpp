// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "tags/decode.h"
#include "tags/prescan.h"
#include "tags/reader.h"
#include "tags/text.h"

namespace korvena {

namespace {

using TMeta = TMetaElement;

constexpr std::size_t Kinds = kKinds.size();

// The kind whose line states the page's encoding.
constexpr std::size_t EncodingKind() {
    for (std::size_t k = 0; k < Kinds; ++k) {
        if (kKinds[k].Value == TValue::Encoding) return k;
    }
    return Kinds;
}
constexpr std::size_t Charset = EncodingKind();
static_assert(Charset < Kinds, "one kind states the encoding");

bool SameField(std::size_t k, const TTagRequest& a, const TTagRequest& b) {
    const TKind& kind = kKinds[k];
    return kind.Number != nullptr ? a.*kind.Number == b.*kind.Number : a.*kind.Text == b.*kind.Text;
}

std::string Ampersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

// The request holding `kind`'s field of `from` and nothing else.
TTagRequest Only(std::size_t k, const TTagRequest& from, bool escaped) {
    const TKind& kind = kKinds[k];
    TTagRequest r;
    if (kind.Number != nullptr) {
        r.*kind.Number = from.*kind.Number;
    } else {
        const std::string& value = from.*kind.Text;
        r.*kind.Text = escaped ? Ampersands(value) : value;
    }
    return r;
}

// The composer's line of one kind, line breaks as `lineEnd`; empty where
// Done gives none (a description under five characters, say). Whether it
// gives one is the composer's rule on the text as typed.
std::string LineOf(std::size_t kind, const TTagRequest& now, std::string_view lineEnd) {
    if (ComposeTags(Only(kind, now, false)).empty()) return {};
    const std::string line = ComposeTags(Only(kind, now, true)).front();
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
            out += lineEnd;
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

// One code point of valid UTF-8 at `pos`; a broken byte gives U+FFFD.
std::uint32_t PointAt(std::string_view utf8, std::size_t& pos) {
    const std::size_t length = Utf8SequenceLength(utf8, pos);
    if (length == 0) {
        ++pos;
        return kReplacement;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
    std::uint32_t point = length == 1 ? byte(0) : byte(0) & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(i) & 0x3F);
    pos += length;
    return point;
}

// The encodings only the platform decodes.
bool IsMultiByte(std::string_view encoding) {
    return encoding == "shift_jis" || encoding == "euc-kr" || encoding == "iso-2022-jp";
}

// Bytes that switch iso-2022-jp's state (SO, SI, ESC) even in its ASCII.
bool IsShift(std::uint32_t c) { return c == 0x0E || c == 0x0F || c == 0x1B; }

// The page's encoding both ways: text offsets to byte offsets, and text
// into bytes.
class TCodec {
  public:
    explicit TCodec(std::string_view encoding)
        : Utf8(encoding == "utf-8"),
          Utf16(encoding == "utf-16le" || encoding == "utf-16be"),
          BigEndian(encoding == "utf-16be"),
          Multi(IsMultiByte(encoding)),
          Jis(encoding == "iso-2022-jp"),
          Encodes(Multi && PlatformEncode(encoding, {}).has_value()),
          Unit(Utf16 ? 2 : 1),
          Name(encoding) {
        if (Utf8 || Utf16 || Multi) return;
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            std::size_t replaced = 0;
            const auto text = Decode(encoding, std::string(1, static_cast<char>(byte)), replaced);
            std::size_t pos = 0;
            const std::uint32_t point = text ? PointAt(*text, pos) : kReplacement;
            Width[byte - 0x80] = static_cast<std::uint8_t>(text ? text->size() : 3);
            Byte.emplace(point, static_cast<char>(byte));
        }
    }

    // The character unit at `pos` (a byte, or a UTF-16 unit).
    std::uint32_t At(std::string_view bytes, std::size_t pos) const {
        if (pos + Unit > bytes.size()) return 0xFFFF;
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
        if (!Utf16) return b(0);
        return BigEndian ? (b(0) << 8 | b(1)) : (b(1) << 8 | b(0));
    }

    // Text offsets (sorted) of the body decoded as the reader decodes it,
    // to byte offsets in the body, walking it once.
    std::vector<std::size_t> ToBytes(std::string_view body, const std::vector<std::size_t>& offsets,
                                     bool clean) const {
        std::vector<std::size_t> out(offsets.size(), body.size());
        if (Utf8 && clean) {
            for (std::size_t k = 0; k < offsets.size(); ++k)
                out[k] = std::min(offsets[k], body.size());
            return out;
        }
        std::size_t text = 0, pos = 0, k = 0;
        while (k < offsets.size()) {
            while (k < offsets.size() && offsets[k] <= text) out[k++] = pos;
            if (pos >= body.size()) break;
            const auto [textWidth, byteWidth] = Step(body, pos);
            text += textWidth;
            pos += byteWidth;
        }
        return out;
    }

    // UTF-8 text in the page's encoding; a character it has no byte for
    // becomes a numeric character reference, counted in `references`.
    std::string Encode(std::string_view utf8, std::size_t& references) const {
        std::string out;
        out.reserve(utf8.size() * Unit);
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t from = pos;
            const std::uint32_t point = PointAt(utf8, pos);
            if (Multi && (point < 0x80 && !(Jis && IsShift(point)))) Flush(out, references);
            if (Utf8) {
                AppendUtf8(out, point);
            } else if (Utf16) {
                if (point >= 0x10000) {
                    AppendUnit(out, 0xD800 + ((point - 0x10000) >> 10));
                    AppendUnit(out, 0xDC00 + ((point - 0x10000) & 0x3FF));
                } else {
                    AppendUnit(out, point);
                }
            } else if (point < 0x80 && !(Jis && IsShift(point))) {
                out += static_cast<char>(point);
            } else if (Multi) {
                Run(out, utf8.substr(from, pos - from), references);
            } else if (const auto found = Byte.find(point); found != Byte.end()) {
                out += found->second;
            } else {
                out += "&#" + std::to_string(point) + ";";
                ++references;
            }
        }
        Flush(out, references);
        return out;
    }

    const bool Utf8, Utf16, BigEndian, Multi, Jis;
    // The platform encodes a multi-byte page's characters; without it, all
    // past ASCII are references.
    const bool Encodes;
    const std::size_t Unit;

  private:
    // A character past ASCII of a multi-byte page: held back in Pending
    // while the platform's encoder has bytes for it that read back as it,
    // so that a run of them is encoded whole (iso-2022-jp shifts once);
    // else a reference.
    void Run(std::string& out, std::string_view character, std::size_t& references) const {
        if (Encodes) {
            const std::optional<std::string> one = PlatformEncode(Name, character);
            if (one && ReadsBack(*one, character)) {
                Pending += character;
                return;
            }
        }
        Flush(out, references);
        Reference(out, character, references);
    }

    void Flush(std::string& out, std::size_t& references) const {
        if (Pending.empty()) return;
        const std::optional<std::string> run = PlatformEncode(Name, Pending);
        if (run && ReadsBack(*run, Pending)) {
            out += *run;
        } else {
            for (std::size_t pos = 0; pos < Pending.size();) {
                const std::size_t from = pos;
                PointAt(Pending, pos);
                Reference(out, std::string_view{Pending}.substr(from, pos - from), references);
            }
        }
        Pending.clear();
    }

    bool ReadsBack(std::string_view bytes, std::string_view utf8) const {
        std::size_t replaced = 0;
        return Decode(Name, bytes, replaced) == utf8;
    }

    static void Reference(std::string& out, std::string_view character, std::size_t& references) {
        std::size_t pos = 0;
        out += "&#" + std::to_string(PointAt(character, pos)) + ";";
        ++references;
    }

    void AppendUnit(std::string& out, std::uint32_t unit) const {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += BigEndian ? high : low;
        out += BigEndian ? low : high;
    }

    // One character: its width in the decoded text and in the bytes, as
    // Decode makes it (a broken one is U+FFFD, three bytes of text).
    std::pair<std::size_t, std::size_t> Step(std::string_view body, std::size_t pos) const {
        if (Utf8) {
            std::size_t subpart = 1;
            const std::size_t length = Utf8SequenceLength(body, pos, &subpart);
            return length == 0 ? std::pair{std::size_t{3}, subpart} : std::pair{length, length};
        }
        if (Utf16) {
            if (pos + 1 >= body.size()) return {3, body.size() - pos};
            const std::uint32_t u = At(body, pos);
            if (u >= 0xD800 && u <= 0xDBFF && pos + 3 < body.size()) {
                const std::uint32_t low = At(body, pos + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) return {4, 4};
            }
            if (u >= 0xD800 && u <= 0xDFFF) return {3, 2};
            return {u < 0x80 ? 1u : u < 0x800 ? 2u : 3u, 2};
        }
        const auto byte = static_cast<unsigned char>(body[pos]);
        return {byte < 0x80 ? 1 : Width[byte - 0x80], 1};
    }

    std::array<std::uint8_t, 128> Width{};
    std::unordered_map<std::uint32_t, char> Byte;
    const std::string Name;
    mutable std::string Pending;
};

// The tags' '<' and '>' in the bytes of a page in a multi-byte encoding,
// which maps places in the text back to places in the bytes without a
// decoder of our own: the places a write needs are all next to one. In
// shift_jis and euc-kr those bytes are never part of a longer character; in
// iso-2022-jp they are tags' only where the bytes are ASCII or JIS-Roman.
struct TMarkup {
    enum TSet { Ascii, Roman, Other };
    std::vector<std::size_t> Opens, Closes;
    // iso-2022-jp: where each escape sequence begins, and the set it chooses.
    struct TShift {
        std::size_t At;
        TSet Set;
    };
    std::vector<TShift> Shifts;

    explicit TMarkup(std::string_view body, bool jis) {
        TSet set = Ascii;
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (jis && c == '\x1B' && i + 2 < body.size()) {
                const std::string_view escape = body.substr(i + 1, 2);
                const std::optional<TSet> next =
                    escape == "(B"                                       ? std::optional{Ascii}
                    : escape == "(J"                                     ? std::optional{Roman}
                    : escape == "(I" || escape == "$@" || escape == "$B" ? std::optional{Other}
                                                                         : std::nullopt;
                if (next) {
                    set = *next;
                    Shifts.push_back({i, set});
                    i += 2;
                }
                continue;
            }
            if (set == Other) continue;
            if (c == '<') Opens.push_back(i);
            if (c == '>') Closes.push_back(i);
        }
    }

    // The set in effect just before `at`: what bytes put there are read in.
    TSet SetAt(std::size_t at) const {
        const auto next = std::lower_bound(Shifts.begin(), Shifts.end(), at,
                                           [](const TShift& s, std::size_t x) { return s.At < x; });
        return next == Shifts.begin() ? Ascii : std::prev(next)->Set;
    }

    // Whether the bytes just before `at` are an escape sequence.
    bool EscapeEndsAt(std::size_t at) const {
        return std::any_of(Shifts.begin(), Shifts.end(),
                           [&](const TShift& s) { return s.At + 3 == at; });
    }
    bool EscapeAt(std::size_t at) const {
        return std::any_of(Shifts.begin(), Shifts.end(),
                           [&](const TShift& s) { return s.At == at; });
    }

    // Whether `text`, the bytes as the platform decoded them, has as many of
    // each as the bytes: else some broken sequence was read otherwise, and
    // no place can be trusted.
    bool Matches(std::string_view text) const {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) ==
                   Opens.size() &&
               static_cast<std::size_t>(std::count(text.begin(), text.end(), '>')) == Closes.size();
    }

    // Text offsets (sorted) to byte offsets: before the n-th '<' or just
    // after the n-th '>', the start or the end; npos for any other place.
    std::vector<std::size_t> ToBytes(std::string_view text, std::size_t size,
                                     const std::vector<std::size_t>& offsets) const {
        std::vector<std::size_t> out(offsets.size(), std::string::npos);
        std::size_t opens = 0, closes = 0, at = 0;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            const std::size_t offset = offsets[k];
            for (; at < offset && at < text.size(); ++at) {
                opens += text[at] == '<';
                closes += text[at] == '>';
            }
            if (offset < text.size() && text[offset] == '<' && opens < Opens.size()) {
                out[k] = Opens[opens];
            } else if (offset > 0 && offset <= text.size() && text[offset - 1] == '>' &&
                       closes > 0 && closes <= Closes.size()) {
                out[k] = Closes[closes - 1] + 1;
            } else if (offset == 0) {
                out[k] = 0;
            } else if (offset == text.size()) {
                out[k] = size;
            }
        }
        return out;
    }
};

std::string LineEndOf(std::string_view body, const TCodec& codec) {
    for (std::size_t pos = 0; pos + codec.Unit <= body.size(); pos += codec.Unit) {
        const std::uint32_t c = codec.At(body, pos);
        if (c == '\n')
            return pos >= codec.Unit && codec.At(body, pos - codec.Unit) == '\r' ? "\r\n" : "\n";
    }
    for (std::size_t pos = 0; pos + codec.Unit <= body.size(); pos += codec.Unit) {
        if (codec.At(body, pos) == '\r') return "\r";
    }
    return "\n";
}

// Where the page's bytes begin after a byte-order mark of its encoding.
std::size_t MarkSize(std::string_view bytes, std::string_view encoding) {
    if (encoding == "utf-8" && bytes.starts_with("\xEF\xBB\xBF")) return 3;
    if (encoding == "utf-16le" && bytes.starts_with("\xFF\xFE")) return 2;
    if (encoding == "utf-16be" && bytes.starts_with("\xFE\xFF")) return 2;
    return 0;
}

// The encoding a browser reads these bytes in, as the reader decides it.
std::string EncodingOf(std::string_view bytes, std::string_view markEncoding) {
    if (!markEncoding.empty()) return std::string{markEncoding};
    std::string declared = Prescan(bytes);
    if (!declared.empty()) return declared;
    return IsUtf8(bytes) ? "utf-8" : "windows-1251";
}

bool IsLineBlank(std::uint32_t c) { return c == ' ' || c == '\t'; }

struct TSpan {
    std::size_t Begin = 0, End = 0;
};

// The bytes to take out with an element: its whole line when nothing but
// blanks stands beside it there, else the element alone.
TSpan RemovalOf(std::string_view bytes, std::size_t start, TSpan element, const TCodec& codec) {
    const std::size_t u = codec.Unit;
    std::size_t left = element.Begin;
    while (left >= start + u && IsLineBlank(codec.At(bytes, left - u))) left -= u;
    const bool lineStart =
        left == start || codec.At(bytes, left - u) == '\n' || codec.At(bytes, left - u) == '\r';
    std::size_t right = element.End;
    while (right + u <= bytes.size() && IsLineBlank(codec.At(bytes, right))) right += u;
    bool lineEnd = right + u > bytes.size();
    if (!lineEnd && codec.At(bytes, right) == '\r') {
        lineEnd = true;
        right += u;
        if (right + u <= bytes.size() && codec.At(bytes, right) == '\n') right += u;
    } else if (!lineEnd && codec.At(bytes, right) == '\n') {
        lineEnd = true;
        right += u;
    }
    if (lineStart && lineEnd) return {left, right};
    return element;
}

// The blanks before an element that opens its line.
std::string_view IndentOf(std::string_view bytes, std::size_t start, std::size_t at,
                          const TCodec& codec) {
    const std::size_t u = codec.Unit;
    std::size_t left = at;
    while (left >= start + u && IsLineBlank(codec.At(bytes, left - u))) left -= u;
    const bool lineStart =
        left == start || codec.At(bytes, left - u) == '\n' || codec.At(bytes, left - u) == '\r';
    return lineStart ? bytes.substr(left, at - left) : std::string_view{};
}

std::string Names(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : ", ") + std::string{names[i]};
    return out;
}

std::string Heading(std::string_view name) {
    return name.empty() ? std::string{} : Quoted(name) + ": ";
}

// Whether the new bytes decode to the old page's text with each edit's in
// its place: a lead byte left before a line taken out would take the next
// byte as its second, say. In shift_jis and euc-kr a byte below 0x40 is
// never a second byte, so the text around each edit, from one such byte to
// the next, is enough; iso-2022-jp, whose shifts reach far, is decoded whole.
bool ReadsAsSpliced(std::string_view encoding, std::string_view bytes,
                    const std::vector<TPageEdit>& edits) {
    const bool stateless = encoding != "iso-2022-jp";
    const auto startsCharacter = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) < 0x40;
    };
    std::size_t replaced = 0;
    const auto decoded = [&](std::string_view piece) {
        return Decode(encoding, piece, replaced).value_or("\xEF\xBF\xBD");
    };
    for (std::size_t i = 0; i < edits.size();) {
        std::size_t from = stateless ? edits[i].Begin : 0;
        while (stateless && from > 0 && !startsCharacter(from - 1)) --from;
        std::string expected, spliced;
        std::size_t copied = from, to = 0;
        for (;;) {
            const TPageEdit& edit = edits[i++];
            const std::string_view before = bytes.substr(copied, edit.Begin - copied);
            expected += decoded(before) + decoded(edit.Bytes);
            spliced.append(before).append(edit.Bytes);
            copied = edit.End;
            to = stateless ? edit.End : bytes.size();
            while (to < bytes.size() && !startsCharacter(to)) ++to;
            // Edits whose stretches meet are decoded together.
            if (i == edits.size() || edits[i].Begin > to) break;
        }
        const std::string_view after = bytes.substr(copied, to - copied);
        expected += decoded(after);
        spliced.append(after);
        if (Decode(encoding, spliced, replaced) != expected) return false;
    }
    return true;
}

TPageWriting Refused(std::string_view name, std::string message) {
    TPageWriting writing;
    writing.Message = Heading(name) + message + " Страницата не е записана.";
    return writing;
}

}  // namespace

TPageWriting WritePage(std::string_view bytes, const TTagRequest& read, const TTagRequest& now,
                       std::string_view name) {
    std::string text;  // a multi-byte page's, to find the places in its bytes by the tags
    const TPageMetas page = ReadMetas(bytes, &text);
    if (!page.Refusal.empty()) return Refused(name, page.Refusal);
    if (page.CutShort) {
        return Refused(name,
                       "Страницата изглежда недописана: свършва насред таг или стойност, както "
                       "докато още се записва.");
    }
    // Of the encodings only the platform decodes, those a page made with
    // Корвена may be in; the others are never written to.
    const std::vector<std::string_view> singleByte = SingleByteEncodings();
    if (page.Encoding != "utf-8" && page.Encoding != "utf-16le" && page.Encoding != "utf-16be" &&
        !IsMultiByte(page.Encoding) &&
        std::find(singleByte.begin(), singleByte.end(), page.Encoding) == singleByte.end()) {
        return Refused(name, "Корвена не записва в страници с кодиране " + page.Encoding + ".");
    }
    const std::size_t start = MarkSize(bytes, page.Encoding);
    const std::string_view body = bytes.substr(start);
    const TCodec codec(page.Encoding);
    std::optional<TMarkup> markup;
    if (!codec.Multi) std::string{}.swap(text);
    if (codec.Multi) {
        markup.emplace(body, codec.Jis);
        if (!markup->Matches(text)) {
            return Refused(name, "Повредени знаци в страницата (" + page.Encoding +
                                     ") пречат на Корвена да намери точно местата на таговете.");
        }
    }
    const std::string lineEnd = LineEndOf(body, codec);

    std::array<bool, Kinds> changed{};
    std::array<std::string, Kinds> lines;
    for (std::size_t k = 0; k < Kinds; ++k) {
        changed[k] = !SameField(k, read, now);
        if (changed[k]) lines[k] = LineOf(k, now, lineEnd);
    }
    if (changed[Charset] && !lines[Charset].empty()) {
        const std::string label = EntryValue(CharsetList, now.CharsetIndex);
        if (EncodingForLabel(label) != page.Encoding) {
            return Refused(name, "Страницата е в кодиране " + page.Encoding +
                                     ", а полето charset казва " + std::string{label} +
                                     ": браузърите биха я прочели погрешно. Корвена не прекодира "
                                     "страници; оставете charset както беше или изберете " +
                                     page.Encoding + ", ако е в списъка.");
        }
    }

    // Each element of the eight kinds, its tag's place in the bytes.
    struct TPlaced {
        std::size_t Kind;
        TSpan Bytes;
    };
    std::vector<std::size_t> offsets{page.HeadAt};
    for (const TMeta& meta : page.Metas) {
        if (KindOfMeta(meta)) offsets.insert(offsets.end(), {meta.Begin, meta.End});
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    const std::vector<std::size_t> byteOffsets =
        markup ? markup->ToBytes(text, body.size(), offsets)
               : codec.ToBytes(body, offsets, page.Replaced == 0);
    const auto toBytes = [&](std::size_t offset) {
        const auto at = std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin();
        const std::size_t found = byteOffsets[static_cast<std::size_t>(at)];
        return found == std::string::npos ? found : start + found;
    };
    std::vector<TPlaced> placed;  // document order, as the reader takes them
    for (const TMeta& meta : page.Metas) {
        const auto kind = KindOfMeta(meta);
        if (!kind) continue;
        const TSpan span{toBytes(meta.Begin), toBytes(meta.End)};
        const bool lost = span.Begin == std::string::npos || span.End == std::string::npos;
        if ((changed[*kind] || lost) &&
            (lost || span.End <= span.Begin || codec.At(bytes, span.Begin) != '<' ||
             codec.At(bytes, span.End - codec.Unit) != '>')) {
            return Refused(name, "Корвена не намира точно мястото на ред " +
                                     std::string{kKinds[*kind].Name} + " в страницата.");
        }
        placed.push_back({*kind, span});
    }

    TPageWriting writing;
    std::vector<TPageEdit>& edits = writing.Edits;
    std::array<bool, Kinds> present{};
    const TPlaced* anchor = nullptr;  // the last kept element of the eight kinds
    for (const TPlaced& element : placed) {
        const std::size_t kind = element.Kind;
        const bool first = !present[kind];
        present[kind] = true;
        if (!changed[kind] || (first && !lines[kind].empty())) {
            if (anchor == nullptr || element.Bytes.End > anchor->Bytes.End) anchor = &element;
        }
        if (!changed[kind]) continue;
        if (first && !lines[kind].empty()) {
            edits.push_back({element.Bytes.Begin, element.Bytes.End,
                             codec.Encode(lines[kind], writing.References)});
            writing.Changes[kind] = TKindChange::Rewritten;
            continue;
        }
        const TSpan removal = RemovalOf(bytes, start, element.Bytes, codec);
        edits.push_back({removal.Begin, removal.End, {}});
        if (first) {
            writing.Changes[kind] = TKindChange::Removed;
        } else {
            ++writing.Duplicates;
        }
    }

    // Lines the page lacked: the charset at the start of the head, the
    // others beside the page's own lines of these kinds.
    const std::string lineEndBytes = codec.Encode(lineEnd, writing.References);
    const auto line = [&](std::size_t kind, std::string_view indent, bool before) {
        writing.Changes[kind] = TKindChange::Added;
        const std::string text = codec.Encode(lines[kind], writing.References);
        return before ? lineEndBytes + std::string{indent} + text : text + lineEndBytes;
    };
    std::string atHead, atAnchor;
    const std::string_view anchorIndent =
        anchor == nullptr ? std::string_view{} : IndentOf(bytes, start, anchor->Bytes.Begin, codec);
    for (std::size_t k = 0; k < Kinds; ++k) {
        if (!changed[k] || present[k] || lines[k].empty()) continue;
        if (k == Charset || anchor == nullptr) {
            atHead += line(k, {}, page.HeadTagged);
        } else {
            atAnchor += line(k, anchorIndent, true);
        }
    }
    if (!atHead.empty()) {
        // Not inside a line taken out at the same place.
        std::size_t at = toBytes(page.HeadAt);
        if (at == std::string::npos) {
            return Refused(name,
                           "Корвена не намира точно мястото, където започва head на "
                           "страницата, за да добави редовете там.");
        }
        for (const TPageEdit& edit : edits) {
            if (edit.Bytes.empty() && edit.Begin < at && at < edit.End) at = edit.Begin;
        }
        edits.push_back({at, at, atHead});
    }
    if (!atAnchor.empty()) edits.push_back({anchor->Bytes.End, anchor->Bytes.End, atAnchor});

    std::stable_sort(edits.begin(), edits.end(), [](const TPageEdit& a, const TPageEdit& b) {
        return a.Begin != b.Begin ? a.Begin < b.Begin : a.End < b.End;
    });
    std::size_t grows = 0;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (i > 0 && edits[i].Begin < edits[i - 1].End) {
            return Refused(name, "Два от META редовете на страницата се застъпват.");
        }
        grows += edits[i].Bytes.size();
    }
    if (codec.Jis) {
        // The new lines are ASCII at both ends: they fit only where the page
        // is in ASCII. A line taken out between two escape sequences would
        // leave them side by side, which browsers read as a broken character.
        for (const TPageEdit& edit : edits) {
            if (markup->SetAt(edit.Begin) != TMarkup::Ascii ||
                markup->SetAt(edit.End) != TMarkup::Ascii ||
                (edit.Bytes.empty() && markup->EscapeEndsAt(edit.Begin) &&
                 markup->EscapeAt(edit.End))) {
                return Refused(name,
                               "Страницата в iso-2022-jp не е в ASCII там, където трябва да "
                               "се промени (превключена е към JIS с ESC-последователност): "
                               "Корвена пише в нея само между ASCII знаци.");
            }
        }
    }
    std::string& out = writing.Bytes;
    out.reserve(bytes.size() + grows);
    std::size_t copied = 0;
    for (const TPageEdit& edit : edits) {
        out.append(bytes.substr(copied, edit.Begin - copied)).append(edit.Bytes);
        copied = edit.End;
    }
    out.append(bytes.substr(copied));
    if (codec.Multi && !ReadsAsSpliced(page.Encoding, bytes, edits)) {
        return Refused(name, "Новите байтове не се четат в " + page.Encoding +
                                 " като старата страница с новите редове: Корвена не намира "
                                 "точно местата на таговете.");
    }

    // The new bytes must be read in the encoding they are in, by their own
    // declaration where the page had one.
    if (start == 0 && !edits.empty()) {
        const std::string before = Prescan(bytes);
        const std::string declared = Prescan(out);
        const bool charsetWritten = writing.Changes[Charset] == TKindChange::Rewritten ||
                                    writing.Changes[Charset] == TKindChange::Added;
        if (charsetWritten && declared.empty()) {
            return Refused(
                name, "Редът charset трябва да е в първите " + std::to_string(kPrescanBytes) +
                          " байта на страницата, за да го видят браузърите, а там не се побира.");
        }
        if (!before.empty() && declared.empty()) {
            return Refused(name, "Без реда charset браузърите не биха знаели, че страницата е в " +
                                     page.Encoding +
                                     ", и биха я прочели погрешно. Оставете charset "
                                     "както беше.");
        }
        const std::string after = declared.empty() ? EncodingOf(out, {}) : declared;
        if (after != page.Encoding) {
            return Refused(name, "След промяната браузърите биха прочели страницата като " + after +
                                     ", а тя е в " + page.Encoding +
                                     ". Изберете charset, за да казва страницата кодирането си.");
        }
    }

    // The account.
    writing.Written = true;
    std::string& message = writing.Message;
    message = Heading(name);
    if (edits.empty()) {
        message +=
            "Нищо за записване: полетата казват същото като страницата, която остава както беше.";
        return writing;
    }
    std::vector<std::string_view> rewritten, removed, added;
    for (std::size_t k = 0; k < Kinds; ++k) {
        if (writing.Changes[k] == TKindChange::Rewritten) rewritten.push_back(kKinds[k].Name);
        if (writing.Changes[k] == TKindChange::Removed) removed.push_back(kKinds[k].Name);
        if (writing.Changes[k] == TKindChange::Added) added.push_back(kKinds[k].Name);
    }
    std::vector<std::string> parts;
    const auto part = [&](const std::vector<std::string_view>& names, std::string_view one,
                          std::string_view many) {
        if (!names.empty())
            parts.push_back(std::string{names.size() == 1 ? one : many} + Names(names));
    };
    part(rewritten, "променен ред ", "променени редове ");
    part(removed, "махнат ред ", "махнати редове ");
    part(added, "добавен ред ", "добавени редове ");
    message += "Записано в страницата: ";
    for (std::size_t i = 0; i < parts.size(); ++i) message += (i == 0 ? "" : "; ") + parts[i];
    message += ".";
    if (writing.Duplicates > 0) {
        message += writing.Duplicates == 1
                       ? std::string{" Махнат е и 1 повтарящ се ред от същите видове."}
                       : " Махнати са и " + std::to_string(writing.Duplicates) +
                             " повтарящи се реда от същите видове.";
    }
    if (writing.References > 0 && codec.Multi && !codec.Encodes) {
        // Written without the platform's encoder: every character past ASCII.
        message += " " + std::to_string(writing.References) +
                   (writing.References == 1 ? " знак извън ASCII е записан като числова препратка "
                                              "(&#…;), която браузърите четат като същия знак."
                                            : " знака извън ASCII са записани като числови "
                                              "препратки (&#…;), които браузърите четат като "
                                              "същите знаци.");
    } else if (writing.References > 0) {
        message +=
            " " + std::to_string(writing.References) +
            (writing.References == 1 ? " знак, който кодирането " : " знака, които кодирането ") +
            page.Encoding + " няма, е записан" + (writing.References == 1 ? "" : "и") +
            " като числова препратка (&#…;), която браузърите четат като същия знак.";
    }
    message += " Всичко друго в страницата е както беше (кодиране " + page.Encoding +
               ", редове с " +
               (lineEnd == "\r\n" ? "CR LF"
                : lineEnd == "\r" ? "CR"
                                  : "LF") +
               ").";
    return writing;
}

}  // namespace korvena
