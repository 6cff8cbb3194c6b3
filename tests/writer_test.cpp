// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tags/decode.h"
#include "tags/reader.h"

using korvena::ReadMetas;
using korvena::ReadPage;
using korvena::TKindChange;
using korvena::TMetaElement;
using korvena::TPageReading;
using korvena::TPageWriting;
using korvena::TTagRequest;
using korvena::WritePage;
using namespace std::string_literals;

namespace {

// ---- Pages in the encodings the tests write them in.

std::u32string Points(std::string_view utf8) {
    // Expects whole, well-formed UTF-8: the length of each sequence is taken from its lead byte
    // alone, and the bytes after it are read without a check. An empty text gives an empty result.
    std::u32string out;
    // No step in the loop head: i moves by the length of the sequence just read, at the bottom.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Length by lead byte: 'a' (0x61) is 1, 'Б' (0xD0 0x91) is 2, '—' (0xE2 ...) is 3, an
        // emoji (0xF0 ...) is 4.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For 'Б', 0xD0 & 0x1F is 0x10, and the next byte adds its low six bits:
        // 0x10 << 6 | 0x11 = 0x411.
        char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

// Code point -> byte for the upper half of a single-byte encoding.
const std::map<char32_t, char>& UpperHalf(std::string_view encoding) {
    // Kept for the whole run, as each table costs 128 decodings. std::less<> lets find() take the
    // string_view without building a string, and a std::map never moves its nodes, so a reference
    // handed out stays good when another encoding is added.
    static std::map<std::string, std::map<char32_t, char>, std::less<>> tables;
    auto table = tables.find(encoding);
    if (table != tables.end()) return table->second;
    std::map<char32_t, char>& bytes = tables[std::string{encoding}];
    // Counts down so that the lowest byte is assigned last and wins where two bytes decode to the
    // same character.
    for (int byte = 0xFF; byte >= 0x80; --byte) {
        std::size_t replaced = 0;
        const auto text =
            korvena::Decode(encoding, std::string(1, static_cast<char>(byte)), replaced);
        if (text) bytes[Points(*text).front()] = static_cast<char>(byte);
    }
    return bytes;
}

// The encodings that Encoded sends to the pair tables. Any other name but utf-8 and the two utf-16
// ones is taken for a single-byte encoding, so a new multi-byte encoding has to be named here
// first.
bool IsMultiByte(std::string_view encoding) {
    return encoding == "shift_jis" || encoding == "euc-kr" || encoding == "iso-2022-jp";
}

// Whether this platform reads pages in `encoding` (Wine has no iso-2022-jp).
bool Reads(std::string_view encoding) {
    // Decode wants somewhere to count replaced characters; the count is of no interest here. An
    // empty text has nothing in it to go wrong, so only the encoding itself decides whether a
    // value comes back.
    std::size_t replaced = 0;
    return korvena::Decode(encoding, "", replaced).has_value();
}

// Code point -> two bytes of a multi-byte encoding (for iso-2022-jp, of
// JIS X 0208), by the reader's own decoder, pair by pair.
const std::map<char32_t, std::string>& DoubleBytes(std::string_view encoding) {
    // Built once per encoding, which matters more here than for the single bytes: the loops below
    // decode 126 x 191 = 24066 pairs, or 94 x 94 = 8836 for iso-2022-jp.
    static std::map<std::string, std::map<char32_t, std::string>, std::less<>> tables;
    auto table = tables.find(encoding);
    if (table != tables.end()) return table->second;
    std::map<char32_t, std::string>& bytes = tables[std::string{encoding}];
    const bool jis = encoding == "iso-2022-jp";
    // JIS X 0208 numbers both bytes from 0x21 to 0x7E, within ASCII. The other two encodings have
    // their lead bytes above 0x80, while a trail byte may be as low as 0x40, such as '@' or a
    // letter.
    for (int lead = jis ? 0x21 : 0x81; lead <= (jis ? 0x7E : 0xFE); ++lead) {
        for (int trail = jis ? 0x21 : 0x40; trail <= (jis ? 0x7E : 0xFE); ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            std::size_t replaced = 0;
            // Without the escape ESC $ B in front, iso-2022-jp would read the pair as two ASCII
            // characters.
            const auto text = korvena::Decode(encoding, jis ? "\x1B$B" + pair : pair, replaced);
            const std::u32string one = Points(text.value_or(""));
            // A pair counts only if it is one character. In shift_jis the bytes 0xB1 0x41 are a
            // half-width katakana and then 'A', two characters, and are passed over; so is a pair
            // that comes out as U+FFFD. emplace keeps the first, lowest pair for a character that
            // has several.
            if (one.size() == 1 && one[0] != 0xFFFD) bytes.emplace(one[0], pair);
        }
    }
    return bytes;
}

// UTF-8 text in a multi-byte encoding; iso-2022-jp back in ASCII at the end.
std::string EncodedMulti(std::string_view utf8, std::string_view encoding) {
    const bool jis = encoding == "iso-2022-jp";
    std::string out;
    // Whether the output so far ends in two-byte mode. It can become true for iso-2022-jp alone,
    // so the other encodings get no escapes.
    bool shifted = false;
    for (const char32_t c : Points(utf8)) {
        if (c < 0x80) {
            // Back to ASCII before the character is written, or its byte would be read as half of
            // a pair.
            if (shifted) out += "\x1B(B";
            shifted = false;
            out += static_cast<char>(c);
            continue;
        }
        const auto& table = DoubleBytes(encoding);
        const auto found = table.find(c);
        if (found == table.end()) {
            // A failure of the test's own page and not of the writer. ADD_FAILURE does not stop
            // the function: the character is left out and the rest is still encoded.
            ADD_FAILURE() << "no " << encoding << " bytes for U+" << std::hex
                          << static_cast<unsigned>(c);
            continue;
        }
        // One escape for a run of characters, not one for each: "a日本b" becomes a, ESC $ B, four
        // bytes, ESC ( B, b, which is 12 bytes.
        if (jis && !shifted) out += "\x1B$B";
        shifted = jis;
        out += found->second;
    }
    // Each call starts out in ASCII, and TGenerator::Page joins the results of many calls, so a
    // text left in two-byte mode would garble the piece after it.
    if (shifted) out += "\x1B(B";
    return out;
}

// UTF-8 text as a page in `encoding` holds it; the single-byte encodings
// by the reader's own tables (the pages here use only characters they have).
std::string Encoded(std::string_view utf8, std::string_view encoding) {
    // Handed through untouched, not taken apart and put together again: the hand cases hold
    // deliberately broken UTF-8, which Points cannot read.
    if (encoding == "utf-8") return std::string{utf8};
    if (IsMultiByte(encoding)) return EncodedMulti(utf8, encoding);
    std::string out;
    for (const char32_t c : Points(utf8)) {
        if (encoding == "utf-16le" || encoding == "utf-16be") {
            // Writes one 16-bit unit in the byte order of the encoding: U+0411 is 0x11 0x04 in
            // utf-16le and 0x04 0x11 in utf-16be.
            const auto unit = [&](char32_t u) {
                const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
                out += encoding == "utf-16be" ? high : low;
                out += encoding == "utf-16be" ? low : high;
            };
            // Beyond 16 bits a character takes two surrogates. For U+1F600 the rest is 0xF600: its
            // upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            if (c >= 0x10000) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Below 0x80 the single-byte encodings here agree with ASCII, so the table is needed
            // for the upper half alone.
            const auto& bytes = UpperHalf(encoding);
            const auto found = bytes.find(c);
            if (found == bytes.end()) {
                // As in EncodedMulti, a character the encoding lacks fails the test but is only
                // left out. An expected page must therefore spell such a character as a reference
                // itself.
                ADD_FAILURE() << "no " << encoding << " byte for U+" << std::hex
                              << static_cast<unsigned>(c);
            } else {
                out += found->second;
            }
        }
    }
    return out;
}

// Gives nothing for utf-8 too, though such a page may carry a mark: the generator and the
// hand-written test put that one in themselves. Hand cases in utf-8 thus have no mark.
std::string MarkOf(std::string_view encoding) {
    return encoding == "utf-16le" ? "\xFF\xFE" : encoding == "utf-16be" ? "\xFE\xFF" : "";
}

// Bytes that cannot be decoded become "?", which is not blank, so OnlyBlanks fails on them and
// does not pass them as empty.
std::string Utf8Of(std::string_view bytes, std::string_view encoding) {
    std::size_t replaced = 0;
    return korvena::Decode(encoding, bytes, replaced).value_or("?");
}

// The eight kinds as the reader sorts a META into them, or -1.
int KindOf(const TMetaElement& m) {
    // Compares without regard to ASCII case. The lengths must match first, which also keeps b[i]
    // in range, and the casts matter because std::tolower must not be given a negative char.
    const auto is = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    };
    // The order decides: a META with a charset attribute is kind 0 whatever its name says, and
    // http-equiv is looked at before name.
    if (m.HasCharset || is(m.HttpEquiv, "content-type")) return 0;
    if (is(m.HttpEquiv, "cache-control")) return 5;
    // The place in the list is the number of the kind. Kinds 0 and 5 are told by their attributes
    // above and have only an empty string to hold their place.
    const char* names[] = {"",       "keywords", "description", "revisit-after",
                           "robots", "",         "copyright",   "author"};
    for (int k = 1; k < 8; ++k) {
        // Kind 5 is skipped because its empty placeholder would match every META with an empty
        // Name, such as the og:title one of the generated pages.
        if (k != 5 && is(m.Name, names[k])) return k;
    }
    return -1;
}

// Covers all eight fields. A field added to the request has to be added here, in Show and in
// FieldChanged, or a wrong value in it would go unnoticed.
bool FieldsEqual(const TTagRequest& a, const TTagRequest& b) {
    return a.CharsetIndex == b.CharsetIndex && a.KeywordsText == b.KeywordsText &&
           a.DescriptionText == b.DescriptionText && a.RevisitDays == b.RevisitDays &&
           a.RobotsIndex == b.RobotsIndex && a.CacheControlIndex == b.CacheControlIndex &&
           a.CopyrightText == b.CopyrightText && a.AuthorText == b.AuthorText;
}

// For failure messages only: the fields in the order of the kinds, so that a wanted and a read
// request can be compared by eye.
std::string Show(const TTagRequest& r) {
    return std::to_string(r.CharsetIndex) + "|" + r.KeywordsText + "|" + r.DescriptionText + "|" +
           std::to_string(r.RevisitDays) + "|" + std::to_string(r.RobotsIndex) + "|" +
           std::to_string(r.CacheControlIndex) + "|" + r.CopyrightText + "|" + r.AuthorText;
}

// Tells whether the field of one kind differs, by its value: a field set again to what it was
// counts as unchanged. The kind must be 0 to 7. Anything else would fall to the author's field, so
// callers sort out the -1 of KindOf beforehand.
bool FieldChanged(int kind, const TTagRequest& a, const TTagRequest& b) {
    switch (kind) {
        case 0:
            return a.CharsetIndex != b.CharsetIndex;
        case 1:
            return a.KeywordsText != b.KeywordsText;
        case 2:
            return a.DescriptionText != b.DescriptionText;
        case 3:
            return a.RevisitDays != b.RevisitDays;
        case 4:
            return a.RobotsIndex != b.RobotsIndex;
        case 5:
            return a.CacheControlIndex != b.CacheControlIndex;
        case 6:
            return a.CopyrightText != b.CopyrightText;
        default:
            return a.AuthorText != b.AuthorText;
    }
}

// The META elements as attributes, without where they stand.
std::vector<std::string> Attributes(const std::vector<TMetaElement>& metas,
                                    const std::function<bool(int)>& keep) {
    // The order of the elements is kept, so comparing two of these lists also finds lines that
    // changed places. `keep` is asked about kind -1 too, for a META that belongs to no field.
    std::vector<std::string> out;
    for (const TMetaElement& m : metas) {
        if (!keep(KindOf(m))) continue;
        // The prefixes tell a missing attribute from an empty one or from one that says "-": no
        // content gives "-", content="" gives "c:" and content="-" gives "c:-".
        out.push_back(m.Name + "|" + m.HttpEquiv + "|" + (m.HasContent ? "c:" + m.Content : "-") +
                      "|" + (m.HasCharset ? "s:" + m.Charset : "-"));
    }
    return out;
}

// ---- The generator: the eight kinds in several spellings, unfit values,
// duplicates, fake META in comments and scripts, line ends, encodings.

struct TGenerated {
    // The page as it would lie on disk, with its byte-order mark if it has one.
    std::string Bytes;
    std::string Encoding;  // what the page is written in
    // Mark and Declared decide in the test whether clearing the charset may be refused: it may
    // when the page has a charset line and no mark.
    bool Mark = false;
    bool Declared = false;
    // Where one element stands, in bytes of the encoded page: from Begin up to but not including
    // End. The byte-order mark is counted.
    struct TSpan {
        int Kind;
        std::size_t Begin, End;
    };
    // In the order of the page and without overlaps, since the elements are recorded as they are
    // appended. CheckWrite relies on this when it goes through the gaps between them.
    std::vector<TSpan> Elements;  // every real META of the eight kinds
};

// Makes random pages and random changes of their fields. Page must be called before Change, as it
// sets the line end and the native script that later texts use. Each draw moves the one random
// sequence on, so adding or dropping a draw anywhere gives other pages from there on, and the case
// numbers in old failures no longer fit.
class TGenerator {
  public:
    explicit TGenerator(unsigned seed) : Random(seed) {}

