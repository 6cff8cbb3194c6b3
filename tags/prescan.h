// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The encoding a page declares for itself, found as browsers find it: first
// in its raw bytes, before anything is decoded, then once more among the
// META of its head as the parse meets them.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tags/reader.h"

namespace korvena {

// Browsers look for the page's own declaration in this many bytes only.
inline constexpr std::size_t kPrescanBytes = 1024;

// What a META states about the page's encoding, if anything.
std::optional<std::string_view> DeclaredCharset(const TMetaElement& meta);

// The encoding the page's first bytes declare (a WHATWG name), or empty.
// The bytes are read as they are, by a small tokenizer of tags, comments and
// attributes of its own: the text is not known yet.
std::string Prescan(std::string_view bytes);

// The encoding a META of the parsed page's head declares, where it is not
// `current`, the one the page was read in; else empty. A browser that met
// such a META reads the page again in that encoding, once.
std::string HeadRedeclares(const GumboNode* document, std::string_view current);

}  // namespace korvena
