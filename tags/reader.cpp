// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/reader.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace korvena {

namespace {

struct TSingleByte {
    std::string_view Name;
    std::array<std::uint16_t, 128> Upper;
};
struct TLabel {
    std::string_view Label;
    std::string_view Name;
};

#include "encoding_tables.inc"

// Browsers look for the page's own declaration in this many bytes only.
constexpr std::size_t kPrescanBytes = 1024;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

const TSingleByte* SingleByte(std::string_view name) {
    for (const TSingleByte& table : kSingleByte) {
        if (table.Name == name) return &table;
    }
    return nullptr;
}

std::string FromSingleByte(std::string_view bytes, const TSingleByte& table) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            AppendUtf8(out, table.Upper[byte - 0x80]);
        }
    }
    return out;
}

// UTF-16 with the surrogates paired; a lone one, or an odd last byte,
// becomes U+FFFD as in a browser.
std::string FromUtf16(std::string_view bytes, bool bigEndian, std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
            ++replaced;
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < bytes.size()) {
        AppendUtf8(out, kReplacement);
        ++replaced;
    }
    return out;
}

// Valid UTF-8 is passed on; each broken sequence becomes one U+FFFD, as
// browsers decode it, and is counted.
std::string CleanUtf8(std::string_view bytes, std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t subpart = 1;
        const std::size_t length = Utf8SequenceLength(bytes, pos, &subpart);
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            ++replaced;
            pos += subpart;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// The parser's memory, taken in large blocks and given back all at once:
// most of a parse's time went to malloc and free for its many small nodes.
class TArena {
  public:
    static void* Allocate(void* self, std::size_t size) {
        return static_cast<TArena*>(self)->Take(size);
    }
    static void Free(void*, void*) {}

  private:
    void* Take(std::size_t size) {
        size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (size > kBlock / 4) {
            return Blocks.emplace_back(std::unique_ptr<std::byte[]>(new std::byte[size])).get();
        }
        if (Left < size) {
            Next = Blocks.emplace_back(std::unique_ptr<std::byte[]>(new std::byte[kBlock])).get();
            Left = kBlock;
        }
        void* taken = Next;
        Next += size;
        Left -= size;
        return taken;
    }
    static constexpr std::size_t kBlock = 1u << 20;
    std::vector<std::unique_ptr<std::byte[]>> Blocks;
    std::byte* Next = nullptr;
    std::size_t Left = 0;
};

// One parse; the tree lives as long as this does.
struct TParsed {
    explicit TParsed(std::string_view utf8) {
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;  // the page's own errors are not ours to report
        options.allocator = &TArena::Allocate;
        options.deallocator = &TArena::Free;
        options.userdata = &Arena;
        Output = gumbo_parse_with_options(&options, utf8.data(), utf8.size());
    }
    TParsed(const TParsed&) = delete;
    TParsed& operator=(const TParsed&) = delete;
    TArena Arena;
    GumboOutput* Output;
};

using TMeta = TMetaElement;

// The META elements as document.querySelectorAll('meta') gives them: in
// document order, not inside a template's contents.
std::vector<TMeta> MetaElements(const GumboNode* root) {
    std::vector<TMeta> metas;
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
        const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                                                        : &node->v.element.children;
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboElement& element = node->v.element;
            if (element.tag == GUMBO_TAG_META && element.tag_namespace == GUMBO_NAMESPACE_HTML) {
                TMeta meta;
                for (unsigned i = 0; i < element.attributes.length; ++i) {
                    const auto* attribute =
                        static_cast<const GumboAttribute*>(element.attributes.data[i]);
                    const std::string_view name = attribute->name;
                    const std::string_view value = attribute->value;
                    if (name == "name") meta.Name = value;
                    if (name == "http-equiv") meta.HttpEquiv = value;
                    if (name == "content") meta.Content = value, meta.HasContent = true;
                    if (name == "charset") meta.Charset = value, meta.HasCharset = true;
                }
                metas.push_back(meta);
            }
        }
        for (unsigned i = children->length; i-- > 0;) {
            stack.push_back(static_cast<const GumboNode*>(children->data[i]));
        }
    }
    return metas;
}

// Appended to the text, this comes out of the parser as a comment of its own
// at that place only when the tokenizer had finished every tag there. Where
// the text ends inside a tag, a value or a comment, the parser takes it
// into that instead; after a <plaintext> all is text.
constexpr std::string_view kEndProbe = "<!--korvena-->";