    // From 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }
    // True once in `inN` draws on average: Chance(4) is one in four.
    bool Chance(int inN) { return Below(inN) == 0; }

    // A text as a field holds it: no control characters but the
    // description's CR LF; windows-1251 pages get more than that encoding
    // holds, to be written as references.
    std::string Text(bool lines, bool cyrillicOnly, int least = 0) {
        // Both lists hold what needs care in markup: quotes, angle brackets, '&' and '='. The
        // narrow one keeps to ASCII and Cyrillic letters, which every encoding of the generated
        // pages has, so Encoded finds bytes for all of it. "&copy;" is text typed by hand and must
        // not come back as a sign.
        static const std::vector<std::string> wide{"a", "Б",      " ", "\"", "'", "<",   ">", "=",
                                                   "&", "&copy;", "—", "😀",  "Ł", "x y", ";", "ж"};
        static const std::vector<std::string> narrow{"a", "Б", " ", "\"", "'", "<",
                                                     ">", "=", "&", "ж",  "z"};
        std::vector<std::string> pieces = cyrillicOnly ? narrow : wide;
        // The check keeps an empty piece out of the list, which would make texts shorter than the
        // length drawn.
        if (!Native.empty()) pieces.push_back(Native);
        std::string out;
        // Counts pieces, not characters: from `least` to `least` + 6. With `least` 0 the text may
        // come out empty.
        const int length = least + Below(7);
        for (int i = 0; i < length; ++i) {
            out += pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))];
            if (lines && Chance(5)) out += "\r\n";
        }
        // A description that is too short is left out of the page when it is written, and the
        // field would then not read back, so the minimum is made sure of in characters.
        if (korvena::CountCharacters(out) < static_cast<std::size_t>(least)) out += "abcde";
        return out;
    }

    // An attribute value in one of the ways pages write it (UTF-8 text).
    std::string Value(const std::string& value) {
        // Goes character by character, so the '&' of a reference it has just written is not
        // escaped again: the typed "&copy;" becomes "&amp;copy;".
        std::string escaped;
        for (const char c : value) {
            if (c == '&') {
                escaped += "&amp;";
            } else if (c == '"') {
                escaped += "&quot;";
            } else if (c == '\n') {
                // Every CR is dropped and every LF becomes the line end of the page, so the CR LF
                // of a field is a bare LF on a page with LF line ends.
                escaped += Eol;
            } else if (c != '\r') {
                escaped += c;
            }
        }
        // Judged on the value before escaping. A value that passes has no '&', quote or line break
        // in it, so escaping left it as it was and it can stand without quotes. An empty value
        // always gets them.
        const bool plain =
            !value.empty() && value.find_first_of(" \"'<>=`&\t\r\n") == std::string::npos;
        if (plain && Chance(3)) return escaped;
        // Double quotes are escaped above but apostrophes are not, so single quotes can be used
        // only when the value has none. Double quotes work for every value.
        if (escaped.find('\'') == std::string::npos && Chance(3)) return "'" + escaped + "'";
        return "\"" + escaped + "\"";
    }

    // Three spellings: as given, all capitals, or the first character alone. In "<head>" the first
    // character is '<', so that word comes out as "<head>" or "<HEAD>". Meant for ASCII words.
    std::string Case(std::string_view word) {
        std::string out{word};
        const int how = Below(3);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (how == 1 || (how == 2 && i == 0)) out[i] = static_cast<char>(std::toupper(out[i]));
        }
        return out;
    }

    std::string Meta(std::string_view key, std::string_view keyValue, const std::string& content) {
        std::string a = Case(key) + "=" + Value(std::string{keyValue});
        std::string b = Case("content") + "=" + Value(content);
        // Pages write the two attributes in either order, and content must be understood before it
        // is known what it belongs to.
        if (Chance(2)) std::swap(a, b);
        std::string extra = Chance(6) ? " lang=bg" : "";
        // The blank before the slash matters: after a value without quotes, a slash that follows
        // at once would belong to the value.
        return "<" + Case("meta") + " " + a + " " + b + extra + (Chance(5) ? " />" : ">");
    }

    // The real element of one kind, as UTF-8 text; Page encodes it. `encoding` is used by the
    // charset alone, and `cyrillicOnly` by the kinds with free text.
    std::string Element(int kind, const std::string& encoding, bool cyrillicOnly) {
        switch (kind) {
            case 0:
                if (Chance(2))
                    return "<" + Case("meta") + " " + Case("charset") + "=" + Value(encoding) + ">";
                return Meta("http-equiv", Chance(2) ? "Content-Type" : "content-type",
                            "text/html; charset=" + encoding);
            case 1:
                return Meta("name", "keywords", Text(false, cyrillicOnly));
            case 2:
                // The one kind whose text may have line breaks, and the one with a least length.
                return Meta("name", "description", Text(true, cyrillicOnly, 5));
            case 3: {
                static const char* days[] = {"7 days", "90 days", "weekly", "1 day", "30"};
                return Meta("name", "revisit-after", days[Below(5)]);
            }
            case 4: {
                // Mixed case, blanks around the word and a blank after the comma, besides a word
                // that is neither of the usual pairs.
                static const char* robots[] = {"index,follow", "noindex, nofollow", "NONE", " all ",
                                               "noarchive"};
                return Meta("name", "robots", robots[Below(5)]);
            }
            case 5: {
                static const char* cache[] = {"no-cache", "no-cache, no-store, must-revalidate",
                                              "Private", "max-age=60"};
                return Meta("http-equiv", "Cache-Control", cache[Below(4)]);
            }
            case 6:
                return Meta("name", "copyright", Text(false, cyrillicOnly));
            default:
                return Meta("name", "author", Text(false, cyrillicOnly));
        }
    }

    TGenerated Page() {
        TGenerated page;
        // utf-8 and windows-1251 stand twice to be drawn twice as often: with the full list of 11,
        // each is 2 in 11 and every other encoding 1 in 11.
        static const std::vector<std::string> encodings = [] {
            std::vector<std::string> all{"utf-8",     "utf-8",      "windows-1251", "windows-1251",
                                         "koi8-r",    "iso-8859-5", "utf-16le",     "utf-16be",
                                         "shift_jis", "euc-kr",     "iso-2022-jp"};
            // An encoding the platform cannot decode would leave Encoded without tables. The
            // shorter list also changes what is drawn, so the same case number can be another page
            // on another platform.
            std::erase_if(all, [](const std::string& e) { return !Reads(e); });
            return all;
        }();
        page.Encoding =
            encodings[static_cast<std::size_t>(Below(static_cast<int>(encodings.size())))];
        const bool utf16 = page.Encoding.starts_with("utf-16");
        // Pages in the multi-byte encodings hold their own script too.
        Native = page.Encoding == "euc-kr"    ? "한국"
                 : IsMultiByte(page.Encoding) ? (Chance(2) ? "日本" : "ページ")
                                              : "";
        // A utf-16 page always has its mark, as it gets no charset line below. utf-8 has one half
        // of the time.
        page.Mark = utf16 || (page.Encoding == "utf-8" && Chance(2));
        // The same condition is worked out again where the property test calls Change; the two
        // must agree, or new texts would be drawn from the wrong list.
        const bool cyrillicOnly = !utf16 && page.Encoding != "utf-8";
        // Set before the first element is made, because Value puts it into the values as well.
        Eol = Chance(2) ? "\r\n" : "\n";
        const auto add = [&](const std::string& text) {
            page.Bytes += Encoded(text, page.Encoding);
        };
        const auto addElement = [&](int kind, const std::string& text) {
            // Measured around the encoded bytes, not the text: "Б" moves the end by one byte in
            // koi8-r and by two in utf-8 or utf-16.
            const std::size_t begin = page.Bytes.size();
            add(text);
            page.Elements.push_back({kind, begin, page.Bytes.size()});
        };
        // Goes in before anything else, so that the offsets of all elements count it.
        if (page.Mark)
            page.Bytes = page.Encoding == "utf-8" ? "\xEF\xBB\xBF" : MarkOf(page.Encoding);
        add("<!DOCTYPE html>" + Eol + "<html lang=bg>" + Eol);
        // One page in four has no head tag, and the place for new lines must then be found without
        // it.
        const bool headTag = !Chance(4);
        if (headTag) add(Case("<head>") + Eol);
        // Declared where it counts; windows-1251 also left to the fallback.
        page.Declared = page.Encoding == "utf-8"          ? Chance(2)
                        : page.Encoding == "windows-1251" ? !Chance(4)
                                                          : !utf16;
        if (page.Declared) {
            add("  ");
            // Ahead of the title, so that the encoding is stated before the first text that is not
            // ASCII. This is the only charset line a generated page gets.
            addElement(0, Element(0, page.Encoding, cyrillicOnly));
            add(Eol);
        }
        add("  <title>Страница</title>" + Eol);
        const int lines = 2 + Below(10);
        for (int i = 0; i < lines; ++i) {
            // A third each: four blanks, a tab, no indent.
            add(Chance(3) ? "    " : Chance(2) ? "\t" : "");
            switch (Below(6)) {
                // The first four cases go in by add, not addElement, so they are not in Elements.
                // If an edit takes out any part of them, CheckWrite meets text that is neither an
                // element nor blank and fails.
                case 0:
                    add("<!-- <meta name=author content=fake> -->");
                    break;
                case 1:
                    add("<script>document.write('<meta name=\"robots\" "
                        "content=\"none\">')</script>");
                    break;
                case 2:
                    add("<meta name=viewport content=\"width=device-width, initial-scale=1\">");
                    break;
                case 3:
                    add("<meta property=\"og:title\" content='Заглавие'>");
                    break;
                // Takes 4 and 5, so about a third of the lines are elements of the kinds. Several
                // draws of the same kind give the duplicates.
                default: {
                    // 1 to 7, never the charset, as a second charset line would blur which one the
                    // page is read by.
                    const int kind = 1 + Below(7);
                    addElement(kind, Element(kind, page.Encoding, cyrillicOnly));
                    // Two on a line, now and then.
                    if (Chance(4)) {
                        // May be the same kind as its neighbour or another one. When one of the
                        // two is removed, the line has to stay for the other.
                        const int other = 1 + Below(7);
                        add(" ");
                        addElement(other, Element(other, page.Encoding, cyrillicOnly));
                    }
                }
            }
            add(Eol);
        }
        if (headTag) add("</head>" + Eol);
        add("<body><p>Текст на страницата.</p>" + Eol);
        // One page in three also has an element in the body, far from the others and sharing its
        // line with a tag.
        if (Chance(3)) {
            const int kind = 1 + Below(7);
            add("<p>");
            addElement(kind, Element(kind, page.Encoding, cyrillicOnly));
            add(Eol);
        }
        add("</body></html>" + Eol);
        return page;
    }

    // Random changes of the fields, as the window can give them.
    TTagRequest Change(TTagRequest r, bool cyrillicOnly) {
        // From -1, nothing chosen, to n - 1, the last entry of the list.
        const auto pick = [&](int n) { return Below(n + 1) - 1; };
        if (Chance(4)) r.CharsetIndex = pick(static_cast<int>(korvena::CharsetList.size()));
        // Changed one time in three, and a third of those changes clear the field. On a page in an
        // older encoding half of the new texts come from the wide list, so that characters without
        // bytes there must be written as references.
        if (Chance(3)) r.KeywordsText = Chance(3) ? "" : Text(false, cyrillicOnly && Chance(2));
        if (Chance(3))
            r.DescriptionText = Chance(3) ? "" : Text(true, cyrillicOnly && Chance(2), 5);
        // 0 to 60 days.
        if (Chance(3)) r.RevisitDays = Below(61);
        if (Chance(3)) r.RobotsIndex = pick(static_cast<int>(korvena::RobotsList.size()));
        if (Chance(3))
            r.CacheControlIndex = pick(static_cast<int>(korvena::CacheControlList.size()));
        if (Chance(3)) r.CopyrightText = Chance(3) ? "" : Text(false, cyrillicOnly && Chance(2));
        if (Chance(3)) r.AuthorText = Chance(3) ? "" : Text(false, cyrillicOnly && Chance(2));
        return r;
    }

    // The line end and the native script of the page made last. Value and Text read them, so they
    // hold for one page at a time.
    std::string Eol = "\n";
    std::string Native;

  private:
    std::mt19937 Random;
};

