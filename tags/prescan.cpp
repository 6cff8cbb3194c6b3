// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/prescan.h"

#include <algorithm>
#include <vector>

#include "tags/text.h"

namespace korvena {

using TMeta = TMetaElement;

namespace {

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

// A declared encoding as the page is then read: a page whose bytes could be
// read as ASCII is no UTF-16 page, and x-user-defined is read as
// windows-1252.
std::string AsRead(std::string name) {
    if (name == "utf-16le" || name == "utf-16be") return "utf-8";
    if (name == "x-user-defined") return "windows-1252";
    return name;
}

// What a META declares as the parser takes it: its charset if that names
// an encoding, else a Content-Type's charset (the http-equiv compared whole,
// blanks and all).
std::string MetaDeclares(const TMeta& meta) {
    if (meta.HasCharset) {
        std::string name = EncodingForLabel(meta.Charset);
        if (!name.empty()) return name;
    }
    if (SameAscii(meta.HttpEquiv, "content-type") && meta.HasContent) {
        if (const auto charset = CharsetInContent(meta.Content)) return EncodingForLabel(*charset);
    }
    return {};
}

// The bytes as a browser scans them before it knows their encoding: tags,
// comments and attributes, names and values ASCII-lowered, nothing decoded.
class TScan {
  public:
    explicit TScan(std::string_view bytes) : Bytes(bytes) {}

    std::string Run() {
        // "<?x" in UTF-16: an XML declaration of a page in UTF-16.
        if (Bytes.starts_with(std::string_view{"<\0?\0x\0", 6})) return "utf-16le";
        if (Bytes.starts_with(std::string_view{"\0<\0?\0x", 6})) return "utf-16be";
        for (; At < Bytes.size(); ++At) {
            if (Bytes[At] != '<') continue;
            if (Ahead("<!--")) {
                // The "--" of the "-->" may be those of the "<!--".
                const std::size_t end = Bytes.find("-->", At + 2);
                if (end == std::string_view::npos) return {};
                At = end + 2;
            } else if (AheadLower("<meta") && At + 5 < Bytes.size() &&
                       (IsBlank(Bytes[At + 5]) || Bytes[At + 5] == '/')) {
                At += 5;
                if (auto found = Meta()) return AsRead(*found);
                if (At >= Bytes.size()) return {};
            } else if (IsLetter(1) || (Ahead("</") && IsLetter(2))) {
                const bool start = IsLetter(1);
                const std::size_t name = At + (start ? 1 : 2);
                while (At < Bytes.size() && !IsBlank(Bytes[At]) && Bytes[At] != '>') ++At;
                const std::string_view tag = Bytes.substr(name, At - name);
                while (Attribute()) {
                }
                if (At >= Bytes.size()) return {};
                if (start && !SkipText(tag.substr(0, tag.find('/')))) return {};
            } else if (Ahead("<!") || Ahead("</") || Ahead("<?")) {
                At = Bytes.find('>', At + 1);
                if (At == std::string_view::npos) return {};
            }
        }
        return {};
    }

  private:
    // After the start tag of an element whose content browsers tokenize as
    // text, `At` goes to the '<' of its end tag (just before, as the scan
    // steps on): a META there is no META to them. False where the text runs
    // to the end. Scripts run, so a <noscript> holds text too.
    bool SkipText(std::string_view tag) {
        static constexpr std::string_view kText[] = {"title",  "textarea", "style",    "xmp",
                                                     "iframe", "noembed",  "noframes", "noscript"};
        if (SameAscii(tag, "plaintext")) return false;
        const bool script = SameAscii(tag, "script");
        if (!script && std::none_of(std::begin(kText), std::end(kText),
                                    [&](std::string_view t) { return SameAscii(tag, t); }))
            return true;
        // A script's "<!--" escapes, and a "<script" inside that escape
        // hides the next "</script" from the end.
        enum { Data, Escaped, DoubleEscaped } state = Data;
        for (std::size_t i = At + 1; i < Bytes.size(); ++i) {
            const std::string_view rest = Bytes.substr(i);
            const auto tagHere = [&](std::string_view open) {
                const std::size_t after = open.size() + tag.size();
                return rest.size() > after && SameAscii(rest.substr(0, open.size()), open) &&
                       SameAscii(rest.substr(open.size(), tag.size()), tag) &&
                       (IsBlank(rest[after]) || rest[after] == '/' || rest[after] == '>');
            };
            if (state != DoubleEscaped && tagHere("</")) {
                At = i - 1;
                return true;
            }
            if (!script) continue;
            if (state == Data && rest.starts_with("<!--")) {
                state = Escaped, i += 1;
            } else if (state != Data && rest.starts_with("-->")) {
                state = Data, i += 2;
            } else if (state == Escaped && tagHere("<")) {
                state = DoubleEscaped;
            } else if (state == DoubleEscaped && tagHere("</")) {
                state = Escaped;
            }
        }
        return false;
    }

    struct TAttribute {
        std::string Name, Value;
    };

    bool Ahead(std::string_view what) const { return Bytes.substr(At).starts_with(what); }
    bool AheadLower(std::string_view what) const {
        return SameAscii(Bytes.substr(At, what.size()), what);
    }
    bool IsLetter(std::size_t offset) const {
        if (At + offset >= Bytes.size()) return false;
        const char c = AsciiLower(Bytes[At + offset]);
        return c >= 'a' && c <= 'z';
    }

