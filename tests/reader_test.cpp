// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/reader.h"
#include "tags/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tags/kinds.h"

using korvena::ComposeTags;
using korvena::ReadPage;
using korvena::TPageReading;
using korvena::TTagRequest;
using korvena::TUnfitWhy;
using namespace std::string_literals;

namespace {

// Splices both arguments in as raw bytes, so the page is in whatever encoding the author's bytes
// are. The head comes first, which puts a declaration in it ahead of the title and the author's
// line. The author stands inside double quotes and must not hold one itself.
std::string AuthorPage(std::string_view head, std::string_view author) {
    return std::string{head} + "<title>t</title><meta name=\"author\" content=\"" + std::string{author} +
           "\"></head><body>x</body></html>";
}

// ---- Decoding: which encoding wins, and the author's name comes out right.

struct DecodeCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of ASCII
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // A std::string rather than a C string, since the UTF-16 pages hold NUL bytes.
    std::string page;
    // The name the reader must report, not the label in the page: a page labelled cp1251 expects
    // windows-1251 here, and one labelled iso-8859-1 expects windows-1252.
    const char* encoding;
    const char* author;
};

// Wine has no code page for iso-2022-jp (Windows has): there the reader says
// it does not read such a page.
bool PlatformLacks(std::string_view encoding) {
#ifdef _WIN32
    std::size_t replaced = 0;
    // Only iso-2022-jp is probed. If any other encoding could not be decoded here, its case would
    // fail rather than be excused as a gap of the platform.
    return encoding == "iso-2022-jp" && !korvena::Decode(encoding, "", replaced);
#else
    (void)encoding;
    // Off Windows no encoding is excused, so every case must be read in full there.
    return false;
#endif
}

// Stands in for the usual checks where PlatformLacks is true: the page must be refused, and the
// message must name the encoding just before the words for "which Korvena does not read". It
// returns void so that a test body can end with a return of this call.
void ExpectNotRead(const TPageReading& r, std::string_view encoding) {
    EXPECT_FALSE(r.Read);
    EXPECT_NE(r.Message.find(std::string{encoding} + ", което Корвена не чете"), std::string::npos) << r.Message;
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReadsTheAuthorAsABrowserWould) {
    const TPageReading r = ReadPage(GetParam().page);
    // Asked before the assertion below, which would otherwise fail on a platform that has no such
    // code page.
    if (PlatformLacks(GetParam().encoding)) return ExpectNotRead(r, GetParam().encoding);
    ASSERT_TRUE(r.Read) << r.Message;
    EXPECT_EQ(r.Encoding, GetParam().encoding);
    EXPECT_EQ(r.Request.AuthorText, GetParam().author);
    // The encoding has to appear in the account given to the user too, not just in the result's
    // field.
    EXPECT_NE(r.Message.find(GetParam().encoding), std::string::npos) << r.Message;
}

// Longer than 1024 bytes by itself, so whatever follows it lies past the first 1024 bytes however
// short the markup before it is.
const std::string kPadding(1100, ' ');

