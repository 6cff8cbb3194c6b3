// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// libFuzzer target for the page writer: a request as the window gives one
// (the texts first, the picks from the input's end) and the rest as a page's
// raw bytes. The page is read, the request written into it, and the new
// bytes read again: a write either refuses with a message or gives a page
// that reads as before, the bytes outside its edits untouched, each changed
// field read back as the request has it and every other as the page had it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/typed_text.h"
#include "tags/reader.h"
#include "tags/writer.h"

namespace {

using fuzzing::AsTyped;
using korvena::TTagRequest;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Each field read back: the request's where it differs from what the
// write was told was read, else what the page itself stated. A
// description Done leaves out (under five characters) is left out too.
template <typename T>
void Field(const T& back, const T& old, const T& read, const T& now) {
    Check(back == (now != read ? now : old));
}

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Which of the eight a META is, in the composer's order, or -1.
int KindOf(const korvena::TMetaElement& m) {
    if (m.HasCharset || Same(Trim(m.HttpEquiv), "content-type")) return 0;
    if (Same(Trim(m.HttpEquiv), "cache-control")) return 5;
    const std::string_view names[] = {"",       "keywords", "description", "revisit-after",
                                      "robots", "",         "copyright",   "author"};
    for (int k = 1; k < 8; ++k) {
        if (k != 5 && Same(Trim(m.Name), names[k])) return k;
    }
    return -1;
}

std::vector<std::string> Others(const std::vector<korvena::TMetaElement>& metas) {
    std::vector<std::string> out;
    for (const auto& m : metas) {
        if (KindOf(m) < 0)
            out.push_back(m.Name + '|' + m.HttpEquiv + '|' + m.Content + '|' + m.Charset);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TTagRequest now;
    now.KeywordsText = AsTyped(in.ConsumeRandomLengthString(200), false);
    now.DescriptionText = AsTyped(in.ConsumeRandomLengthString(400), true);
    now.CopyrightText = AsTyped(in.ConsumeRandomLengthString(200), false);
    now.AuthorText = AsTyped(in.ConsumeRandomLengthString(200), false);
    now.CharsetIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::CharsetList.size()) - 1);
    now.RevisitDays = in.ConsumeIntegralInRange<int>(0, 60);
    now.RobotsIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::RobotsList.size()) - 1);
    now.CacheControlIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::CacheControlList.size()) - 1);
    // Some fields as the read left them, the rest as typed; or, now and
    // then, no read at all (Ctrl+S with no page opened).
    const std::uint8_t keep = in.ConsumeIntegral<std::uint8_t>();
    const std::string page = in.ConsumeRemainingBytesAsString();

    const korvena::TPageReading first = korvena::ReadPage(page);
    const TTagRequest old = first.Read ? first.Request : TTagRequest{};
    TTagRequest read = old;
    if (keep != 0xFF) {
        if (keep & 1) now.CharsetIndex = old.CharsetIndex;
        if (keep & 2) now.KeywordsText = old.KeywordsText;
        if (keep & 4) now.DescriptionText = old.DescriptionText;
        if (keep & 8) now.RevisitDays = old.RevisitDays;
        if (keep & 16) now.RobotsIndex = old.RobotsIndex;
        if (keep & 32) now.CacheControlIndex = old.CacheControlIndex;
        if (keep & 64) now.CopyrightText = old.CopyrightText;
        if (keep & 128) now.AuthorText = old.AuthorText;
    } else {
        read = {};
    }

    const korvena::TPageWriting w = korvena::WritePage(page, read, now);
    Check(!w.Message.empty());
    if (!w.Written) {
        Check(w.Bytes.empty());
        return 0;
    }
    std::string rebuilt;
    std::size_t copied = 0;
    for (const korvena::TPageEdit& edit : w.Edits) {
        Check(edit.Begin >= copied && edit.End >= edit.Begin && edit.End <= page.size());
        rebuilt.append(page, copied, edit.Begin - copied).append(edit.Bytes);
        copied = edit.End;
    }
    rebuilt.append(page, copied);
    Check(rebuilt == w.Bytes);

    const korvena::TPageMetas before = korvena::ReadMetas(page),
                              after = korvena::ReadMetas(w.Bytes);
    Check(after.Refusal.empty() && !after.CutShort && after.Encoding == before.Encoding);
    // Every other META as it was; a kind the write touched stated once.
    Check(Others(after.Metas) == Others(before.Metas));
    for (int k = 0; k < 8; ++k) {
        if (w.Changes[static_cast<std::size_t>(k)] == korvena::TKindChange::Unchanged) continue;
        int count = 0;
        for (const auto& m : after.Metas) count += KindOf(m) == k;
        Check(count <= 1);
    }
    const korvena::TPageReading again = korvena::ReadPage(w.Bytes);
    const TTagRequest back = again.Read ? again.Request : TTagRequest{};
    Field(back.CharsetIndex, old.CharsetIndex, read.CharsetIndex, now.CharsetIndex);
    Field(back.KeywordsText, old.KeywordsText, read.KeywordsText, now.KeywordsText);
    if (now.DescriptionText.empty() || korvena::CountCharacters(now.DescriptionText, 5) >= 5) {
        Field(back.DescriptionText, old.DescriptionText, read.DescriptionText, now.DescriptionText);
    }
    Field(back.RevisitDays, old.RevisitDays, read.RevisitDays, now.RevisitDays);
    Field(back.RobotsIndex, old.RobotsIndex, read.RobotsIndex, now.RobotsIndex);
    Field(back.CacheControlIndex, old.CacheControlIndex, read.CacheControlIndex,
          now.CacheControlIndex);
    Field(back.CopyrightText, old.CopyrightText, read.CopyrightText, now.CopyrightText);
    Field(back.AuthorText, old.AuthorText, read.AuthorText, now.AuthorText);
    return 0;
}