// The blanks of markup and nothing more: a no-break space counts as text, so an edit cannot take
// one out unnoticed.
bool Blank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a page's bytes hold between its elements: `bytes` in `encoding`,
// nothing but blanks and line ends.
bool OnlyBlanks(std::string_view bytes, const std::string& encoding) {
    // An empty stretch passes: two elements side by side have nothing between them.
    for (const char32_t c : Points(Utf8Of(bytes, encoding))) {
        if (!Blank(c)) return false;
    }
    return true;
}

// The three facts, from outside: bytes outside the edits identical and
// the edits made of nothing but elements of the changed kinds and blanks;
// the fields read back; every other META as before.
void CheckWrite(const TGenerated& page, const TTagRequest& read, const TTagRequest& now,
                const TPageWriting& w, const std::string& encoding) {
    // The ASSERT macros leave only this function, which must return void for them. The caller
    // finds out by asking HasFailure. `rebuilt` is the page put together from its old bytes and
    // the edits, independently of what the writer returned.
    std::string rebuilt;
    std::size_t copied = 0;
    for (const korvena::TPageEdit& edit : w.Edits) {
        // Edits come in order and do not overlap, though they may touch: [10, 20) and then [20,
        // 25) is fine, [10, 20) and then [15, 25) is not. It also keeps the unsigned subtraction
        // below from wrapping.
        ASSERT_GE(edit.Begin, copied);
        ASSERT_LE(edit.End, page.Bytes.size());
        // For the page "ab<m>cd" and an edit from 2 to 5 with the bytes "X" this adds "ab" and
        // "X"; "cd" follows after the last edit.
        rebuilt += page.Bytes.substr(copied, edit.Begin - copied) + edit.Bytes;
        // What the edit took out: whole elements of changed kinds, blanks.
        std::size_t at = edit.Begin;
        for (const auto& element : page.Elements) {
            // Elements wholly before or after the edit are no concern of it. An edit that only
            // inserts has Begin equal to End, and an element around that point is not skipped
            // here, so an insertion into the middle of an element fails below.
            if (element.End <= edit.Begin || element.Begin >= edit.End) continue;
            ASSERT_TRUE(element.Begin >= edit.Begin && element.End <= edit.End)
                << "an element cut in part";
            ASSERT_TRUE(FieldChanged(element.Kind, read, now))
                << "kind " << element.Kind << " touched";
            // The gap between the previous element, or the start of the edit, and this one. `at`
            // then moves past the element, and the check after the loop covers what is left up to
            // the end of the edit.
            ASSERT_TRUE(
                OnlyBlanks(std::string_view{page.Bytes}.substr(at, element.Begin - at), encoding));
            at = element.End;
        }
        ASSERT_TRUE(OnlyBlanks(std::string_view{page.Bytes}.substr(at, edit.End - at), encoding))
            << "took out "
            << Utf8Of(page.Bytes.substr(edit.Begin, edit.End - edit.Begin), encoding);
        // What it put in: elements of changed kinds, blanks.
        if (!edit.Bytes.empty()) {
            const std::string text = Utf8Of(edit.Bytes, encoding);
            // The mark makes the fragment read as utf-8, which it now is, even if the edit put in
            // a charset line naming another encoding.
            const korvena::TPageMetas fragment = ReadMetas("\xEF\xBB\xBF" + text);
            std::size_t from = 0;
            for (const TMetaElement& m : fragment.Metas) {
                // Before the next check, as FieldChanged would take a -1 for the author.
                ASSERT_GE(KindOf(m), 0);
                ASSERT_TRUE(FieldChanged(KindOf(m), read, now)) << text;
                // Begin and End of the fragment's elements are used as places in `text`, which has
                // no mark.
                ASSERT_TRUE(OnlyBlanks(text.substr(from, m.Begin - from), "utf-8")) << text;
                from = m.End;
            }
            ASSERT_TRUE(OnlyBlanks(text.substr(from), "utf-8")) << text;
        }
        // What follows the edit in the old page is copied next.
        copied = edit.End;
    }
    // The rest of the page after the last edit, or all of it when there are no edits: then the
    // result must equal the page byte for byte.
    rebuilt += page.Bytes.substr(copied);
    ASSERT_EQ(rebuilt, w.Bytes) << "bytes outside the edits changed";

    const TPageReading again = ReadPage(w.Bytes);
    // A page on which nothing was read counts as one with empty fields, as in the test that calls
    // this. The conditional makes a temporary, and binding it to a const reference keeps it alive.
    const TTagRequest& back = again.Read ? again.Request : TTagRequest{};
    EXPECT_TRUE(FieldsEqual(back, now))
        << "wanted " << Show(now) << "\nread   " << Show(back) << "\n"
        << again.Message;
    const korvena::TPageMetas before = ReadMetas(page.Bytes), after = ReadMetas(w.Bytes);
    // The edits must not change how the page is read, for example by taking away the line that
    // stated its encoding.
    EXPECT_EQ(after.Encoding, before.Encoding);
    // Kind -1 is always to be kept and is tested first, because FieldChanged has no answer for it.
    const auto kept = [&](int kind) { return kind < 0 || !FieldChanged(kind, read, now); };
    EXPECT_EQ(Attributes(after.Metas, kept), Attributes(before.Metas, kept));
}

