// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/page_files.h"

#include <QFileInfo>
#include <utility>

#include "tags/text.h"

namespace korvena {

#if KORVENA_READER

namespace {

// The view owns nothing, so the byte array must outlive it and stay unmodified. The length is
// passed along, so a zero byte inside a page does not cut it short.
std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// The file's bytes stay in the result beside the reading, because a later write starts from them.
// When the file can't be read, the reader is not run and only the message is filled in.
TFileRead ReadPageAt(const QString& path) {
    TFileRead read;
    read.File = plat::ReadPageFile(path);
    const std::string name = read.File.Name.toStdString();
    if (read.File.Failure) {
        read.Reading.Message = FileFailureMessage(*read.File.Failure, name);
        return read;
    }
    read.Reading = ReadPage(ViewOf(read.File.Bytes), name);
    return read;
}

TFilesRead ReadPagesAt(const QStringList& paths, std::size_t limit) {
    TFilesRead out;
    std::size_t held = 0;
    QStringList seen;
    for (const QString& path : paths) {
        // A page named twice (or through a link) is read and written once.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // A path that doesn't exist has an empty canonical form, so it is never taken for a
        // duplicate: each such name goes on to the read and gets its own reason.
        if (!canonical.isEmpty() && seen.contains(canonical)) continue;
        seen.append(canonical);
        // The size before the read: a page that would take the pages held
        // past the limit is not read at all.
        const QFileInfo info(path);
        // Reaching the limit exactly is allowed: with a limit of 10 and 6 held, a page of 4 is
        // read and one of 5 is not. The loop goes on after a refusal, so a smaller page further on
        // can still fit.
        if (info.isFile() && held + static_cast<std::size_t>(info.size()) > limit) {
            const std::string name = info.fileName().toStdString();
            out.NotRead.push_back({name, BeyondLimitWhy(name, limit)});
            continue;
        }
        TFileRead read = ReadPageAt(path);
        if (!read.Reading.Read) {
            // Among several, each reason says which page it is about.
            const std::string name = read.File.Name.toStdString();
            std::string why = read.Reading.Message;
            if (why.find(Quoted(name)) == std::string::npos) why = Quoted(name) + ": " + why;
            out.NotRead.push_back({name, why});
            continue;
        }
        // Counted before the push below moves the file away. Only pages that were read add to the
        // sum.
        held += static_cast<std::size_t>(read.File.Bytes.size());
        out.Pages.push_back({path, std::move(read.File), std::move(read.Reading.Request)});
    }
    return out;
}

// `file` is the function's own copy, and the result gets it only on success; after a failure the
// caller must keep the page it already holds.
TFileSaved SavePageAt(const QString& path, plat::PageFile file, const TTagRequest& read,
                      const TTagRequest& now, bool fresh) {
    TFileSaved saved;
    if (fresh) {
        file = plat::ReadPageFile(path);
        if (file.Failure) {
            saved.Message = FileFailureMessage(*file.Failure, file.Name.toStdString());
            return saved;
        }
    }
    const std::string name = file.Name.toStdString();
    const TCheckedWriting checked = WriteChecked(ViewOf(file.Bytes), read, now, name, fresh);
    const TPageWriting& w = checked.Writing;
    saved.Message = w.Message;
    if (!w.Written) return saved;
    // With no edits the disk is left alone and `Changes` keeps its defaults, yet the save still
    // counts as written.
    if (!w.Edits.empty()) {
        const QByteArray bytes(w.Bytes.data(), static_cast<qsizetype>(w.Bytes.size()));
        const plat::WriteOutcome outcome = plat::WritePageFile(path, file, bytes);
        if (outcome != plat::WriteOutcome::Written) {
            saved.Message = plat::WriteFailureMessage(outcome, file.Name).toStdString();
            saved.Changed = outcome == plat::WriteOutcome::Changed;
            return saved;
        }
        saved.Changes = w.Changes;
    }
    // Written, or nothing to write: the page is what `file` now holds.
    saved.Written = true;
    saved.File = std::move(file);
    saved.Read = checked.Back;
    return saved;
}

std::vector<TFileSaved> SavePagesAt(const std::vector<TOpenedPage>& pages, const TTagRequest& shown,
                                    const TTagRequest& now) {
    std::vector<TFileSaved> saved;
    saved.reserve(pages.size());
    for (const TOpenedPage& page : pages) {
        // A failed page doesn't stop the ones after it, and results keep the order of `pages`, so
        // the same index pairs them.
        saved.push_back(SavePageAt(page.Path, page.File, page.Read,
                                   FieldsForPage(shown, now, page.Read), false));
        // One question for all the pages comes after the account.
        if (saved.back().Changed)
            saved.back().Message =
                plat::WriteFailureMessage(plat::WriteOutcome::Changed, page.File.Name, false)
                    .toStdString();
    }
    return saved;
}

#endif

}  // namespace korvena
