// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One parse of a page's text by Gumbo, and what the reader takes from the
// tree.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tags/reader.h"

namespace korvena {

// The parser's memory, taken in large blocks and given back all at once:
// most of a parse's time went to malloc and free for its many small nodes.
// What Gumbo frees of a small piece stays in its block until the end; the
// large pieces (the buffers it grows by doubling: a long text, the children
// of a big element) go back at once, or the halves outgrown would keep a
// page's size several times over.
class TArena {
  public:
    TArena() = default;
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;
    ~TArena() {
        for (void* piece : Large) std::free(piece);
    }
    static void* Allocate(void* self, std::size_t size) {
        return static_cast<TArena*>(self)->Take(size);
    }
    static void Free(void* self, void* piece) {
        if (piece != nullptr) static_cast<TArena*>(self)->Give(piece);
    }

  private:
    void* Take(std::size_t size) {
        // Gumbo's structures hold pointers and integers only; its strings,
        // most of them a few letters, need no more.
        size = (size + kAlign - 1) & ~(kAlign - 1);
        if (size > kBlock / 4) {
            void* piece = std::malloc(size);
            if (piece == nullptr) throw std::bad_alloc();
            Large.insert(piece);
            return piece;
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
    void Give(void* piece) {
        if (const auto large = Large.find(piece); large != Large.end()) {
            std::free(piece);
            Large.erase(large);
        }
    }
    static constexpr std::size_t kAlign = 8;
    static constexpr std::size_t kBlock = 1u << 20;
    std::vector<std::unique_ptr<std::byte[]>> Blocks;
    std::unordered_set<void*> Large;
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