TEST(WriteProperty, OnlyTheChangedElementsChangeAndTheFieldsReadBack) {
    // A fixed seed, so that a failure comes back on the next run.
    TGenerator generate(20270102);
    int written = 0, refused = 0;
    for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const TGenerated page = generate.Page();
        const TPageReading r = ReadPage(page.Bytes);
        const TTagRequest read = r.Read ? r.Request : TTagRequest{};
        // The change starts from the fields as they were read, so a field that Change leaves alone
        // is the same in both requests.
        const TTagRequest now =
            generate.Change(read, page.Encoding != "utf-8" && !page.Encoding.starts_with("utf-16"));
        // The encoding the reader arrives at, not page.Encoding: a windows-1251 page without a
        // charset line is read by the fallback, and the writer has to go by that.
        const std::string encoding = ReadMetas(page.Bytes).Encoding;
        const TPageWriting w = WritePage(page.Bytes, read, now);
        // Refused only where a charset line would misstate the encoding,
        // or the page would lose the declaration it is read by.
        const bool picked =
            now.CharsetIndex >= 0 && korvena::EncodingForLabel(korvena::EntryValue(
                                         korvena::CharsetList, now.CharsetIndex)) != encoding;
        // A page with a mark is read by the mark, so its charset line can go without loss.
        const bool lost = now.CharsetIndex < 0 && page.Declared && !page.Mark;
        // A charset line that was already wrong is no ground for refusing as long as the field is
        // not touched.
        const bool mayRefuse = FieldChanged(0, read, now) && (picked || lost);
        if (!w.Written) {
            // With the opposite check below this works both ways: the writer refuses when it has
            // one of these reasons, and in no other case.
            EXPECT_TRUE(mayRefuse) << w.Message << "\n" << Utf8Of(page.Bytes, encoding);
            EXPECT_NE(w.Message.find("charset"), std::string::npos) << w.Message;
            ++refused;
            continue;
        }
        EXPECT_FALSE(mayRefuse) << "wrote " << Show(now) << "\n" << Utf8Of(w.Bytes, encoding);
        ++written;
        CheckWrite(page, read, now, w, encoding);
        // Stops at the first bad case and shows the page before and after, since one fault could
        // otherwise fill the log with hundreds of similar pages.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << Utf8Of(page.Bytes, encoding) << "\n----\n"
                          << Utf8Of(w.Bytes, encoding);
            break;
        }
    }
    // The generator reaches both.
    EXPECT_GT(written, 1000);
    // Guards the test itself: if a change to the generator made nearly all pages fall on one side,
    // the checks of the other side would pass without having run.
    EXPECT_GT(refused, 10);
}