bool EndsBetweenTags(const GumboNode* root, std::size_t probeAt) {
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_COMMENT && node->v.text.start_pos.offset == probeAt)
            return true;
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& element = node->v.element;
            if (element.tag == GUMBO_TAG_PLAINTEXT && element.tag_namespace == GUMBO_NAMESPACE_HTML)
                return true;
            children = &element.children;
        }
        if (children == nullptr) continue;
        for (unsigned i = 0; i < children->length; ++i) {
            stack.push_back(static_cast<const GumboNode*>(children->data[i]));
        }
    }
    return false;
}

// The charset a Content-Type's content names, found as browsers find it.
std::optional<std::string_view> CharsetInContent(std::string_view content) {
    std::size_t at = 0;
    while (true) {
        std::size_t found = std::string_view::npos;
        for (std::size_t i = at; i + 7 <= content.size(); ++i) {
            if (SameAscii(content.substr(i, 7), "charset")) {
                found = i;
                break;
            }
        }
        if (found == std::string_view::npos) return std::nullopt;
        at = found + 7;
        while (at < content.size() && IsBlank(content[at])) ++at;
        if (at >= content.size() || content[at] != '=') continue;
        ++at;
        while (at < content.size() && IsBlank(content[at])) ++at;
        if (at >= content.size()) return std::nullopt;
        const char quote = content[at];
        if (quote == '"' || quote == '\'') {
            const std::size_t end = content.find(quote, at + 1);
            if (end == std::string_view::npos) return std::nullopt;
            return content.substr(at + 1, end - at - 1);
        }
        std::size_t end = at;
        while (end < content.size() && !IsBlank(content[end]) && content[end] != ';') ++end;
        return content.substr(at, end - at);
    }
}

// What a META states about the page's encoding, if anything.
std::optional<std::string_view> DeclaredCharset(const TMeta& meta) {
    if (meta.HasCharset) return std::string_view{meta.Charset};
    if (SameAscii(Trimmed(meta.HttpEquiv), "content-type") && meta.HasContent) {
        return CharsetInContent(meta.Content);
    }
    return std::nullopt;
}

// The page's own declaration in its first bytes. Like browsers, the bytes
// go through an HTML tokenizer (ours is the parser's), so a declaration in a
// comment or a script does not count.
std::string Prescan(std::string_view bytes) {
    std::string ascii{bytes.substr(0, kPrescanBytes)};
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') c = '?';
    }
    const TParsed parsed(ascii);
    for (const TMeta& meta : MetaElements(parsed.Output->document)) {
        const auto declared = DeclaredCharset(meta);
        if (!declared) continue;
        std::string name = EncodingForLabel(*declared);
        if (name.empty()) continue;
        if (name == "utf-16le" || name == "utf-16be") name = "utf-8";
        if (name == "x-user-defined") name = "windows-1252";
        return name;
    }
    return {};
}

std::string Quoted(std::string_view text) { return "„" + std::string{text} + "“"; }

// The eight kinds, in the order the composer writes them.
enum TKind {
    Charset,
    Keywords,
    Description,
    Revisit,
    Robots,
    CacheControl,
    Copyright,
    Author,
    Kinds
};
constexpr std::array<std::string_view, Kinds> kKindNames{
    "charset", "keywords",      "description", "revisit-after",
    "robots",  "Cache-Control", "Copyright",   "Author"};

// The fields of a request in the order of the kinds.
constexpr std::tuple kFields{&TTagRequest::CharsetIndex,    &TTagRequest::KeywordsText,
                             &TTagRequest::DescriptionText, &TTagRequest::RevisitDays,
                             &TTagRequest::RobotsIndex,     &TTagRequest::CacheControlIndex,
                             &TTagRequest::CopyrightText,   &TTagRequest::AuthorText};
static_assert(std::tuple_size_v<decltype(kFields)> == Kinds);

std::optional<TKind> KindOf(const TMeta& meta) {
    if (meta.HasCharset || SameAscii(Trimmed(meta.HttpEquiv), "content-type")) return Charset;
    if (SameAscii(Trimmed(meta.HttpEquiv), "cache-control")) return CacheControl;
    const std::string_view name = Trimmed(meta.Name);
    for (const TKind kind : {Keywords, Description, Revisit, Robots, Copyright, Author}) {
        if (SameAscii(name, kKindNames[kind])) return kind;
    }
    return std::nullopt;
}

