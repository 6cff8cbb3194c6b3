// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The encoding a page declares for itself, found as browsers find it.
#pragma once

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
std::string Prescan(std::string_view bytes);

}  // namespace korvena
