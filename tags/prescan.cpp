// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/prescan.h"

#include "tags/parse.h"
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

}  // namespace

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

}  // namespace korvena