    // One META's attributes, the first of each name; what it declares, if
    // the META holds together (a Content-Type's charset counts only with
    // its http-equiv).
    std::optional<std::string> Meta() {
        std::vector<std::string> seen;
        bool gotPragma = false;
        std::optional<bool> needPragma;
        std::optional<std::string> charset;  // "" where the label names none
        while (std::optional<TAttribute> attribute = Attribute()) {
            if (std::find(seen.begin(), seen.end(), attribute->Name) != seen.end()) continue;
            seen.push_back(attribute->Name);
            if (attribute->Name == "http-equiv") {
                if (attribute->Value == "content-type") gotPragma = true;
            } else if (attribute->Name == "content") {
                const auto named = CharsetInContent(attribute->Value);
                std::string name = named ? EncodingForLabel(*named) : std::string{};
                if (!name.empty() && !charset) charset = std::move(name), needPragma = true;
            } else if (attribute->Name == "charset") {
                charset = EncodingForLabel(attribute->Value), needPragma = false;
            }
        }
        if (At >= Bytes.size() || !needPragma) return std::nullopt;
        if (*needPragma && !gotPragma) return std::nullopt;
        if (!charset || charset->empty()) return std::nullopt;
        return charset;
    }

    // The next attribute of a tag, or none at its end (`At` then on the
    // '>', or past the bytes).
    std::optional<TAttribute> Attribute() {
        const auto end = [&] { return At >= Bytes.size(); };
        while (!end() && (IsBlank(Bytes[At]) || Bytes[At] == '/')) ++At;
        if (end() || Bytes[At] == '>') return std::nullopt;
        TAttribute attribute;
        for (;; ++At) {
            if (end()) return std::nullopt;
            const char c = Bytes[At];
            if (c == '=' && !attribute.Name.empty()) break;
            if (IsBlank(c)) {
                while (!end() && IsBlank(Bytes[At])) ++At;
                if (end()) return std::nullopt;
                if (Bytes[At] != '=') return attribute;
                break;
            }
            if (c == '/' || c == '>') return attribute;
            attribute.Name += AsciiLower(c);
        }
        ++At;  // the '='
        while (!end() && IsBlank(Bytes[At])) ++At;
        if (end()) return std::nullopt;
        const char first = Bytes[At];
        if (first == '"' || first == '\'') {
            for (++At; !end(); ++At) {
                if (Bytes[At] == first) {
                    ++At;
                    return attribute;
                }
                attribute.Value += AsciiLower(Bytes[At]);
            }
            return std::nullopt;
        }
        if (first == '>') return attribute;
        for (; !end(); ++At) {
            const char c = Bytes[At];
            if (IsBlank(c) || c == '>') return attribute;
            attribute.Value += AsciiLower(c);
        }
        return std::nullopt;
    }

    std::string_view Bytes;
    std::size_t At = 0;
};

}  // namespace

std::optional<std::string_view> DeclaredCharset(const TMeta& meta) {
    if (meta.HasCharset) return std::string_view{meta.Charset};
    if (SameAscii(Trimmed(meta.HttpEquiv), "content-type") && meta.HasContent) {
        return CharsetInContent(meta.Content);
    }
    return std::nullopt;
}

std::string Prescan(std::string_view bytes) { return TScan(bytes.substr(0, kPrescanBytes)).Run(); }

std::string HeadRedeclares(const GumboNode* document, std::string_view current) {
    // Browsers look on while the page's tags are those a head holds (text
    // between them aside); the first other tag, or an end tag such as
    // </head>, ends the look. A META in a <noscript> is text to them.
    const auto ofHead = [](GumboTag tag) {
        switch (tag) {
            case GUMBO_TAG_SCRIPT:
            case GUMBO_TAG_NOSCRIPT:
            case GUMBO_TAG_STYLE:
            case GUMBO_TAG_LINK:
            case GUMBO_TAG_META:
            case GUMBO_TAG_OBJECT:
            case GUMBO_TAG_TITLE:
            case GUMBO_TAG_BASE:
                return true;
            default:
                return false;
        }
    };
    std::size_t headEnds = std::string_view::npos;
    std::vector<std::pair<std::size_t, const GumboElement*>> metas;
    std::vector<const GumboNode*> stack{document};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        const GumboVector* children = &node->v.document.children;
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& element = node->v.element;
            const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
            const bool head = html && (ofHead(element.tag) || element.tag == GUMBO_TAG_HTML ||
                                       element.tag == GUMBO_TAG_HEAD);
            if (element.original_tag.length > 0) {
                if (!head) headEnds = std::min<std::size_t>(headEnds, element.start_pos.offset);
                if (html && element.tag == GUMBO_TAG_META)
                    metas.emplace_back(element.start_pos.offset, &element);
            }
            if (element.original_end_tag.length > 0 && !(html && ofHead(element.tag)))
                headEnds = std::min<std::size_t>(headEnds, element.end_pos.offset);
            if (html && element.tag == GUMBO_TAG_NOSCRIPT) continue;
            children = &element.children;
        } else if (node->type != GUMBO_NODE_DOCUMENT) {
            continue;
        }
        for (unsigned i = 0; i < children->length; ++i) {
            stack.push_back(static_cast<const GumboNode*>(children->data[i]));
        }
    }
    std::sort(metas.begin(), metas.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first META there that names an encoding settles it, whether it
    // names the one the page was read in or another.
    for (const auto& [at, element] : metas) {
        if (at >= headEnds) break;
        TMeta meta;
        for (unsigned a = 0; a < element->attributes.length; ++a) {
            const auto* attribute = static_cast<const GumboAttribute*>(element->attributes.data[a]);
            const std::string_view name = attribute->name;
            if (name == "http-equiv") meta.HttpEquiv = attribute->value;
            if (name == "content") meta.Content = attribute->value, meta.HasContent = true;
            if (name == "charset") meta.Charset = attribute->value, meta.HasCharset = true;
        }
        const std::string declared = AsRead(MetaDeclares(meta));
        if (declared.empty()) continue;
        return declared == current ? std::string{} : declared;
    }
    return {};
}

}  // namespace korvena
