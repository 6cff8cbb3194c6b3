// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One parse of a page's text by Gumbo, and what the reader takes from the
// tree.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "tags/reader.h"

namespace korvena {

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

// The META elements as document.querySelectorAll('meta') gives them: in
// document order, not inside a template's contents.
std::vector<TMetaElement> MetaElements(const GumboNode* root);

}  // namespace korvena
