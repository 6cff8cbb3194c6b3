// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/pages.h"

#include <cstddef>
#include <string>
#include <utility>

#include "tags/reader.h"
#include "tags/text.h"

namespace korvena {

namespace {

// Writes changed fields into a page and proves the result by reading it back, finds what several
// pages have in common, and words the Bulgarian messages about reading and saving them. The work
// goes kind by kind over kKinds, and the Changes and Differ arrays use the same index as that
// table, so its order ties them together. SameKind and CopyKind hide whether a kind is a number or
// a text. The functions keep no state between calls; results travel in the returned values.
constexpr std::size_t Kinds = kKinds.size();

// Testing Number alone is enough to choose the member, because kinds.h asserts that each row sets
// exactly one of Number and Text.
bool SameKind(const TKind& kind, const TTagRequest& a, const TTagRequest& b) {
    return kind.Number != nullptr ? a.*kind.Number == b.*kind.Number : a.*kind.Text == b.*kind.Text;
}

void CopyKind(const TKind& kind, const TTagRequest& from, TTagRequest& to) {
    if (kind.Number != nullptr) {
        to.*kind.Number = from.*kind.Number;
    } else {
        to.*kind.Text = from.*kind.Text;
    }
}

// Whether `back`, read from the new bytes, holds what the write was to put
// in: a changed kind as the composer gives it, every other kind as before.
bool ReadsBack(const TTagRequest& back, const TTagRequest& before, const TTagRequest& now,
               const TPageWriting& w) {
    for (std::size_t k = 0; k < Kinds; ++k) {
        const TKind& kind = kKinds[k];
        // Holds this one kind and defaults elsewhere, so that ComposeTags below answers for this
        // kind alone.
        TTagRequest expected;
        CopyKind(kind, w.Changes[k] == TKindChange::Unchanged ? before : now, expected);
        // A changed value may give no line at all: a description shorter than kDescriptionMinimum,
        // or 0 days. The page then cannot return it, so the default is what must read back.
        if (w.Changes[k] != TKindChange::Unchanged && ComposeTags(expected).empty())
            expected = TTagRequest{};
        if (!SameKind(kind, back, expected)) return false;
    }
    return true;
}

std::string Pages(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " страница" : " страници");
}

// `last` goes before the final part only, and a single part gets no separator: with " и ", three
// parts give "a, b и c" and two give "a и b".
std::string Joined(const std::vector<std::string>& parts, std::string_view last = ", ") {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out.append(i == 0 ? "" : i + 1 == parts.size() ? last : ", ").append(parts[i]);
    return out;
}

}  // namespace

// With `fresh`, the unchanged kinds are held against what `bytes` say now instead of what `read`
// carries.
TCheckedWriting WriteChecked(std::string_view bytes, const TTagRequest& read,
                             const TTagRequest& now, std::string_view name, bool fresh) {
    TCheckedWriting checked{WritePage(bytes, read, now, name), {}};
    // A reference into the result, so replacing `w` below replaces what the caller receives.
    TPageWriting& w = checked.Writing;
    if (!w.Written) return checked;
    const TPageReading back = ReadPage(w.Bytes);
    checked.Back = back.Request;
    // With no edits there is nothing to compare, provided the page still reads; an unreadable one
    // goes on to be refused below.
    if (w.Edits.empty() && back.Read) return checked;
    const TTagRequest before = fresh ? ReadPage(bytes).Request : read;
    if (!back.Read || !ReadsBack(back.Request, before, now, w)) {
        // Drops the new bytes and edits, so a result that failed the check cannot be saved by
        // mistake. Back keeps the rejected reading.
        w = TPageWriting{};
        w.Message = (name.empty() ? std::string{"Страницата"} : Quoted(name)) +
                    ": новото съдържание не се прочита обратно като полетата. "
                    "Страницата не е записана и е както беше.";
    }
    return checked;
}

TCommonFields CommonFields(std::span<const TTagRequest> reads) {
    TCommonFields common;
    // Must come before reads[0] and subspan(1), which both need at least one element.
    if (reads.empty()) return common;
    for (std::size_t k = 0; k < Kinds; ++k) {
        const TKind& kind = kKinds[k];
        bool alike = true;
        // Comparing with the first page is enough, as equality to it makes all of them equal. Days
        // of 7, 7 and 14 set Differ and leave the field at its default. A single page has nothing
        // to compare and is copied whole.
        for (const TTagRequest& read : reads.subspan(1))
            alike = alike && SameKind(kind, reads[0], read);
        if (alike) {
            CopyKind(kind, reads[0], common.Request);
        } else {
            common.Differ[k] = true;
        }
    }
    return common;
}

// All three arguments have the same type, so swapping two would compile without a warning and
// merge the wrong way round.
TTagRequest FieldsForPage(const TTagRequest& shown, const TTagRequest& now,
                          const TTagRequest& read) {
    return MergeFields(shown, now, read);
}