// The expected author shows which encoding won: F4 C5 D3 D4 spell "Тест" in koi8-r but "фЕУФ" in
// windows-1251, the fallback for undeclared bytes that are not valid UTF-8. The UTF-16 pages need
// the s suffix, or their text would end at the first NUL; in them "Т", U+0422, is 22 04 in
// little-endian order and 04 22 in big-endian. Literals split in two, as in "\x82" "B", keep a hex
// escape from swallowing the letter or digit after it.
INSTANTIATE_TEST_SUITE_P(
    Pages, Decoding,
    testing::Values(
        DecodeCase{"Windows1251Declared", AuthorPage("<meta charset=windows-1251>", "\xD2\xE5\xF1\xF2\x20\xB4\xBF"),
                   "windows-1251", "Тест ґї"},
        DecodeCase{"LabelCp1251", AuthorPage("<meta charset=' CP1251 '>", "\xD2\xE5\xF1\xF2"), "windows-1251",
                   "Тест"},
        DecodeCase{"Koi8rInContentType",
                   AuthorPage("<meta http-equiv=content-type content='text/html; charset=\"koi8-r\"'>",
                              "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        DecodeCase{"Koi8u", AuthorPage("<meta charset=koi8-u>", "\xF4\xC5\xD3\xD4\x20\xAD\xA7"), "koi8-u",
                   "Тест ґї"},
        DecodeCase{"Iso88595", AuthorPage("<meta charset=iso-8859-5>", "\xC2\xD5\xE1\xE2"), "iso-8859-5",
                   "Тест"},
        DecodeCase{"Ibm866", AuthorPage("<meta charset=cp866>", "\x92\xA5\xE1\xE2"), "ibm866", "Тест"},
        DecodeCase{"MacCyrillic", AuthorPage("<meta charset=x-mac-cyrillic>", "\x92\xE5\xF1\xF2\x20\xB6\xBB"),
                   "x-mac-cyrillic", "Тест ґї"},
        DecodeCase{"Windows1250", AuthorPage("<meta charset=windows-1250>", "\xA3\xF3\x64\x9F\x20\xC8\x65\x9A"),
                   "windows-1250", "Łódź Češ"},
        DecodeCase{"Iso88592", AuthorPage("<meta charset=iso-8859-2>", "\xA3\xF3\x64\xBC"), "iso-8859-2",
                   "Łódź"},
        DecodeCase{"Latin1IsWindows1252", AuthorPage("<meta charset=iso-8859-1>", "Caf\xE9\x20\x80"),
                   "windows-1252", "Café €"},
        DecodeCase{"BomBeatsDeclaration",
                   "\xEF\xBB\xBF" + AuthorPage("<meta charset=windows-1251>", "Тест"), "utf-8", "Тест"},
        DecodeCase{"Utf16LittleEndian",
                   "\xFF\xFE<\0m\0e\0t\0a\0 \0n\0a\0m\0e\0=\0a\0u\0t\0h\0o\0r\0 \0c\0o\0n\0t\0e\0n\0t\0=\0\x22\x04\x35\x04>\0"s,
                   "utf-16le", "Те"},
        DecodeCase{"Utf16BigEndian",
                   "\xFE\xFF\0<\0m\0e\0t\0a\0 \0n\0a\0m\0e\0=\0a\0u\0t\0h\0o\0r\0 \0c\0o\0n\0t\0e\0n\0t\0=\x04\x22\x04\x35\0>"s,
                   "utf-16be", "Те"},
        DecodeCase{"DeclaredUtf16IsUtf8", AuthorPage("<meta charset=utf-16>", "Тест"), "utf-8", "Тест"},
        DecodeCase{"UndeclaredValidUtf8", AuthorPage("", "Тест"), "utf-8", "Тест"},
        DecodeCase{"UndeclaredOtherBytesAreWindows1251", AuthorPage("", "\xD2\xE5\xF1\xF2"), "windows-1251",
                   "Тест"},
        // Browsers take the declaration from the tags as they come, not
        // from the tree the parser builds of them; in the head they look on
        // past the first 1024 bytes, and then read the page again.
        DecodeCase{"DeclarationInHeadPastFirst1024Bytes",
                   AuthorPage("<!--" + kPadding + "--><meta charset=koi8-r>", "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        DecodeCase{"DeclarationInBodyPastFirst1024Bytes",
                   "<p>" + kPadding +
                       "</p><meta charset=koi8-r><meta name=author content=\xF4\xC5\xD3\xD4>",
                   "windows-1251", "фЕУФ"},
        DecodeCase{"DeclarationInTemplate",
                   AuthorPage("<template><meta charset=koi8-r></template>", "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        DecodeCase{"DeclarationAfterSelect",
                   AuthorPage("<select><meta charset=koi8-r></select>", "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        DecodeCase{"DeclarationInBodyThatFramesetReplaces",
                   "<meta name=author content=\xF4\xC5\xD3\xD4><div><meta charset=koi8-r></div>"
                   "<frameset></frameset>",
                   "koi8-r", "Тест"},
        DecodeCase{
            "ContentTypeWithBlankIsNoDeclaration",
            AuthorPage("<meta http-equiv='Content-Type ' content='text/html; charset=koi8-r'>",
                       "\xF4\xC5\xD3\xD4"),
            "windows-1251", "фЕУФ"},
        DecodeCase{"DeclarationInScriptTextIgnored",
                   AuthorPage("<script>s = '<meta charset=koi8-r>'</script>", "\xF4\xC5\xD3\xD4"),
                   "windows-1251", "фЕУФ"},
        DecodeCase{"FirstBytesSettleIt",
                   AuthorPage("<template><meta charset=koi8-r></template><!--" + kPadding +
                                  "--><meta charset=windows-1251>",
                              "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        DecodeCase{"DeclarationInCommentIgnored", AuthorPage("<!-- <meta charset=koi8-r> -->", "Тест"), "utf-8",
                   "Тест"},
        DecodeCase{"UnknownLabelSkipped", AuthorPage("<meta charset=windows-850><meta charset=koi8-r>",
                                                     "\xF4\xC5\xD3\xD4"),
                   "koi8-r", "Тест"},
        // The WHATWG's koi8-u has the Belarusian short u where KOI8-U has box lines.
        DecodeCase{"Koi8uShortU", AuthorPage("<meta charset=koi8-u>", "\xAE\xBE"), "koi8-u", "ўЎ"},
        // Browsers read shift_jis as Microsoft's code page: the backslash and
        // tilde stay ASCII, and a trail byte may be one ("表" ends in 0x5C).
        DecodeCase{"ShiftJis", AuthorPage("<meta charset=shift_jis>", "\x95\x5C\x8E\xA6 a\\b~ \x84I\x84r"),
                   "shift_jis", "表示 a\\b~ Ив"},
        DecodeCase{"ShiftJisLabel", AuthorPage("<meta charset=x-sjis>", "\x93\xFA\x96{"), "shift_jis", "日本"},
        DecodeCase{"Iso2022Jp",
                   AuthorPage("<meta charset=iso-2022-jp>", "\x1B$BF|K\x5C" "8l\x1B(B a\\b~ \x1B$B'*'S\x1B(B"),
                   "iso-2022-jp", "日本語 a\\b~ Ив"},
        DecodeCase{"EucKr", AuthorPage("<meta charset=euc-kr>", "\xC7\xD1\xB1\xB9\xBE\xEE \xAC\xAA\xAC\xD3"),
                   "euc-kr", "한국어 Ив"},
        DecodeCase{"BrokenUtf8Replaced", AuthorPage("<meta charset=utf-8>", "A\xE2\x82" "B\xFF"), "utf-8",
                   "A\xEF\xBF\xBD" "B\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string{info.param.name}; });

// A plain TEST can share the name of the parameterized fixture, because the cases above are
// registered under the prefixed suite name Pages/Decoding.
TEST(Decoding, SaysHowManyCharactersWereBroken) {
    // The first row counts two: E2 82 is the start of a three-byte sequence broken off by "B" and
    // gives one U+FFFD for both bytes, and FF gives another. The rows with one broken character
    // also pin the singular wording, which differs from the plural in Bulgarian.
    struct {
        std::string page;
        const char* author;
        // The count and its noun as they must stand somewhere in the message; the rest of the
        // wording is left open here.
        const char* said;
    } const cases[] = {
        {AuthorPage("<meta charset=utf-8>", "A\xE2\x82" "B\xFF"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD",
         "2 повредени знака"},
        // A byte the WHATWG's index leaves unmapped.
        {AuthorPage("<meta charset=iso-8859-8>", "A\xA1"), "A\xEF\xBF\xBD", "1 повреден знак"},
        // A lead byte with no trail byte after it.
        {AuthorPage("<meta charset=shift_jis>", "\x93\xFA\x96"), "日\xEF\xBF\xBD", "1 повреден знак"},
    };
    for (const auto& c : cases) {
        // No file name is passed, so the message is checked without one.
        const TPageReading r = ReadPage(c.page);
        ASSERT_TRUE(r.Read) << r.Message;
        EXPECT_EQ(r.Request.AuthorText, c.author);
        EXPECT_NE(r.Message.find(c.said), std::string::npos) << r.Message;
    }
}

// A pair glibc's CP949 leaves unmapped and steps over before it says so
// (browsers map it, Wine's 949 reads it otherwise): what comes after it is
// read whole, in the middle of a page or at its very end.
TEST(Decoding, ReadsOnAfterAnUnmappedEucKrPair) {
    // A2 E8 is the pair in question and C7 D1 is "한". A decoder that lost its place after the pair
    // would swallow the blank or split the syllable.
    const TPageReading r = ReadPage(AuthorPage("<meta charset=euc-kr>", "\xA2\xE8 \xC7\xD1"));
    ASSERT_TRUE(r.Read) << r.Message;
    // Only the end is compared, since what the pair itself becomes depends on the platform's
    // decoder.
    EXPECT_TRUE(r.Request.AuthorText.ends_with(" 한")) << r.Request.AuthorText;
    // Here the pair is the last thing in the page, after the author's line, so the decoder has no
    // byte left to go on with. Only success is asked for, as the author's value does not touch the
    // pair.
    EXPECT_TRUE(ReadPage("<meta charset=euc-kr><meta name=author content=x>\xA2\xE8").Read);
}

// ---- Parsing: what a browser's parser gives, and only that.

TEST(Parsing, FollowsTheHtmlParserNotTheText) {
    // Each line probes one rule of HTML parsing: a comment and a script's text hold no elements,
    // names match in any case, character references in a value are resolved, a template's contents
    // are not part of the page, a META in the body counts, and after plaintext everything is text.
    const std::string page =
        "<!DOCTYPE html><HTML><HEAD><!-- <meta name=author content=comment> -->"
        "<script>document.write('<meta name=author content=script>')</script>"
        "<META NAME=Keywords CONTENT='a &amp; b, &quot;q&quot;, &#8222;x&#8220;, &copy;'>"
        "<template><meta name=robots content=none></template>"
        "</HEAD><body><p><meta name=AUTHOR content=\"in body\"><plaintext><meta name=copyright content=no>";
    const TPageReading r = ReadPage(page);
    ASSERT_TRUE(r.Read) << r.Message;
    EXPECT_EQ(r.Request.KeywordsText, "a & b, \"q\", „x“, ©");
    EXPECT_EQ(r.Request.AuthorText, "in body");
    // -1 means nothing picked: the robots line sits inside the template and must not reach the
    // field.
    EXPECT_EQ(r.Request.RobotsIndex, -1);
    EXPECT_EQ(r.Request.CopyrightText, "");
}

// A number past the last character is U+FFFD to a browser; an older Gumbo
// gave a byte that is no UTF-8 at all.
TEST(Parsing, ACharacterReferencePastUnicodeIsTheReplacementCharacter) {
    // The number has twelve digits, so it passes both the last code point, 0x10FFFF, and what 32
    // bits can hold; a parser that let it wrap around could come out with some valid character.
    const TPageReading r = ReadPage(AuthorPage("<meta charset=utf-8>", "a&#999999999999;b"));
    ASSERT_TRUE(r.Read) << r.Message;
    EXPECT_EQ(r.Request.AuthorText, "a\uFFFDb");
}

// ---- Into the fields: every value, and each thing that does not fit named.

// What did not fit, as a case writes it: the kind by its name.
struct Unfit {
    // The name as kKinds spells it, so that rows need no index and do not change when the kinds
    // are reordered.
    std::string kind;
    TUnfitWhy why;
    // The value as the page gave it, blanks and case included; it stays empty for MoreLines, where
    // only the count matters.
    std::string value;
    // What it counts depends on why: for HeldTo the number of days the value was brought to, for
    // MoreLines the lines after the first. Other reasons leave it 0, so their rows omit it.
    int count = 0;
    // Compares all four members, which EXPECT_EQ on the two vectors relies on.
    bool operator==(const Unfit&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints it for each element when the
    // vectors differ.
    friend void PrintTo(const Unfit& u, std::ostream* os) {
        *os << u.kind << " " << static_cast<int>(u.why) << " \"" << u.value << "\" " << u.count;
    }
};

// One head and everything TakeValues must make of it: the filled request, how many values were
// taken, what did not fit, and how many META lines were of no known kind.
struct FieldsCase {
    const char* name;
    std::string head;
    TTagRequest expected;
    // A number held to the limits still counts as taken; a value missing from its list, or one
    // that is no number, does not.
    int taken;
    std::vector<Unfit> unfit;
    // Defaults to 0, so only the case about foreign lines states it.
    std::size_t others = 0;
};

class Fields : public testing::TestWithParam<FieldsCase> {};

// Runs the two steps below ReadPage directly, ReadMetas and then TakeValues, so that the
// structured list of misfits can be compared without going through the message's wording.
TEST_P(Fields, FillEveryFieldAndNameWhatDidNotFit) {
    const korvena::TPageMetas page =
        korvena::ReadMetas("<html><head>" + GetParam().head + "</head></html>");
    const korvena::TPageValues values = korvena::TakeValues(page.Metas);
    // Requests are compared by the lines they compose, which is what the user ends up with.
    EXPECT_EQ(ComposeTags(values.Request), ComposeTags(GetParam().expected));
    // The days are compared as a number as well, so that a wrong count shows whatever the composer
    // makes of it.
    EXPECT_EQ(values.Request.RevisitDays, GetParam().expected.RevisitDays);
    EXPECT_EQ(values.Taken, GetParam().taken);
    std::vector<Unfit> unfit;
    for (const korvena::TUnfit& u : values.Unfit) {
        // Kind is an index into kKinds; it is turned into the name so that it can be compared with
        // the rows and read in a failure.
        unfit.push_back({std::string{korvena::kKinds[u.Kind].Name}, u.Why, u.Value, u.Count});
    }
    // Order counts. Misfits come in the order of the kinds, not of the page: in
    // FirstOfEachKindWins the author's lines stand first in the page, yet charset is reported
    // before Author.
    EXPECT_EQ(unfit, GetParam().unfit);
    EXPECT_EQ(values.Others, GetParam().others);
}

// In AllEight the description's lone LF must become CR LF, and " INDEX,follow " must match entry 2
// despite its blanks and case. Days are held to 0 through 60, so 90 gives 60 and -3 gives 0, each
// reported with the original text. OtherMetaLinesCounted expects four because Cache-Control given
// as a name rather than as http-equiv is not the kind Korvena knows. Three author lines leave the
// first one in the field and a count of 2, and a content-type line counts as a second charset
// line.
INSTANTIATE_TEST_SUITE_P(
    Pages, Fields,
    testing::Values(
        FieldsCase{
            "AllEight",
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
            "<meta name=keywords content=k><meta name=description content='line one\nline two'>"
            "<meta name=revisit-after content='7 days'><meta name=robots content=' INDEX,follow '>"
            "<meta http-equiv=cache-control content=no-store><meta name=copyright content=C>"
            "<meta name=author content=A>",
            {0, "k", "line one\r\nline two", 7, 2, 3, "C", "A"},
            8,
            {}},
        FieldsCase{"ValuesWithNoEntryStayUnpicked",
                   "<meta charset=utf-8><meta name=robots content='noindex, nofollow'>"
                   "<meta http-equiv=Cache-Control content=max-age=60><meta name=author content=A>",
                   {-1, "", "", 0, -1, -1, "", "A"},
                   1,
                   {{"charset", TUnfitWhy::NotInList, "utf-8"},
                    {"robots", TUnfitWhy::NotInList, "noindex, nofollow"},
                    {"Cache-Control", TUnfitWhy::NotInList, "max-age=60"}}},
        FieldsCase{
            "OtherMetaLinesCounted",
            "<meta name=viewport content=width=device-width><meta property=og:title content=T>"
            "<meta name=google-site-verification content=x><meta name=author content=A>"
            "<meta name=Cache-Control content=no-store>",
            {-1, "", "", 0, -1, -1, "", "A"},
            1,
            {},
            4},
        FieldsCase{"DirectivesMatchWhateverTheirCaseAndBlanks",
                   "<meta name=robots content='INDEX , Follow'><meta http-equiv=cache-control "
                   "content=' NO-CACHE'>",
                   {-1, "", "", 0, 2, 2, "", ""},
                   2,
                   {}},
        FieldsCase{"DaysHeldToSixty",
                   "<meta name=revisit-after content='90 days'>",
                   {-1, "", "", 60, -1, -1, "", ""},
                   1,
                   {{"revisit-after", TUnfitWhy::HeldTo, "90 days", 60}}},
        FieldsCase{"NegativeDaysHeldToNone",
                   "<meta name=revisit-after content=-3>",
                   {-1, "", "", 0, -1, -1, "", ""},
                   1,
                   {{"revisit-after", TUnfitWhy::HeldTo, "-3", 0}}},
        FieldsCase{"DaysNotANumber",
                   "<meta name=revisit-after content='weekly'><meta name=author content=A>",
                   {-1, "", "", 0, -1, -1, "", "A"},
                   1,
                   {{"revisit-after", TUnfitWhy::NotANumber, "weekly"}}},
        FieldsCase{"ContentTypeWithNoCharset",
                   "<meta http-equiv=content-type content=text/html><meta name=author content=A>",
                   {-1, "", "", 0, -1, -1, "", "A"},
                   1,
                   {{"charset", TUnfitWhy::NoEncoding, "text/html"}}},
        FieldsCase{
            "FirstOfEachKindWins",
            "<meta name=author content=first><meta name=Author content=second><meta name=AUTHOR "
            "content=third>"
            "<meta charset=iso-8859-2><meta http-equiv=content-type content='text/html; "
            "charset=windows-1250'>",
            {2, "", "", 0, -1, -1, "", "first"},
            2,
            {{"charset", TUnfitWhy::MoreLines, "", 1}, {"Author", TUnfitWhy::MoreLines, "", 2}}}),
    [](const auto& info) { return std::string{info.param.name}; });

// ---- The account: what the user is told of a read, word for word.

TEST(Account, SaysWhatWasReadAndEachThingThatDidNotFit) {
    // Two values are taken here: the days, held from 90 to 60, and the first author, whose FF byte
    // becomes the one replaced character. The charset and robots values have no entry in their
    // lists, the second author is surplus, and viewport is the single foreign line.
    const TPageReading r = ReadPage(
        "<html><head><meta charset=utf-8><meta name=robots content='noindex, nofollow'>"
        "<meta name=revisit-after content='90 days'><meta name=author content=A\xFF><meta "
        "name=author content=B>"
        "<meta name=viewport content=x></head></html>",
        "стара.html");
    ASSERT_TRUE(r.Read) << r.Message;
    // The whole text is compared, so any change to the wording, punctuation or order of the
    // message has to be made here too. The singular forms for one character, one more line and one
    // other line are covered by this page.
    EXPECT_EQ(
        r.Message,
        "„стара.html“: Прочетени са 2 от осемте стойности (кодиране utf-8). 1 повреден знак е "
        "заменен "
        "със знака �. Не влязоха в полетата: charset „utf-8“ няма в списъка и остава „Изберете“, "
        "така че Готово няма да включи ред charset; revisit-after „90 days“ е сведено до 60 дни; "
        "robots „noindex, nofollow“ няма в списъка и остава „Изберете“, така че Готово няма да "
        "включи ред robots; още 1 ред Author (важи първият). 1 друг META ред на страницата "
        "(viewport, og: и подобни) не е за никое от полетата и Корвена не ги пише.");
    // The counterpart with nothing usable: no file name, no encoding named, days that are no
    // number, and two foreign lines for the plural form. The encoding is given as utf-8 because
    // the undeclared bytes are valid UTF-8.
    const TPageReading none = ReadPage(
        "<meta http-equiv=content-type content=text/html><meta name=revisit-after content=weekly>"
        "<meta name=a content=b><meta name=c content=d>");
    EXPECT_FALSE(none.Read);
    EXPECT_EQ(
        none.Message,
        "В страницата (utf-8) няма стойност за нито едно от осемте полета, които Корвена "
        "пише; полетата са непроменени. Не влязоха в полетата: Content-Type „text/html“ не "
        "назовава кодиране; revisit-after „weekly“ не е брой дни. 2 други META реда на страницата "
        "(viewport, og: и подобни) не са за никое от полетата и Корвена не ги пише.");
}

// ---- Refusals: a clear word, and nothing read.

struct RefusalCase {
    const char* name;
    // Raw file contents; a std::string keeps the NUL bytes that several rows depend on, provided
    // the literal has the s suffix.
    std::string bytes;
    // A piece of the message that singles out this refusal, so that a page refused for another
    // reason does not pass.
    const char* said;
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, ReadNothingAndSayWhy) {
    const TPageReading r = ReadPage(GetParam().bytes);
    // Not an assertion that stops: when a page is wrongly read, the message check below still runs
    // and prints what was said.
    EXPECT_FALSE(r.Read);
    EXPECT_NE(r.Message.find(GetParam().said), std::string::npos) << r.Message;
}

// NulBytes has a perfectly good author line, yet the NULs after it are enough to refuse the page;
// the UTF-16 pages of the Decoding suite hold NULs too and are read, as their byte-order mark
// explains them. ShortRiff is 6 bytes long while WebP's signature starts at offset 8, so the check
// must look at the length first and the row ends as a NUL refusal. OverTheLimit is a single byte
// past kPageLimit, which makes the limit itself the largest size not refused by this rule.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Refusals,
    testing::Values(
        RefusalCase{"Empty", "", "празен"},
        RefusalCase{"Picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "картина (PNG)"},
        // Shorter than the place WebP's signature is looked for.
        RefusalCase{"ShortRiff", "RIFF\0\0"s, "NUL"},
        RefusalCase{"Webp", "RIFF\x24\0\0\0WEBPVP8 "s, "картина (WebP)"},
        RefusalCase{"NulBytes", "<meta name=author content=a>\0\0"s, "NUL"},
        RefusalCase{"NoMetaOfOurs", "<html><meta name=viewport content=x><p>hi", "няма META"},
        // Kinds of ours whose values no field can hold.
        RefusalCase{
            "OnlyCharsetViewportAndOg",
            "<html><head><meta charset=utf-8><meta name=viewport content=width=device-width>"
            "<meta property=og:title content=t></head></html>",
            "няма стойност за нито едно от осемте полета"},
        RefusalCase{"OnlyRobotsNoarchive", "<meta name=robots content=noarchive>",
                    "robots „noarchive“ няма в списъка"},
        RefusalCase{"EncodingNotRead", AuthorPage("<meta charset=big5>", "x"), "big5, което Корвена не чете"},
        // Browsers ignore a label they do not know and guess; the guess
        // would get the letters wrong.
        RefusalCase{"EncodingBrowsersDoNotKnow", AuthorPage("<meta charset=windows-850>", "Jos\x82"),
                    "windows-850, което браузърите не познават"},
        RefusalCase{"OverTheLimit", std::string(korvena::kPageLimit + 1, ' '),
                    "128 MiB: за толкова голяма страница паметта при четенето може да не стигне"}),
    [](const auto& info) { return std::string{info.param.name}; });

// A page made big by one inline picture, its META in the first bytes, as a
// page saved with its pictures is.
TEST(Limits, APageBigWithAnInlinePictureIsRead) {
    // AuthorPage closes the body and the html element, so the picture comes after the closing
    // tags; a browser's parser still puts it into the body.
    std::string page = AuthorPage("<html><head><meta charset=utf-8>", "Иван");
    page += "<img src=\"data:image/png;base64,";
    // 17 << 20 is 17,825,792 bytes, or 17 MiB in one attribute value, well below the 128 MiB at
    // which a page is refused for its size.
    page.append(17u << 20, 'A');
    // Closes the value and the tag. Without it the page would end inside an attribute and be
    // refused as cut short, whatever its size.
    page += "\">";
    const TPageReading r = ReadPage(page);
    ASSERT_TRUE(r.Read) << r.Message;
    EXPECT_EQ(r.Request.AuthorText, "Иван");
}

// ---- Cut short: a page still being written is not read, a whole one is.

struct EndCase {
    const char* name;
    std::string page;
    // True where the bytes end inside a tag or a comment. Elements left open do not count as a
    // cut.
    bool cut;
};

class Ends : public testing::TestWithParam<EndCase> {};

// Checks both directions: a cut page is refused with the word for "unfinished", and a whole one is
// read without that word appearing.
TEST_P(Ends, APageCutInsideATagReadsNothing) {
    const TPageReading r = ReadPage(GetParam().page, "page.html");
    EXPECT_EQ(r.Read, !GetParam().cut) << r.Message;
    EXPECT_EQ(r.Message.find("недописана") != std::string::npos, GetParam().cut) << r.Message;
    // Only the refusal has to name the file; for a page that was read, the name is not checked
    // here.
    if (GetParam().cut) {
        EXPECT_NE(r.Message.find("„page.html“"), std::string::npos) << r.Message;
    }
}

// Holds a complete author line, so a page that is not cut always has something to take. A refusal
// in this suite can then only come from the ending.
const std::string kHead = "<html><head><meta name=author content=A>";

// The line is drawn at the tokenizer's state, not at missing end tags. Text that stops in
// mid-word, an open template or an open frameset is accepted, and after plaintext even an apparent
// half tag is just text. Once a "<" has begun a tag or comment, each place it can break off has
// its own row, among them one inside svg, where the parser follows other rules.
INSTANTIATE_TEST_SUITE_P(
    Pages, Ends,
    testing::Values(
        EndCase{"Whole", kHead + "</head><body>text</body></html>\n", false},
        EndCase{"InBodyText", kHead + "</head><body>te", false}, EndCase{"AfterATag", kHead, false},
        EndCase{"AfterPlaintext", kHead + "<plaintext><meta name=x content=\"", false},
        EndCase{"InsideTemplate", kHead + "<template><p>", false},
        EndCase{"InFrameset", "<html><head><meta name=author content=A></head><frameset>", false},
        EndCase{"InTagName", kHead + "<met", true},
        EndCase{"BeforeAttribute", kHead + "<meta ", true},
        EndCase{"InAttributeName", kHead + "<meta na", true},
        EndCase{"InDoubleQuotedValue", kHead + "<meta name=\"keywords\" content=\"a, b", true},
        EndCase{"InSingleQuotedValue", kHead + "<meta name='keywo", true},
        EndCase{"InUnquotedValue", kHead + "<meta name=keywords content=a", true},
        EndCase{"InEndTag", kHead + "</hea", true},
        EndCase{"InComment", kHead + "<!-- not yet", true},
        EndCase{"InsideATagOfSvg", kHead + "</head><body><svg><rect width=\"1", true}),
    [](const auto& info) { return std::string{info.param.name}; });

// A browser keeps the META before the cut; so do ReadMetas' results.
TEST(Ends, MetasOfACutPageAreTheBrowsersOwn) {
    // Calls ReadMetas because ReadPage would refuse this page and give no values. The finished
    // author line must be there, the unfinished keywords line must not, and CutShort tells the
    // caller that the page was broken off.
    const korvena::TPageMetas page = korvena::ReadMetas(kHead + "<meta name=keywords content=a");
    EXPECT_TRUE(page.CutShort);
    // Must stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(page.Metas.size(), 1u);
    EXPECT_EQ(page.Metas[0].Content, "A");
}

// ---- Merging a read with what the user typed meanwhile, and undoing it.

struct MergeCase {
    const char* name;
    // Base is the state both sides started from, mine what the fields hold now, and theirs what is
    // to be put in. A field where mine equals base takes theirs; any other keeps mine.
    TTagRequest base, mine, theirs, expected;
    // Names of the fields where the user's change won over a different incoming value, in the
    // order of the kinds.
    std::vector<std::string> kept;
};

class Merging : public testing::TestWithParam<MergeCase> {};

TEST_P(Merging, AFieldChangedSinceTheBaseKeepsTheChange) {
    // Filled by MergeFields through the pointer; the names are what the user can be told about.
    std::vector<std::string> kept;
    const TTagRequest merged =
        korvena::MergeFields(GetParam().base, GetParam().mine, GetParam().theirs, &kept);
    EXPECT_EQ(ComposeTags(merged), ComposeTags(GetParam().expected));
    EXPECT_EQ(merged.RevisitDays, GetParam().expected.RevisitDays);
    EXPECT_EQ(kept, GetParam().kept);
}

// These two requests differ in every field, so a field taken from the wrong side always shows in
// the comparison.
const TTagRequest kTyped{1, "мои", "описание", 3, 1, 1, "©", "аз"};
const TTagRequest kRead{0, "k", "d", 7, 5, 0, "c", "a"};

// Takes the request by value and changes only that copy, leaving the shared constants as they are.
// It sets both a text and a number, the two sorts of field a merge has to handle.
TTagRequest With(TTagRequest r, std::string author, int days) {
    r.AuthorText = std::move(author);
    r.RevisitDays = days;
    return r;
}

// In TypedDuringTheReadWins the days go from 3 in the base to 9 typed while the page says 7, so 9
// stays and is listed. In TypedThePagesOwnValue the typed "a" equals the page's, so it is not
// listed. Undo is the same merge with the roles swapped: the base is what the read put in and
// theirs is the state before it, so the untouched 7 goes back to 3 while the edited "a!" stays.
INSTANTIATE_TEST_SUITE_P(
    Requests, Merging,
    testing::Values(MergeCase{"NothingTypedTakesTheRead", kTyped, kTyped, kRead, kRead, {}},
                    MergeCase{"TypedDuringTheReadWins",
                              kTyped,
                              With(kTyped, "аз и ти", 9),
                              kRead,
                              With(kRead, "аз и ти", 9),
                              {"revisit-after", "Author"}},
                    // The user typed what the page holds: nothing of theirs was kept.
                    MergeCase{
                        "TypedThePagesOwnValue", kTyped, With(kTyped, "a", 3), kRead, kRead, {}},
                    // Undone: what the read put in goes back, the user's later typing stays.
                    MergeCase{"UndoKeepsLaterTyping",
                              kRead,
                              With(kRead, "a!", 7),
                              kTyped,
                              With(kTyped, "a!", 3),
                              {"Author"}}),
    [](const auto& info) { return std::string{info.param.name}; });

// ---- The round trip: what the composer writes reads back to the same lines.

// The lines as a user pastes them into a page saved as UTF-8, with a
// byte-order mark unless told otherwise.
std::string PageOf(const std::vector<std::string>& lines, std::string_view mark = "\xEF\xBB\xBF") {
    // The mark outranks a declared charset, so the lines may name any charset while the bytes stay
    // UTF-8. With an empty mark the charset line decides, and the caller must supply bytes to
    // match it.
    std::string page = std::string{mark} + "<!DOCTYPE html><html><head>\n";
    for (const std::string& line : lines) page += line + "\n";
    return page + "<title>t</title></head><body></body></html>\n";
}

// Requests the window can give, whatever the kinds: one-line texts, a
// description whose lines end in CR LF, any pick, any count of days. No '&': a character reference
// typed into a field is read back as the character it names (see below).
TTagRequest RandomRequest(std::mt19937& random) {
    // Chosen to strain quoting and parsing: both quotes, markup characters, a tab, blanks that may
    // land at either end, and characters of two, three and four bytes in UTF-8.
    static const std::vector<std::string> pieces{"a", "Б", " ", "\"", "'", "<", ">", "=", "/", "\t", "—",
                                                 "😀", "x y", "&", ";", "©"};
    // Ranges from -1, nothing picked, to the last index, so the unpicked state is drawn as often
    // as any entry.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(-1, n - 1)(random); };
    const auto text = [&](bool lines) {
        std::string out;
        const int length = std::uniform_int_distribution<int>(0, 8)(random);
        for (int i = 0; i < length; ++i) {
            const std::string& piece = pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
            // The "&" stays in the list but adds nothing when drawn, which keeps character
            // references out of the text.
            if (piece != "&") out += piece;
            // Adds CR LF as a pair and never one of them alone, matching what a multi-line field
            // gives. Because of the order of the test, one-line texts draw no extra number.
            if (lines && random() % 5 == 0) out += "\r\n";
        }
        return out;
    };
    TTagRequest r;
    // Walks the table of kinds through its member pointers, so a new kind is covered without
    // touching this function.
    for (const korvena::TKind& kind : korvena::kKinds) {
        // Lists must be tested first: a kind with a list also stores its pick through Number and
        // would otherwise be given a count of days.
        if (!kind.List.empty()) {
            r.*kind.Number = pick(static_cast<int>(kind.List.size()));
        } else if (kind.Number != nullptr) {
            r.*kind.Number = std::uniform_int_distribution<int>(0, korvena::kMaxDays)(random);
        } else {
            r.*kind.Text = text(kind.Value == korvena::TValue::Lines);
        }
    }
    return r;
}

TEST(RoundTrip, ReadingComposedLinesGivesTheSameLines) {
    // The seed is fixed so that a failing case number can be run again with the same request.
    std::mt19937 random(20261217);
    for (int i = 0; i < 2000; ++i) {
        const TTagRequest request = RandomRequest(random);
        const std::vector<std::string> lines = ComposeTags(request);
        const TPageReading r = ReadPage(PageOf(lines));
        // A request with nothing filled in composes no lines, and a page without them has nothing
        // to read, so refusal is the right result here.
        if (lines.empty()) {
            EXPECT_FALSE(r.Read);
            continue;
        }
        ASSERT_TRUE(r.Read) << r.Message;
        // Compares lines rather than requests: the promise is that a page's lines survive being
        // read and composed again.
        ASSERT_EQ(ComposeTags(r.Request), lines) << "case " << i;
    }
}

// Each charset of the list with text it can hold, the author's and the
// description's bytes in it as the page's editor saves them.
struct CharsetCase {
    // The entry without the blank that CharsetList puts in front of it.
    std::string_view charset;
    const char* author;
    // The same text as author, encoded in this row's charset; it takes the place of the UTF-8 form
    // in the page.
    std::string authorBytes;
    const char* description;
    std::string descriptionBytes;
};

// Needs one row for each entry of CharsetList, in any order, since the test looks up the index by
// name. The iso-2022-jp bytes switch to two-byte characters with ESC $ B and must return to ASCII
// with ESC ( B before the closing quote of the attribute.
const CharsetCase kCharsetCases[] = {
    {"windows-1251", "Иван Петров", "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2", "Страница за София",
     "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 \xE7\xE0 \xD1\xEE\xF4\xE8\xFF"},
    {"iso-8859-5", "Иван Петров", "\xB8\xD2\xD0\xDD \xBF\xD5\xE2\xE0\xDE\xD2", "Страница за София",
     "\xC1\xE2\xE0\xD0\xDD\xD8\xE6\xD0 \xD7\xD0 \xC1\xDE\xE4\xD8\xEF"},
    // Browsers read iso-8859-1 as windows-1252.
    {"iso-8859-1", "José Müller", "Jos\xE9 M\xFCller", "Café à Zürich €", "Caf\xE9 \xE0 Z\xFCrich \x80"},
    {"windows-1252", "José Müller", "Jos\xE9 M\xFCller", "Café à Zürich €", "Caf\xE9 \xE0 Z\xFCrich \x80"},
    {"iso-8859-2", "Paweł Dvořák", "Pawe\xB3 Dvo\xF8\xE1k", "Żółć w Brnie", "\xAF\xF3\xB3\xE6 w Brnie"},
    {"windows-1250", "Paweł Dvořák", "Pawe\xB3 Dvo\xF8\xE1k", "Żółć w Brnie", "\xAF\xF3\xB3\xE6 w Brnie"},
    // Japanese pages may hold Cyrillic too.
    {"shift_jis", "山田 Иван", "\x8ER\x93" "c \x84I\x84r\x84p\x84~", "日本語のページ",
     "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83y\x81[\x83W"},
    {"iso-2022-jp", "山田 Иван", "\x1B$B;3ED\x1B(B \x1B$B'*'S'Q'_\x1B(B", "日本語のページ",
     "\x1B$BF|K\x5C" "8l$N%Z!<%8\x1B(B"},
    // No browser knows this label: the reader says so rather than guess.
    {"windows-850", "José Müller", "Jos\x82 M\x81ller", "Café à Zürich", "Caf\x82 \x85 Z\x81rich"},
};

// Goes on searching after the inserted bytes, so a replacement that contains the searched text is
// not replaced again. The text searched for must not be empty.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

TEST(RoundTrip, EveryCharsetReadsBackWithoutAByteOrderMark) {
    // Together with the lookup below, this makes a charset added to the list without a row here
    // fail the test.
    ASSERT_EQ(std::size(kCharsetCases), korvena::CharsetList.size());
    for (const CharsetCase& c : kCharsetCases) {
        SCOPED_TRACE(c.charset);
        const auto entry = std::find(korvena::CharsetList.begin(), korvena::CharsetList.end(),
                                     " " + std::string{c.charset});
        // Guards the subtraction below, which would otherwise give an index one past the end.
        ASSERT_NE(entry, korvena::CharsetList.end());
        TTagRequest request;
        request.CharsetIndex = static_cast<int>(entry - korvena::CharsetList.begin());
        request.KeywordsText = "a, b";
        request.AuthorText = c.author;
        request.DescriptionText = c.description;
        const std::vector<std::string> lines = ComposeTags(request);
        // No mark this time, so the decoding depends on the composed charset line alone.
        std::string page = PageOf(lines, "");
        // Only these two values hold characters outside ASCII. The tags and the keywords are the
        // same bytes in each of these charsets, so swapping the two values turns the whole page
        // into the charset it declares.
        ReplaceAll(page, c.author, c.authorBytes);
        ReplaceAll(page, c.description, c.descriptionBytes);
        const TPageReading r = ReadPage(page);
        // Comes before the check for success, because a charset the platform lacks has its own
        // expected refusal.
        if (PlatformLacks(c.charset)) {
            ExpectNotRead(r, c.charset);
            continue;
        }
        if (c.charset == "windows-850") {
            EXPECT_FALSE(r.Read);
            EXPECT_NE(r.Message.find("windows-850, което браузърите не познават"), std::string::npos)
                << r.Message;
            continue;
        }
        ASSERT_TRUE(r.Read) << r.Message;
        // Among other things the charset line itself must come back: iso-8859-1 is decoded as
        // windows-1252, yet the pick has to remain iso-8859-1.
        EXPECT_EQ(ComposeTags(r.Request), lines);
    }
}

// A reference typed into a field stands for its character once in a page:
// read back, it gives that character, and from then on the lines hold.
TEST(RoundTrip, CharacterReferencesSettleAfterOneReading) {
    // Three cases in one value: "&T" names no character and stays, "&copy;" is a named reference,
    // and 1041 is decimal for U+0411, "Б".
    TTagRequest request;
    request.AuthorText = "AT&T &copy; &#1041;";
    const TPageReading once = ReadPage(PageOf(ComposeTags(request)));
    ASSERT_TRUE(once.Read);
    EXPECT_EQ(once.Request.AuthorText, "AT&T © Б");
    const TPageReading twice = ReadPage(PageOf(ComposeTags(once.Request)));
    // After the first reading no reference is left in the text, so composing and reading once more
    // must change nothing.
    EXPECT_EQ(ComposeTags(twice.Request), ComposeTags(once.Request));
}

}  // namespace
