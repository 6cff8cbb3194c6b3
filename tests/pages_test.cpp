// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Several pages opened at once: the fields show what they state alike, and a
// Ctrl+S writes into each only what the user changed.
#include "tags/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tags/reader.h"

using korvena::CommonFields;
using korvena::FieldsForPage;
using korvena::ReadPage;
using korvena::TCommonFields;
using korvena::TKindChange;
using korvena::TTagRequest;
using korvena::WriteChecked;

namespace {

// Positions in Differ and in Changes, which number the fields alike, so one constant serves both a
// reading and a write. Position 0, written bare below, is the charset. If the fields are
// renumbered, these have to move with them.
constexpr std::size_t Author = 7, Copyright = 6, Keywords = 1;

// Three pages of one site, as three people wrote them: another encoding,
// CR LF, capitals and single quotes, an author each, the same keywords, a
// robots line no entry holds.
const std::vector<std::string> kSite{
    "<!DOCTYPE html>\n<html><head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"keywords\" content=\"чай, билки\">\n<meta name=\"author\" content=\"Иван\">\n"
    "<title>Начало</title></head><body>Чай</body></html>\n",
    "<HTML><HEAD>\r\n<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=windows-1251'>\r\n"
    "<META NAME=keywords CONTENT='\xF7\xE0\xE9, \xE1\xE8\xEB\xEA\xE8'>\r\n"
    "<META NAME=Author CONTENT='\xCC\xE0\xF0\xE8\xFF'>\r\n<META NAME=robots "
    "CONTENT='noindex, nofollow'>\r\n</HEAD><BODY>\xD7\xE0\xE9</BODY></HTML>\r\n",
    "<html><head><meta charset=utf-8><meta name=keywords content=\"чай, билки\">"
    "<meta name=viewport content=\"width=device-width\"></head><body></body></html>",
};

// Keeps the order of kSite, so reads[i] belongs to kSite[i] in the loops below. Whether a page
// could be read isn't checked here: the first test does that, page by page.
std::vector<TTagRequest> SiteReads() {
    std::vector<TTagRequest> reads;
    for (const std::string& page : kSite) reads.push_back(ReadPage(page).Request);
    return reads;
}

TEST(SeveralPages, TheFieldsShowWhatThePagesStateAlike) {
    std::vector<TTagRequest> reads;
    for (const std::string& page : kSite) {
        const auto reading = ReadPage(page);
        ASSERT_TRUE(reading.Read) << reading.Message;
        reads.push_back(reading.Request);
    }
    const TCommonFields common = CommonFields(reads);
    // The second page holds these words as windows-1251 bytes, F7 E0 E9 for чай, so the pages can
    // agree only if they are compared as decoded text.
    EXPECT_EQ(common.Request.KeywordsText, "чай, билки");
    EXPECT_TRUE(common.Differ[Author]);
    EXPECT_EQ(common.Request.AuthorText, "");
    EXPECT_TRUE(common.Differ[0]);  // utf-8, windows-1251 and utf-8
    EXPECT_FALSE(common.Differ[Keywords]);
    EXPECT_FALSE(common.Differ[Copyright]);

    const std::string account = korvena::PagesReadAccount(
        reads.size(), common, {{"d.html", "Файлът „d.html“ не съществува."}});
    EXPECT_NE(account.find("Прочетени са 3 страници"), std::string::npos) << account;
    EXPECT_NE(account.find("charset и Author"), std::string::npos) << account;
    EXPECT_NE(account.find("‹различни›"), std::string::npos) << account;
    EXPECT_NE(account.find("„d.html“ не съществува"), std::string::npos) << account;
}

// A copyright typed and the keywords changed: every page gets both, each
// in its own encoding and line ends; the authors and charsets shown as
// differing stay each page's own, and so does everything else.
TEST(SeveralPages, EachPageGetsOnlyWhatTheUserChanged) {
    const std::vector<TTagRequest> reads = SiteReads();
    const TCommonFields common = CommonFields(reads);
    // Starts as a copy of what the fields showed. FieldsForPage tells a change by comparing the
    // two, so a field left alone must still equal its shown value; the page then keeps its own
    // value from reads[i].
    TTagRequest now = common.Request;
    now.CopyrightText = "© Чайна 2027";
    now.KeywordsText = "чай, билки, мед";

    std::vector<korvena::TPageSaved> saved;
    for (std::size_t i = 0; i < kSite.size(); ++i) {
        const TTagRequest fields = FieldsForPage(common.Request, now, reads[i]);
        const auto checked = WriteChecked(kSite[i], reads[i], fields, "p.html");
        ASSERT_TRUE(checked.Writing.Written) << checked.Writing.Message;
        EXPECT_EQ(checked.Back.AuthorText, reads[i].AuthorText);
        EXPECT_EQ(checked.Back.CharsetIndex, reads[i].CharsetIndex);
        EXPECT_EQ(checked.Back.CopyrightText, now.CopyrightText);
        EXPECT_EQ(checked.Back.KeywordsText, now.KeywordsText);
        const auto& w = checked.Writing;
        // The author was shown empty because it differs. Unchanged here means that the empty text
        // was not written over Иван or Мария.
        EXPECT_EQ(w.Changes[Author], TKindChange::Unchanged);
        EXPECT_EQ(w.Changes[0], TKindChange::Unchanged);
        EXPECT_EQ(w.Changes[Copyright], TKindChange::Added);
        saved.push_back({"p.html", true, w.Changes, w.Message});
        const std::string& out = w.Bytes;
        if (i == 1) {
            // The new tag in windows-1251: A9 for ©, then D7 E0 E9 ED E0 for Чайна, closed by the
            // page's CR LF. The space before 2027 also ends the escape for E0, which would
            // otherwise take in the digits as well.
            EXPECT_NE(out.find("\xA9 \xD7\xE0\xE9\xED\xE0 2027\">\r\n"), std::string::npos) << out;
            EXPECT_NE(out.find("<META NAME=robots CONTENT='noindex, nofollow'>"),
                      std::string::npos);
        }
        if (i == 2) {
            EXPECT_NE(out.find("name=viewport"), std::string::npos) << out;
        }
    }
    // A page that could not be written: it has no changes, and its message gives the reason. It
    // makes the total 4 while the written stay 3.
    saved.push_back({"q.html", false, {}, "„q.html“ е само за четене."});
    const std::string account = korvena::PagesSavedAccount(saved);
    EXPECT_NE(account.find("Записани са 3 страници от 4"), std::string::npos) << account;
    EXPECT_NE(account.find("keywords и Copyright"), std::string::npos) << account;
    EXPECT_NE(account.find("Не е записана 1 страница: „q.html“ е само за четене."),
              std::string::npos)
        << account;
}

// A field shown as differing that the user then fills goes into every page.
TEST(SeveralPages, ADifferingFieldTheUserFillsGoesIntoEveryPage) {
    const std::vector<TTagRequest> reads = SiteReads();
    const TCommonFields common = CommonFields(reads);
    TTagRequest now = common.Request;
    // The shown author is the empty text, so text typed here counts as a change, also for the
    // third page, which has no author yet.
    now.AuthorText = "Мария Иванова";
    for (std::size_t i = 0; i < kSite.size(); ++i) {
        const auto checked =
            WriteChecked(kSite[i], reads[i], FieldsForPage(common.Request, now, reads[i]));
        ASSERT_TRUE(checked.Writing.Written) << checked.Writing.Message;
        EXPECT_EQ(checked.Back.AuthorText, "Мария Иванова");
        EXPECT_EQ(checked.Back.KeywordsText, reads[i].KeywordsText);
    }
}

TEST(SeveralPages, NothingChangedWritesNothing) {
    const std::vector<TTagRequest> reads = SiteReads();
    const TCommonFields common = CommonFields(reads);
    std::vector<korvena::TPageSaved> saved;
    for (std::size_t i = 0; i < kSite.size(); ++i) {
        // The same request serves as shown and as now: the user touched nothing. The author shown
        // empty must not be taken as cleared.
        const auto checked = WriteChecked(kSite[i], reads[i],
                                          FieldsForPage(common.Request, common.Request, reads[i]));
        EXPECT_TRUE(checked.Writing.Edits.empty());
        saved.push_back({"p", true, checked.Writing.Changes, {}});
    }
    // rfind from position 0 can match only at the very start, so this asks that the account begin
    // with these words.
    EXPECT_EQ(korvena::PagesSavedAccount(saved).rfind("Нищо за записване", 0), 0u);
}

}  // namespace