// The note begins with a space because it is meant to follow another sentence.
std::string LinksNotReadNote(int links) {
    if (links <= 0) return {};
    return links == 1
               ? std::string{" Другият пуснат адрес не е файл на този компютър и не беше прочетен."}
               : " Другите " + std::to_string(links) +
                     " пуснати адреса не са файлове на този компютър и не бяха прочетени.";
}

// Whole MiB from 1048576 bytes up, with the shift dropping any remainder; a smaller limit is given
// in bytes.
std::string BeyondLimitWhy(std::string_view name, std::size_t limit) {
    const std::string held = limit >= (1u << 20) ? std::to_string(limit >> 20) + " MiB"
                                                 : std::to_string(limit) + " байта";
    return Quoted(name) + " не е прочетена: с прочетените преди нея страниците биха надхвърлили " +
           held + " заедно.";
}

// `read` counts the pages that were read, and `common` matters only when it is above 1. With
// nothing read and nothing in `notRead` the message is empty.
std::string PagesReadAccount(std::size_t read, const TCommonFields& common,
                             const std::vector<TPageNotRead>& notRead) {
    std::string message;
    if (read > 0) {
        message = (read == 1 ? "Прочетена е " : "Прочетени са ") + Pages(read) + ".";
        std::vector<std::string> differ;
        for (std::size_t k = 0; k < Kinds; ++k)
            if (common.Differ[k]) differ.emplace_back(kKinds[k].Name);
        if (read > 1 && differ.empty()) {
            message += " Полетата показват каквото казват всички.";
        } else if (read > 1) {
            // Chooses singular or plural for the noun, the verb and the pronoun together, so they
            // agree within the sentence.
            const bool one = differ.size() == 1;
            message += std::string{" Страниците се различават в "} +
                       (one ? "полето " : "полетата ") + Joined(differ, " и ") + ": " +
                       (one ? "то показва" : "те показват") +
                       " „‹различни›“ и при запис всяка страница запазва своето, докато не " +
                       (one ? "го" : "ги") + " промените.";
        }
        message += read == 1 ? " Ctrl+S записва промените в нея."
                             : " Ctrl+S записва промените във всяка от тях.";
    }
    if (!notRead.empty()) {
        // The space is added only after earlier text, so a message about failures alone does not
        // start with a blank.
        message += std::string{message.empty() ? "" : " "} +
                   (notRead.size() == 1 ? "Не е прочетена 1 страница:"
                                        : "Не са прочетени " + Pages(notRead.size()) + ":");
        for (const TPageNotRead& page : notRead) message += " " + page.Why;
    }
    return message;
}

std::string PagesSavedAccount(const std::vector<TPageSaved>& pages) {
    // `edited` counts the written pages with at least one changed kind, so it never exceeds
    // `written`, and the subtraction further down cannot wrap.
    std::size_t written = 0, edited = 0;
    std::array<std::size_t, Kinds> changed{};
    // Points into `pages`, which outlives this call; the order of the pages is kept for the list
    // of failures.
    std::vector<const TPageSaved*> failed;
    for (const TPageSaved& page : pages) {
        if (!page.Written) {
            failed.push_back(&page);
            continue;
        }
        ++written;
        bool any = false;
        for (std::size_t k = 0; k < Kinds; ++k) {
            if (page.Changes[k] == TKindChange::Unchanged) continue;
            ++changed[k];
            any = true;
        }
        if (any) ++edited;
    }
    std::string message;
    if (edited > 0) {
        message = (edited == 1 ? "Записана е " : "Записани са ") + Pages(edited) +
                  (failed.empty() ? std::string{} : " от " + std::to_string(pages.size()));
        std::vector<std::string> kinds;
        for (std::size_t k = 0; k < Kinds; ++k) {
            if (changed[k] == 0) continue;
            // The count is shown only when a kind changed in fewer pages than were edited: with 3
            // edited, keywords in all 3 and robots in 1 read "keywords и robots (в 1)".
            kinds.push_back(
                std::string{kKinds[k].Name} +
                (changed[k] == edited ? "" : " (в " + std::to_string(changed[k]) + ")"));
        }
        message += "; променено е " + Joined(kinds, " и ") + ".";
        if (written > edited) {
            message += " " +
                       std::string{written - edited == 1 ? "В 1 страница"
                                                         : "В " + Pages(written - edited)} +
                       " нямаше какво да се промени.";
        }
        message += " Всичко друго в страниците е както беше.";
    } else if (written > 0) {
        // Pages were written but no kind changed. When some failed, the wording narrows to the
        // written ones, so it claims nothing about the rest.
        message = "Нищо за записване: полетата казват същото като " +
                  std::string{written == pages.size() ? "страниците" : "записаните страници"} +
                  ", които остават както бяха.";
    }
    if (!failed.empty()) {
        message += std::string{message.empty() ? "" : " "} +
                   (failed.size() == 1 ? "Не е записана 1 страница:"
                                       : "Не са записани " + Pages(failed.size()) + ":");
        // Each failed page brings its own reason in Message, which is added as it stands.
        for (const TPageSaved* page : failed) message += " " + page->Message;
    }
    return message;
}

}  // namespace korvena
