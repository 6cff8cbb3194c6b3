// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/parse.h"

#include <memory>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tags/decode.h"
#include "tags/prescan.h"
#include "tags/text.h"

namespace korvena {

using TMeta = TMetaElement;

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
                meta.Begin = element.start_pos.offset;
                meta.End = meta.Begin + element.original_tag.length;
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

namespace {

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

void FindHead(const GumboOutput* output, TPageMetas& page) {
    const GumboVector& children = output->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* node = static_cast<const GumboNode*>(children.data[i]);
        if (node->type != GUMBO_NODE_ELEMENT || node->v.element.tag != GUMBO_TAG_HEAD) continue;
        page.HeadTagged = node->v.element.original_tag.length > 0;
        page.HeadAt = node->v.element.start_pos.offset + node->v.element.original_tag.length;
        return;
    }
}

// The text of `body` read in page.Encoding, held while its parse lives.
struct TReading {
    std::string Text;  // and the probe, past ProbeAt
    std::size_t ProbeAt = 0;
    std::unique_ptr<TParsed> Parsed;
};

// Reads `body` in page.Encoding and takes its META into page; false, with
// page.Refusal saying why, where the text is none to parse.
bool ParsePage(TPageMetas& page, std::string_view body, TReading& reading) {
    page.Replaced = 0;
    page.Metas.clear();
    std::optional<std::string> decoded = Decode(page.Encoding, body, page.Replaced);
    if (!decoded) {
        page.Refusal = "Страницата е в кодиране " + page.Encoding + ", което Корвена не чете.";
        return false;
    }
    std::string& text = reading.Text = std::move(*decoded);
    if (text.find('\0') != std::string::npos) {
        page.Refusal = "Файлът съдържа нулеви байтове (NUL): не е текстова HTML страница.";
        return false;
    }
    const std::size_t probeAt = reading.ProbeAt = text.size();
    text += kEndProbe;
    reading.Parsed = std::make_unique<TParsed>(text);
    page.CutShort = !EndsBetweenTags(reading.Parsed->Output->document, probeAt);
    if (page.CutShort) {
        // The probe went into the unfinished tag; without it, the META are
        // those a browser sees.
        reading.Parsed.reset();
        text.resize(probeAt);
        reading.Parsed = std::make_unique<TParsed>(text);
    }
    page.Metas = MetaElements(reading.Parsed->Output->document);
    FindHead(reading.Parsed->Output, page);
    return true;
}

// glibc keeps what a read freed for the program's next malloc: the tree of
// a big page, many times its size, held by a program that only waits.
struct TGiveBackOnReturn {
    TGiveBackOnReturn() = default;
    TGiveBackOnReturn(const TGiveBackOnReturn&) = delete;
    TGiveBackOnReturn& operator=(const TGiveBackOnReturn&) = delete;
    ~TGiveBackOnReturn() {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
};

}  // namespace

TPageMetas ReadMetas(std::string_view bytes, std::string* text) {
    // First, so that it runs last: after the text and the tree are freed.
    const TGiveBackOnReturn giveBack;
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
    bool certain = true;
    bool guessed = false;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = "utf-8", body.remove_prefix(3);
    } else if (bytes.starts_with("\xFE\xFF")) {
        encoding = "utf-16be", body.remove_prefix(2);
    } else if (bytes.starts_with("\xFF\xFE")) {
        encoding = "utf-16le", body.remove_prefix(2);
    } else {
        encoding = Prescan(bytes);
        certain = !encoding.empty();
        guessed = encoding.empty() && !IsUtf8(bytes);
        if (encoding.empty()) encoding = guessed ? "windows-1251" : "utf-8";
    }
    TReading reading;
    if (!ParsePage(page, body, reading)) return page;
    // Where neither a mark nor the first bytes tell, a META of the head
    // further on may still name an encoding; browsers then read the page
    // again in that one.
    if (!certain) {
        std::string declared = HeadRedeclares(reading.Parsed->Output->document, encoding);
        if (!declared.empty()) {
            encoding = std::move(declared);
            guessed = false;
            reading = {};
            if (!ParsePage(page, body, reading)) return page;
        }
    }
    // A page declared in an encoding browsers do not know (windows-850) is
    // read in their fallback, which gets its letters wrong: say so instead.
    if (guessed) {
        for (const TMeta& meta : page.Metas) {
            const auto declared = DeclaredCharset(meta);
            if (declared && !Trimmed(*declared).empty() && EncodingForLabel(*declared).empty()) {
                page.Refusal = "Страницата е в кодиране " + std::string{Trimmed(*declared)} +
                               ", което браузърите не познават, затова Корвена не я чете.";
                page.Metas.clear();
                break;
            }
        }
    }
    if (text != nullptr) {
        reading.Parsed.reset();
        *text = std::move(reading.Text);
        text->resize(reading.ProbeAt);
    }
    return page;
}

}  // namespace korvena