// ---- Each rule by hand: the page before, the change, the page after.

struct HandCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::string encoding;  // what the page and the expected page are written in
    std::string page;      // UTF-8 text
    // Gets both requests, as one case has to change what counts as read and not just the new
    // fields.
    std::function<void(TTagRequest& read, TTagRequest& now)> change;
    std::string expected;  // UTF-8 text, or the piece of a refusal
    // Turns the meaning of `expected` from a whole page into a piece of the message.
    bool refused = false;
    // The fields read back as they are; not so where nothing was read, or
    // where Done itself leaves a line out.
    bool readsBack = true;
};

// One run of the test below for each HandCase.
class ByHand : public testing::TestWithParam<HandCase> {};

TEST_P(ByHand, WritesOnlyWhatChanged) {
    const HandCase& c = GetParam();
    // A skip, not a pass, so the log shows which encodings the platform left untested.
    if (!Reads(c.encoding)) GTEST_SKIP() << "this platform reads no " << c.encoding;
    const std::string bytes = MarkOf(c.encoding) + Encoded(c.page, c.encoding);
    const TPageReading r = ReadPage(bytes);
    TTagRequest read = r.Read ? r.Request : TTagRequest{};
    // Copied before the change, so a case names only the fields it touches.
    TTagRequest now = read;
    c.change(read, now);
    const TPageWriting w = WritePage(bytes, read, now, "page.html");
    // Asked of both outcomes: the account of a written page and the reason for a refusal name the
    // file.
    EXPECT_NE(w.Message.find("„page.html“"), std::string::npos) << w.Message;
    if (c.refused) {
        EXPECT_FALSE(w.Written);
        // A refusal hands back no bytes that a caller could save over the page by mistake.
        EXPECT_TRUE(w.Bytes.empty());
        EXPECT_NE(w.Message.find(c.expected), std::string::npos) << w.Message;
        return;
    }
    ASSERT_TRUE(w.Written) << w.Message;
    const std::string expected = MarkOf(c.encoding) + Encoded(c.expected, c.encoding);
    // The whole page byte for byte. The message shows it as UTF-8, because the raw bytes of the
    // other encodings would be unreadable.
    EXPECT_EQ(w.Bytes, expected) << Utf8Of(w.Bytes, c.encoding);
    const TPageReading again = ReadPage(w.Bytes);
    if (c.readsBack) {
        EXPECT_TRUE(FieldsEqual(again.Read ? again.Request : TTagRequest{}, now)) << again.Message;
    }
}