// Robots and Cache-Control values are comma-separated directives whose case
// and blanks do not count: "INDEX, follow" is the entry " index,follow".
std::string Directives(std::string_view value) {
    std::string out;
    while (true) {
        const std::size_t comma = value.find(',');
        const std::string_view one = Trimmed(value.substr(0, comma));
        for (const char c : one) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (comma == std::string_view::npos) break;
        out += ',';
        value.remove_prefix(comma + 1);
    }
    return out;
}

int EntryIndex(TChoiceList list, std::string_view value) {
    // A charset label has no commas: the same rule reads it as one
    // directive, blanks trimmed and case folded.
    const std::string wanted = Directives(value);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Directives(EntryValue(list, static_cast<int>(i))) == wanted) return static_cast<int>(i);
    }
    return -1;
}

std::string CrLfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string{n == 1 ? one : many};
}

constexpr int kMaxDays = 60;

TPageReading Refused(std::string message) {
    TPageReading reading;
    reading.Message = std::move(message);
    return reading;
}

std::optional<std::string_view> PictureKind(std::string_view bytes) {
    // A file may end before the place a signature is looked for.
    const auto holds = [&](std::size_t at, std::string_view magic) {
        return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
    };
    if (holds(0, "\x89PNG")) return "PNG";
    if (holds(0, "\xFF\xD8\xFF")) return "JPEG";
    if (holds(0, "GIF8")) return "GIF";
    if (holds(0, "RIFF") && holds(8, "WEBP")) return "WebP";
    if (holds(0, "BM")) return "BMP";
    return std::nullopt;
}

}  // namespace

std::string EncodingForLabel(std::string_view label) {
    const std::string_view wanted = Trimmed(label);
    for (const TLabel& entry : kLabels) {
        if (SameAscii(entry.Label, wanted)) return std::string{entry.Name};
    }
    return {};
}

TPageMetas ReadMetas(std::string_view bytes) {
    TPageMetas page;
    if (bytes.empty()) {
        page.Refusal = "Файлът е празен: в него няма страница.";
        return page;
    }
    if (bytes.size() > kPageLimit) {
        page.Refusal = FileFailureMessage(TFileFailure::TooLarge, {});
        return page;
    }
    if (const auto picture = PictureKind(bytes)) {
        page.Refusal = "Това е картина (" + std::string{*picture} + "), а не HTML страница.";
        return page;
    }

    // A byte-order mark wins, then the page's own declaration, then UTF-8 if
    // the bytes are valid UTF-8, else what browsers fall back to for Bulgarian.
    std::string& encoding = page.Encoding;
    std::string_view body = bytes;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = "utf-8", body.remove_prefix(3);
    } else if (bytes.starts_with("\xFE\xFF")) {
        encoding = "utf-16be", body.remove_prefix(2);
    } else if (bytes.starts_with("\xFF\xFE")) {
        encoding = "utf-16le", body.remove_prefix(2);
    } else {
        encoding = Prescan(bytes);
        if (encoding.empty()) encoding = IsUtf8(bytes) ? "utf-8" : "windows-1251";
    }

    std::string text;
    if (encoding == "utf-8") {
        text = CleanUtf8(body, page.Replaced);
    } else if (encoding == "utf-16le" || encoding == "utf-16be") {
        text = FromUtf16(body, encoding == "utf-16be", page.Replaced);
    } else if (const TSingleByte* table = SingleByte(encoding)) {
        text = FromSingleByte(body, *table);
    } else {
        page.Refusal = "Страницата е в кодиране " + encoding + ", което Корвена не чете.";
        return page;
    }
    if (text.find('\0') != std::string::npos) {
        page.Refusal = "Файлът съдържа нулеви байтове (NUL): не е текстова HTML страница.";
        return page;
    }
    const std::size_t probeAt = text.size();
    text += kEndProbe;
    {
        const TParsed parsed(text);
        page.CutShort = !EndsBetweenTags(parsed.Output->document, probeAt);
        if (!page.CutShort) page.Metas = MetaElements(parsed.Output->document);
    }
    if (page.CutShort) {
        // The probe went into the unfinished tag; without it, the META are
        // those a browser sees.
        text.resize(probeAt);
        const TParsed parsed(text);
        page.Metas = MetaElements(parsed.Output->document);
    }
    return page;
}

