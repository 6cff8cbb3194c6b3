// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reading pages for the window and writing its fields back into them, off
// the window's thread: one page, or several opened together. No widget is
// touched here, so the benchmarks run the very same code.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tags/kinds.h"
#include "tags/pages.h"
#include "tags/reader.h"

namespace korvena {

// One page's read: the account, and the file's bytes and time for a write.
struct TFileRead {
    TPageReading Reading;
    plat::PageFile File;
};

// A page the window holds for Ctrl+S: where it is, its bytes and time as
// they were read (or last written), and the fields that read put in.
struct TOpenedPage {
    QString Path;
    plat::PageFile File;
    TTagRequest Read;
};

// Several pages read one after the other: those that read, in the order
// named, and those that did not, with why. Together they hold no more than
// `limit` bytes; the rest are left unread, each saying so.
struct TFilesRead {
    std::vector<TOpenedPage> Pages;
    std::vector<TPageNotRead> NotRead;
};

// What a write hands back: whether the page was written (or had nothing
// to write), whether it changed on disk since it was read, the message,
// and when written, the page as it now is, the fields it states and what
// changed.
struct TFileSaved {
    bool Written = false, Changed = false;
    std::string Message;
    plat::PageFile File;
    TTagRequest Read;
    std::array<TKindChange, kKinds.size()> Changes{};
};

#if KORVENA_READER
TFileRead ReadPageAt(const QString& path);
TFilesRead ReadPagesAt(const QStringList& paths, std::size_t limit = kPageLimit);

// The new bytes, checked by reading them back, then put in the page's
// place. `fresh`: the page was not opened, so it is read first and written
// with nothing counted as read.
TFileSaved SavePageAt(const QString& path, plat::PageFile file, const TTagRequest& read,
                      const TTagRequest& now, bool fresh);

// Each page written with FieldsForPage(shown, now, its read): whole or not
// at all, one after the other; one in the result for each page.
std::vector<TFileSaved> SavePagesAt(const std::vector<TOpenedPage>& pages, const TTagRequest& shown,
                                    const TTagRequest& now);
#endif

}  // namespace korvena