const std::string kTop = "<!DOCTYPE html>\n<html>\n<head>\n";
// The Cyrillic body stands after the place of most edits and is not ASCII, so a slip in the
// encoding or the offsets shows in it.
const std::string kEnd = "</head>\n<body>Текст</body>\n</html>\n";

INSTANTIATE_TEST_SUITE_P(
    Rules, ByHand,
    testing::Values(
        // The page's own spelling stays for every field left alone, and
        // lines no field holds stay too.
        HandCase{
            "UnchangedFieldsKeepTheirBytes", "utf-8",
            kTop +
                "<meta charset=utf-8>\n<META NAME='Author' CONTENT=Иван lang=bg>\n"
                "<meta content=\"a &amp; b\" name=keywords />\n<meta name=robots "
                "content=\"noindex, nofollow\">\n"
                "<meta http-equiv=Cache-Control content=\"no-cache, no-store, must-revalidate\">\n"
                "<meta name=copyright content=old>\n<meta name=viewport "
                "content=width=device-width>\n" +
                kEnd,
            [](TTagRequest&, TTagRequest& r) { r.CopyrightText = "new"; },
            kTop +
                "<meta charset=utf-8>\n<META NAME='Author' CONTENT=Иван lang=bg>\n"
                "<meta content=\"a &amp; b\" name=keywords />\n<meta name=robots "
                "content=\"noindex, nofollow\">\n"
                "<meta http-equiv=Cache-Control content=\"no-cache, no-store, must-revalidate\">\n"
                "<META name=\"Copyright\" content=\"new\">\n<meta name=viewport "
                "content=width=device-width>\n" +
                kEnd},
        HandCase{"NothingChangedNothingWritten", "utf-8",
                 kTop + "<meta name=author content=A>\n" + kEnd, [](TTagRequest&, TTagRequest&) {},
                 kTop + "<meta name=author content=A>\n" + kEnd},
        // The first states the kind; later ones go, each with its line.
        HandCase{"ChangedFieldRewritesTheFirstAndRemovesTheRest", "utf-8",
                 kTop +
                     "  <meta name=author content=one>\n  <meta name=AUTHOR content=two>\n"
                     "<title>t</title><meta name=Author content=three>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "четири"; },
                 kTop + "  <META name=\"Author\" content=\"четири\">\n<title>t</title>\n" + kEnd},
        HandCase{"ClearedFieldTakesItsLineWhenAlone", "utf-8",
                 kTop +
                     "  <meta name=author content=A>\n<title>t</title> <meta name=copyright "
                     "content=C> <b>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) {
                     // The author is alone on its line, so indent and line end go with it.
                     r.AuthorText.clear();
                     r.CopyrightText.clear();
                 },
                 kTop + "<title>t</title>  <b>\n" + kEnd},
        HandCase{"AddedBesideThePagesOwnLines", "utf-8",
                 kTop +
                     "  <title>t</title>\n  <meta name=author content=A>\n  <meta name=viewport "
                     "content=x>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) {
                     // The new lines follow the last line of the eight kinds, the author's, with
                     // its indent of two blanks, and come before the viewport line, which is no
                     // field's.
                     r.KeywordsText = "k";
                     // The number is written as "7 days", and after the keywords, although both
                     // are new.
                     r.RevisitDays = 7;
                 },
                 kTop +
                     "  <title>t</title>\n  <meta name=author content=A>\n"
                     "  <META name=\"keywords\" content=\"k\">\n  <META name=\"revisit-after\" "
                     "content=\"7 days\">\n"
                     "  <meta name=viewport content=x>\n" +
                     kEnd},
        // No META of the eight kinds: the head's start, the charset first.
        HandCase{
            "AddedAtTheStartOfTheHead", "windows-1251",
            "<!DOCTYPE html>\n<html><HEAD>\n<title>Т</title>\n</HEAD><body>Текст</body></html>\n",
            [](TTagRequest&, TTagRequest& r) {
                // Entry 0 is windows-1251, the encoding this page is read in without any charset
                // line, so adding the line agrees with the bytes and is not refused.
                r.CharsetIndex = 0;
                r.AuthorText = "Аз";
            },
            "<!DOCTYPE html>\n<html><HEAD>\n"
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n"
            "<META name=\"Author\" "
            "content=\"Аз\">\n<title>Т</title>\n</HEAD><body>Текст</body></html>\n"},
        HandCase{"AddedWhereTheHeadBeginsWithoutItsTag", "utf-8",
                 "<!DOCTYPE html>\n<title>t</title>\n<p>x\n",
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "A"; },
                 "<!DOCTYPE html>\n<META name=\"Author\" content=\"A\">\n<title>t</title>\n<p>x\n"},
        // CR LF pages get CR LF, in the description's breaks too.
        HandCase{"TheLineEndsOfThePage", "utf-8",
                 "<html>\r\n<head>\r\n\t<meta name=author content=A>\r\n</head>\r\n</html>\r\n",
                 [](TTagRequest&, TTagRequest& r) { r.DescriptionText = "едно\r\nдве"; },
                 "<html>\r\n<head>\r\n\t<meta name=author content=A>\r\n"
                 "\t<META name=\"description\" content=\"едно\r\nдве\">\r\n</head>\r\n</html>\r\n"},
        HandCase{"TheLineEndsOfAnLfPage", "utf-8",
                 kTop + "<meta name=description content=\"старо описание\">\n" + kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.DescriptionText = "едно\r\nдве и три"; },
                 kTop + "<META name=\"description\" content=\"едно\nдве и три\">\n" + kEnd},
        // What windows-1251 has no byte for becomes a reference.
        HandCase{"CharactersTheEncodingLacksAsReferences", "windows-1251",
                 kTop + "<meta charset=windows-1251>\n<meta name=author content=Иван>\n" + kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "Łukasz Иванов 😀"; },
                 kTop +
                     "<meta charset=windows-1251>\n<META name=\"Author\" content=\"&#321;ukasz "
                     "Иванов &#128512;\">\n" +
                     kEnd},
        HandCase{"Utf16PageStaysUtf16", "utf-16le", kTop + "<meta name=author content=A>\n" + kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "Б 😀"; },
                 kTop + "<META name=\"Author\" content=\"Б 😀\">\n" + kEnd},
        // Typed as it is meant: '&' reads back as '&', not as a reference.
        HandCase{
            "AmpersandsReadBackAsTyped", "utf-8", kTop + "<meta name=author content=A>\n" + kEnd,
            [](TTagRequest&, TTagRequest& r) { r.AuthorText = "AT&T &copy; \"q\""; },
            kTop + "<META name=\"Author\" content=\"AT&amp;T &amp;copy; &quot;q&quot;\">\n" + kEnd},
        // Ctrl+S with no page read: values are written, nothing removed.
        HandCase{
            "NothingReadWritesValuesRemovesNothing", "utf-8",
            kTop + "<meta name=robots content=none>\n" + kEnd,
            [](TTagRequest& read, TTagRequest& r) {
                // Both requests are blanked, so the robots line of the page counts as neither read
                // nor cleared and stays. That is also why the fields do not read back: the page
                // still has robots, and the request has none.
                read = r = TTagRequest{};
                r.AuthorText = "A";
            },
            kTop + "<meta name=robots content=none>\n<META name=\"Author\" content=\"A\">\n" + kEnd,
            false, false},
        // A description too short for Done's line goes, as Done leaves it out.
        HandCase{"ShortDescriptionAsTheComposerHasIt", "utf-8",
                 kTop +
                     "<meta name=description content=\"дълго описание\">\n<meta name=author "
                     "content=A>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) {
                     // Differs from what was read, so the old line is dealt with, but three
                     // characters are too few for a new one. The field then reads back empty and
                     // not as "abc".
                     r.DescriptionText = "abc";
                     r.AuthorText = "B";
                 },
                 kTop + "<META name=\"Author\" content=\"B\">\n" + kEnd, false, false},
        // Broken bytes read as U+FFFD take three bytes of text for one or
        // two of the page's: the places still come out right.
        HandCase{"PlacesAfterBrokenUtf8", "utf-8",
                 kTop +
                     "<meta charset=utf-8><title>\xFF\xE2\x82 x</title>\n<meta name=author "
                     "content=A>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "Б"; },
                 kTop +
                     "<meta charset=utf-8><title>\xFF\xE2\x82 x</title>\n<META name=\"Author\" "
                     "content=\"Б\">\n" +
                     kEnd},
        // Wherever the element stands, it is rewritten there.
        HandCase{
            "InTheBodyRewrittenInPlace", "utf-8",
            kTop + "</head><body><p>x <meta name=author content=A/> y</p>\n</body></html>\n",
            [](TTagRequest&, TTagRequest& r) { r.AuthorText = "B"; },
            kTop +
                "</head><body><p>x <META name=\"Author\" content=\"B\"> y</p>\n</body></html>\n"},
        // Refused: a charset that contradicts the bytes, or one taken away
        // that the page is read by.
        HandCase{"CharsetContradictingTheBytes", "utf-8", kTop + "<meta charset=utf-8>\n" + kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.CharsetIndex = 0; },
                 "кодиране utf-8, а полето charset казва windows-1251", true},
        HandCase{"CharsetTheBytesAreReadByCleared", "windows-1251",
                 kTop + "<meta charset=windows-1251>\n<meta name=author content=Аз>\n" + kEnd,
                 [](TTagRequest&, TTagRequest& r) { r.CharsetIndex = -1; }, "Без реда charset",
                 true},
        HandCase{"CharsetLineBeyondFirst1024Bytes", "windows-1251",
                 "<!DOCTYPE html>\n<!--" + std::string(1100, '-') +
                     "-->\n<html><head><title>Т</title></head></html>",
                 [](TTagRequest&, TTagRequest& r) { r.CharsetIndex = 0; }, "първите 1024 байта",
                 true},
        // Pages in the multi-byte encodings a page made with Корвена may be
        // in: the encoding's own bytes where it has them, else references.
        HandCase{"ShiftJisPageInItsOwnBytes", "shift_jis",
                 kTop +
                     "<meta charset=shift_jis>\n<title>日本語のページ</title>\n"
                     "<meta name=author content=山田>\n<meta name=viewport content=\"width=1\">\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) {
                     // shift_jis has Cyrillic letters and kanji, which keep their own bytes. The
                     // emoji has none there and becomes the decimal reference of U+1F600, 128512.
                     r.AuthorText = "Мария 日本 😀";
                     r.CopyrightText = "© テスト";
                 },
                 kTop +
                     "<meta charset=shift_jis>\n<title>日本語のページ</title>\n"
                     "<META name=\"Author\" content=\"Мария 日本 &#128512;\">\n"
                     "<META name=\"Copyright\" content=\"&#169; テスト\">\n"
                     "<meta name=viewport content=\"width=1\">\n" +
                     kEnd},
        HandCase{"EucKrPageInItsOwnBytes", "euc-kr",
                 kTop +
                     "<meta http-equiv=Content-Type content=\"text/html; charset=euc-kr\">\n"
                     "<title>한국어</title>\n<meta name=author content=김>\n"
                     "  <meta name=copyright content=old>\n" +
                     kEnd,
                 [](TTagRequest&, TTagRequest& r) {
                     r.AuthorText = "이순신 Иван 😀";
                     r.CopyrightText.clear();
                 },
                 kTop +
                     "<meta http-equiv=Content-Type content=\"text/html; charset=euc-kr\">\n"
                     "<title>한국어</title>\n<META name=\"Author\" content=\"이순신 Иван "
                     "&#128512;\">\n" +
                     kEnd},
        // iso-2022-jp: the Japanese around the lines stays in its shifts,
        // the '<' inside its two-byte "ー" (0x21 0x3C) no tag's.
        HandCase{
            "Iso2022JpPageAroundItsShifts", "iso-2022-jp",
            kTop +
                "<meta charset=iso-2022-jp>\n<title>日本語のページ</title>\n<meta "
                "name=author content=山田><meta name=keywords content=\"ページ\">\n" +
                kEnd,
            [](TTagRequest&, TTagRequest& r) {
                // The author and the keywords stand side by side on one line: the first is
                // rewritten, the second removed, and the line itself stays.
                r.AuthorText = "Yamada 😀";
                // The removed element holds both the shift into two-byte text and the one back, so
                // the bytes on either side of it remain in ASCII.
                r.KeywordsText.clear();
            },
            kTop +
                "<meta charset=iso-2022-jp>\n<title>日本語のページ</title>\n<META name=\"Author\" "
                "content=\"Yamada &#128512;\">\n" +
                kEnd},
        // Refused where a line would go between two shifts of iso-2022-jp.
        HandCase{"Iso2022JpLineBetweenShifts", "iso-2022-jp",
                 kTop + "<meta charset=iso-2022-jp>\n</head><body>日本<meta name=author "
                        "content=A>日本</body></html>\n",
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText.clear(); }, "не е в ASCII", true},
        HandCase{"PageStillBeingWritten", "utf-8", kTop + "<meta name=author content=A>\n<meta na",
                 [](TTagRequest&, TTagRequest& r) { r.AuthorText = "B"; }, "недописана", true}),
    [](const auto& info) { return std::string{info.param.name}; });

