// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Writes the fields back into the page they were read from: only the META
// elements of the fields the user changed are touched, in the page's own
// encoding and line ends; every other byte stays as it was. Plain C++ like
// the reader.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tags/kinds.h"
#include "tags/tags.h"

namespace korvena {

// What a write did to one of the kinds.
enum class TKindChange { Unchanged, Rewritten, Removed, Added };

// Bytes [Begin, End) of the page became Bytes (Begin == End: inserted).
struct TPageEdit {
    std::size_t Begin = 0, End = 0;
    std::string Bytes;
};

struct TPageWriting {
    // False: the page cannot take the fields as they are; Bytes is empty
    // and Message says why.
    bool Written = false;
    std::string Bytes;
    // One for each row of kKinds, in its order.
    std::array<TKindChange, kKinds.size()> Changes{};
    // In the page's order; none when the fields are what the page states.
    std::vector<TPageEdit> Edits;
    // Later elements of a changed kind taken out, so the page states it once.
    std::size_t Duplicates = 0;
    // Characters the page's encoding has no byte for, written as &#N;.
    std::size_t References = 0;
    // One short Bulgarian paragraph: what changed, or why nothing was.
    std::string Message;
};

// `read`: the fields as the read of these bytes filled them; `now`: the
// fields as they are. A field equal in both leaves the page's elements of
// its kind untouched. With `read` empty, a field with a value is written and
// nothing is removed. Each changed element is written whole, as the
// composer writes its line, with '&' as &amp; so that it reads back as typed.
// `name`, the file's name as the user knows it, heads the message.
TPageWriting WritePage(std::string_view bytes, const TTagRequest& read, const TTagRequest& now,
                       std::string_view name = {});

}  // namespace korvena
