// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Writing with the new bytes read back before they go anywhere, and several
// pages opened at once: what the fields show of them, what each page is
// written with, and the accounts. Plain C++ like the reader and the writer.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tags/kinds.h"
#include "tags/reader.h"
#include "tags/tags.h"
#include "tags/writer.h"

namespace korvena {

struct TCheckedWriting {
    // Written false: nothing may be written, and Writing.Message says why.
    TPageWriting Writing;
    // The fields as the new bytes state them: where the next write starts.
    TTagRequest Back;
};

// WritePage, then the new bytes read back: they are good only when each
// changed kind reads back as the composer writes it (nothing where Done
// leaves its line out) and every other kind as the page stated it. `fresh`:
// `read` is no read of these bytes (the page was not opened), so what the
// page stated comes from reading `bytes` too.
TCheckedWriting WriteChecked(std::string_view bytes, const TTagRequest& read,
                             const TTagRequest& now, std::string_view name = {},
                             bool fresh = false);

// What several pages read at once state alike. A kind where they differ
// holds its empty value in Request (no entry, 0 days, no text) and is
// marked in Differ.
struct TCommonFields {
    TTagRequest Request;
    std::array<bool, kKinds.size()> Differ{};
};

TCommonFields CommonFields(std::span<const TTagRequest> reads);

// The fields to write into one of several pages: a kind the user changed
// from what the window showed (`shown`) as it is now; every other kind as
// this page stated it, so that a field shown as differing stays out of the
// write until the user changes it.
TTagRequest FieldsForPage(const TTagRequest& shown, const TTagRequest& now,
                          const TTagRequest& read);

// A page of several that was not read, and why (a whole message, naming it).
struct TPageNotRead {
    std::string Name, Why;
};

// The sentence a read's message ends with when `links` addresses dropped
// with the files were no files of this computer, and so left unread.
std::string LinksNotReadNote(int links);

// Why a page of several was left unread: with the pages read before it,
// it would hold more than the reader's limit (`limit` bytes).
std::string BeyondLimitWhy(std::string_view name, std::size_t limit = kPageLimit);

// The message after several pages were read: how many, which fields differ
// among them, and the pages that were not read.
std::string PagesReadAccount(std::size_t read, const TCommonFields& common,
                             const std::vector<TPageNotRead>& notRead);

// What a Ctrl+S did to one page of several.
struct TPageSaved {
    std::string Name;
    bool Written = false;
    // Written: what changed (none: the page already stated the fields).
    // Not written: Message says why.
    std::array<TKindChange, kKinds.size()> Changes{};
    std::string Message;
};

// The message after a Ctrl+S over several pages: how many were written and
// what changed in them, and each page that was not, with why.
std::string PagesSavedAccount(const std::vector<TPageSaved>& pages);

}  // namespace korvena