// A byte-order mark decides the encoding: a misleading charset line may go.
TEST(ByHand, ClearingTheCharsetOfAMarkedPage) {
    const std::string page = "\xEF\xBB\xBF" + kTop +
                             "<meta charset=windows-1251>\n<meta name=author content=А>\n" + kEnd;
    const TPageReading r = ReadPage(page);
    // The field shows what the line says, windows-1251, although the page is read as utf-8 because
    // of its mark.
    ASSERT_EQ(r.Request.CharsetIndex, 0);
    TTagRequest now = r.Request;
    now.CharsetIndex = -1;
    const TPageWriting w = WritePage(page, r.Request, now);
    ASSERT_TRUE(w.Written) << w.Message;
    // The line goes with its line end, and the mark stays in front.
    EXPECT_EQ(w.Bytes, "\xEF\xBB\xBF" + kTop + "<meta name=author content=А>\n" + kEnd);
    // Changes is indexed by the number of the kind, as in KindOf: 0 is the charset.
    EXPECT_EQ(w.Changes[0], TKindChange::Removed);
    EXPECT_NE(w.Message.find("махнат ред charset"), std::string::npos) << w.Message;
}

// The account names each kind by what happened to it.
TEST(ByHand, TheAccountSaysWhatChanged) {
    const std::string page = kTop +
                             "<meta name=author content=A>\n<meta name=author content=A2>\n"
                             "<meta name=copyright content=C>\n" +
                             kEnd;
    const TPageReading r = ReadPage(page);
    TTagRequest now = r.Request;
    // The three changes cover the three outcomes: a value replaced, a value cleared and a value
    // where there was no line.
    now.AuthorText = "B";
    now.CopyrightText.clear();
    now.KeywordsText = "k";
    const TPageWriting w = WritePage(page, r.Request, now);
    ASSERT_TRUE(w.Written);
    EXPECT_EQ(w.Changes[7], TKindChange::Rewritten);
    EXPECT_EQ(w.Changes[6], TKindChange::Removed);
    EXPECT_EQ(w.Changes[1], TKindChange::Added);
    // The description was neither on the page nor asked for.
    EXPECT_EQ(w.Changes[2], TKindChange::Unchanged);
    // The second author line, removed when the first was rewritten, is counted here and not as a
    // removed kind.
    EXPECT_EQ(w.Duplicates, 1u);
    // Besides the changes the message states the encoding and the line ends the page was written
    // with.
    for (const char* piece : {"променен ред Author", "махнат ред Copyright", "добавен ред keywords",
                              "1 повтарящ се ред", "utf-8", "LF"}) {
        EXPECT_NE(w.Message.find(piece), std::string::npos) << piece << " in " << w.Message;
    }
}

}  // namespace