TPageReading ReadPage(std::string_view bytes, std::string_view name) {
    const TPageMetas page = ReadMetas(bytes);
    if (!page.Refusal.empty()) return Refused(page.Refusal);
    if (page.CutShort) {
        return Refused((name.empty() ? std::string{"Страницата"} : "Страницата " + Quoted(name)) +
                       " изглежда недописана: свършва насред таг или стойност, както докато още се "
                       "записва. Полетата са непроменени; прочетете я отново след малко.");
    }
    const std::string& encoding = page.Encoding;
    const std::size_t replaced = page.Replaced;
    std::array<const TMeta*, Kinds> first{};
    std::array<std::size_t, Kinds> more{};
    std::size_t others = 0;  // viewport, og:, verification...: no field holds them
    for (const TMeta& meta : page.Metas) {
        if (const auto kind = KindOf(meta); !kind) {
            ++others;
        } else {
            if (first[*kind] == nullptr) {
                first[*kind] = &meta;
            } else {
                ++more[*kind];
            }
        }
    }
    if (std::all_of(first.begin(), first.end(), [](const TMeta* m) { return m == nullptr; })) {
        return Refused(
            "В страницата (" + encoding +
            ") няма META редове от осемте вида, които Корвена пише; полетата са непроменени.");
    }

    TPageReading reading;
    reading.Encoding = encoding;
    TTagRequest& request = reading.Request;
    std::vector<std::string> unfit;
    int taken = 0;
    const auto pick = [&](TKind kind, TChoiceList list, std::string_view value, int& index) {
        index = EntryIndex(list, value);
        if (index < 0) {
            unfit.push_back(
                std::string{kKindNames[kind]} + " " + Quoted(value) +
                " няма в списъка и остава „Изберете“, така че Готово няма да включи ред " +
                std::string{kKindNames[kind]});
        } else {
            ++taken;
        }
    };
    for (int k = 0; k < Kinds; ++k) {
        const TMeta* meta = first[k];
        if (meta == nullptr) continue;
        const auto kind = static_cast<TKind>(k);
        const std::string_view content = meta->Content;
        switch (kind) {
            case Charset: {
                const auto declared = DeclaredCharset(*meta);
                if (!declared) {
                    unfit.push_back("Content-Type " + Quoted(content) + " не назовава кодиране");
                } else {
                    pick(kind, CharsetList, *declared, request.CharsetIndex);
                }
                break;
            }
            case Robots:
                pick(kind, RobotsList, content, request.RobotsIndex);
                break;
            case CacheControl:
                pick(kind, CacheControlList, content, request.CacheControlIndex);
                break;
            case Revisit: {
                const std::string_view value = Trimmed(content);
                long days = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), days);
                const std::string_view rest =
                    Trimmed(value.substr(static_cast<std::size_t>(end - value.data())));
                if (error == std::errc::result_out_of_range) days = kMaxDays + 1;
                if ((error != std::errc{} && error != std::errc::result_out_of_range) ||
                    !(rest.empty() || SameAscii(rest, "days") || SameAscii(rest, "day"))) {
                    unfit.push_back("revisit-after " + Quoted(content) + " не е брой дни");
                } else if (days < 0 || days > kMaxDays) {
                    request.RevisitDays = days < 0 ? 0 : kMaxDays;
                    unfit.push_back("revisit-after " + Quoted(content) + " е сведено до " +
                                    std::to_string(request.RevisitDays) + " дни");
                    ++taken;
                } else {
                    request.RevisitDays = static_cast<int>(days);
                    ++taken;
                }
                break;
            }
            case Keywords:
                request.KeywordsText = content, ++taken;
                break;
            case Description:
                request.DescriptionText = CrLfLines(content), ++taken;
                break;
            case Copyright:
                request.CopyrightText = content, ++taken;
                break;
            case Author:
                request.AuthorText = content, ++taken;
                break;
            case Kinds:
                break;
        }
        if (more[k] > 0) {
            unfit.push_back("още " + Count(more[k], "ред", "реда") + " " +
                            std::string{kKindNames[k]} + " (важи първият)");
        }
    }

    // No value of the eight kinds: the fields keep what the user has.
    reading.Read = taken > 0;
    std::string& message = reading.Message;
    if (!name.empty()) message = Quoted(name) + ": ";
    if (reading.Read) {
        message += "Прочетени са " + std::to_string(taken) + " от осемте стойности (кодиране " +
                   encoding + ").";
    } else {
        reading.Request = {};
        message += "В страницата (" + encoding +
                   ") няма стойност за нито едно от осемте полета, които Корвена пише; полетата са "
                   "непроменени.";
    }
    if (replaced > 0) {
        message += " " +
                   (replaced == 1 ? std::string{"1 повреден знак е заменен"}
                                  : std::to_string(replaced) + " повредени знака са заменени") +
                   " със знака �.";
    }
    if (!unfit.empty()) {
        message += " Не влязоха в полетата: ";
        for (std::size_t i = 0; i < unfit.size(); ++i) {
            message += (i == 0 ? "" : "; ") + unfit[i];
        }
        message += ".";
    }
    if (others > 0) {
        message +=
            others == 1
                ? std::string{" 1 друг META ред на страницата (viewport, og: и подобни) не е"}
                : " " + std::to_string(others) +
                      " други META реда на страницата (viewport, og: и подобни) не са";
        message += " за никое от полетата и Корвена не ги пише.";
    }
    return reading;
}