// The multi-byte encodings Корвена never writes a page in are refused
// whole, as the reader refuses them; so is an iso-2022-jp page whose head
// is in JIS-Roman (ESC ( J), where an ASCII line would read otherwise, and
// a shift_jis page where a line taken out would join a broken lead byte to
// the next one ("\x82a" reads as "Ｂ").
TEST(ByHand, PagesInOtherMultiByteEncodingsAreRefused) {
    struct Case {
        const char* encoding;
        // Raw bytes in the encoding itself: these pages do not go through Encoded, which could not
        // make the broken or unsupported ones.
        std::string page;
        // The new author. An empty one clears the field, so that lines are taken out and none is
        // written.
        const char* author;
        const char* why;
    };
    const Case cases[] = {
        {"big5", "<meta charset=big5>\n<meta name=author content=\"\xA4\xA4\">\n", "Мария",
         "кодиране big5"},
        {"gbk", "<meta charset=gbk>\n<meta name=author content=\"\xD6\xD0\">\n", "Мария",
         "кодиране gbk"},
        {"euc-jp", "<meta charset=euc-jp>\n<meta name=author content=\"\xC6\xFC\">\n", "Мария",
         "кодиране euc-jp"},
        {"iso-2022-jp",
         "<meta charset=iso-2022-jp>\x1B(J<html><head>\n<title>t</title>\n</head></html>\n",
         "Мария", "не е в ASCII"},
        {"shift_jis", "<meta charset=shift_jis>\n<p>\x82<meta name=author content=A>a</p>\n", "",
         "не се четат"},
        // Two lines taken out side by side: the lead byte meets the byte after both.
        {"shift_jis",
         "<meta charset=shift_jis>\n<p>\x82<meta name=author content=A><meta name=author "
         "content=B>a</p>\n",
         "", "не се четат"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Only iso-2022-jp is skipped where the platform cannot read it, because its case is about
        // the place of the line. The others are expected to be refused on every platform.
        if (std::string_view{c.encoding} == "iso-2022-jp" && !Reads(c.encoding)) continue;
        const TPageReading reading = ReadPage(c.page);
        TTagRequest now = reading.Request;
        // Differs from what was read in each case, so there is something to write and a refusal
        // cannot be mistaken for nothing to do.
        now.AuthorText = c.author;
        const TPageWriting w = WritePage(c.page, reading.Request, now, "яп.html");
        EXPECT_FALSE(w.Written);
        EXPECT_TRUE(w.Bytes.empty());
        EXPECT_NE(w.Message.find(c.why), std::string::npos) << w.Message;
        // The message must also say plainly that the page was not written, besides giving the
        // reason.
        EXPECT_NE(w.Message.find("Страницата не е записана"), std::string::npos) << w.Message;
    }
}