static std::string NotAFile(std::string_view name, std::string_view what) {
    return (name.empty() ? std::string{"Това"} : Quoted(name)) + std::string{what} +
           "; Корвена чете само обикновени файлове с HTML страници.";
}

TTagRequest MergeFields(const TTagRequest& base, const TTagRequest& mine, const TTagRequest& theirs,
                        std::vector<std::string>* kept) {
    TTagRequest merged = theirs;
    std::size_t kind = 0;
    const auto one = [&](auto field) {
        if (mine.*field != base.*field) {
            merged.*field = mine.*field;
            if (kept != nullptr && mine.*field != theirs.*field)
                kept->emplace_back(kKindNames[kind]);
        }
        ++kind;
    };
    std::apply([&](auto... fields) { (one(fields), ...); }, kFields);
    return merged;
}

std::string KeptTypingNote(const std::vector<std::string>& kept) {
    if (kept.empty()) return {};
    std::string names;
    for (std::size_t i = 0; i < kept.size(); ++i) names += (i == 0 ? "" : ", ") + kept[i];
    return (kept.size() == 1 ? " Полето " + names + " запази"
                             : " Полетата " + names + " запазиха") +
           " написаното от вас, докато страницата се четеше.";
}

std::string OthersNotReadNote(int others) {
    if (others <= 0) return {};
    return (others == 1
                ? std::string{" Другият пуснат файл не беше прочетен"}
                : " Другите " + std::to_string(others) + " пуснати файла не бяха прочетени") +
           ": чете се по една страница.";
}

std::string FileFailureMessage(TFileFailure failure, std::string_view name) {
    const std::string file = name.empty() ? std::string{"Файлът"} : "Файлът " + Quoted(name);
    switch (failure) {
        case TFileFailure::Missing:
            return file + " не съществува.";
        case TFileFailure::Folder:
            return (name.empty() ? std::string{"Това"} : Quoted(name)) +
                   " е папка, а не файл; изберете HTML страница в нея.";
        case TFileFailure::Unreadable:
            return file + " не може да бъде прочетен (няма достъп или грешка при четене).";
        case TFileFailure::Changed:
            return file + " се промени, докато се четеше; опитайте отново.";
        case TFileFailure::TooLarge:
            return file + " е по-голям от " + std::to_string(kPageLimit >> 20) +
                   " MiB, колкото Корвена чете най-много; страница с META редове е много по-малка.";
        case TFileFailure::Pipe:
            return NotAFile(name, " е именуван канал (FIFO), а не файл");
        case TFileFailure::Device:
            return NotAFile(name, " е устройство, а не файл");
        case TFileFailure::Socket:
            return NotAFile(name, " е гнездо (socket), а не файл");
        case TFileFailure::NotAFile:
            return NotAFile(name, " не е обикновен файл");
        case TFileFailure::Failed:
            return "Четенето на " + (name.empty() ? std::string{"файла"} : Quoted(name)) +
                   " прекъсна неочаквано (може би не стигна паметта); полетата са непроменени.";
    }
    return file + " не може да бъде прочетен.";
}

}  // namespace korvena
