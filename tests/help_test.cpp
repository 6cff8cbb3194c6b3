// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The help page against the composer: its example gives the program's very
// lines, and every line the program can write has its note on what it does
// today, with sources a reader can follow.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tags/tags.h"

using korvena::ComposeTags;
using korvena::TTagRequest;

namespace {

std::string HelpPage() {
    std::ifstream in(KORVENA_HELP_PAGE, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << KORVENA_HELP_PAGE;
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Text as the page's source must spell it.
std::string Escaped(const std::string& text) {
    return Replaced(Replaced(Replaced(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

std::string Unescaped(const std::string& html) {
    return Replaced(Replaced(Replaced(Replaced(html, "&lt;", "<"), "&gt;", ">"), "&quot;", "\""),
                    "&amp;", "&");
}

// What stands between each `open` and the `close` after it.
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
    std::vector<std::string> found;
    for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const auto end = text.find(close, at);
        if (end == std::string::npos) break;
        found.push_back(text.substr(at, end - at));
        at = end + close.size();
    }
    return found;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The page's own note on a line: the sections that show it.
std::vector<std::string> SectionsHolding(const std::string& page, const std::string& line) {
    std::vector<std::string> holding;
    for (const auto& section : Between(page, "<section class=\"line\"", "</section>"))
        if (section.find(Escaped(line)) != std::string::npos) holding.push_back(section);
    return holding;
}

TEST(HelpPage, ExampleGivesTheProgramsLines) {
    TTagRequest request;  // as the example's sentence says
    request.CharsetIndex = 0;
    request.KeywordsText = "a,b";
    request.DescriptionText = "Test site";
    request.RevisitDays = 7;
    request.RobotsIndex = 2;
    request.AuthorText = "Web Studio";
    std::string lines;
    for (const auto& line : ComposeTags(request)) lines += line + "\n";

    const auto examples = Between(HelpPage(), "<pre>", "</pre>");
    ASSERT_EQ(examples.size(), 1u);
    EXPECT_EQ(Unescaped(examples[0]) + "\n", lines);
}

// Where each note's claims come from; a source dropped from a note fails.
constexpr const char* kWhatwgNames =
    "https://html.spec.whatwg.org/multipage/semantics.html#standard-metadata-names";
constexpr const char* kGoogleTags =
    "https://developers.google.com/search/docs/crawling-indexing/special-tags";
constexpr const char* kNuChecker = "https://validator.w3.org/nu/";

// Each of the eight lines, as the program writes it when only its field is
// filled: its section says what the line does today, what to do with it, and
// names the sources its claims rest on, each with its address.
TEST(HelpPage, EveryLineHasItsNoteOnTodayWithSources) {
    const struct {
        const char* field;
        void (*fill)(TTagRequest&);
        std::vector<std::string> sources;
    } fields[] = {
        {"charset",
         [](TTagRequest& r) { r.CharsetIndex = 0; },
         {"https://html.spec.whatwg.org/multipage/semantics.html#charset",
          "https://html.spec.whatwg.org/multipage/parsing.html#determining-the-character-encoding",
          "https://encoding.spec.whatwg.org/#names-and-labels", kNuChecker}},
        {"keywords",
         [](TTagRequest& r) { r.KeywordsText = "k"; },
         {"https://developers.google.com/search/blog/2009/09/google-does-not-use-keywords-meta-tag",
          kWhatwgNames}},
        {"description",
         [](TTagRequest& r) { r.DescriptionText = "abcde"; },
         {kGoogleTags, kWhatwgNames}},
        {"revisit", [](TTagRequest& r) { r.RevisitDays = 7; }, {kGoogleTags}},
        {"robots",
         [](TTagRequest& r) { r.RobotsIndex = 3; },
         {kGoogleTags,
          "https://developers.google.com/search/docs/crawling-indexing/robots-meta-tag",
          "https://developer.mozilla.org/docs/Web/HTML/Reference/Elements/meta/name/robots"}},
        {"cache-control",
         [](TTagRequest& r) { r.CacheControlIndex = 2; },
         {"https://html.spec.whatwg.org/multipage/semantics.html#pragma-directives",
          "https://www.rfc-editor.org/rfc/rfc9111", kNuChecker}},
        {"copyright", [](TTagRequest& r) { r.CopyrightText = "c"; }, {kWhatwgNames, kGoogleTags}},
        {"author", [](TTagRequest& r) { r.AuthorText = "a"; }, {kWhatwgNames, kGoogleTags}},
    };
    const auto page = HelpPage();
    for (const auto& [field, fill, cited] : fields) {
        SCOPED_TRACE(field);
        TTagRequest request;
        fill(request);
        const auto lines = ComposeTags(request);
        ASSERT_EQ(lines.size(), 1u);
        // The line up to its value: what the user sees of every such line.
        const auto line = lines[0].substr(0, lines[0].rfind("content=\"") + 9);
        const auto sections = SectionsHolding(page, line);
        ASSERT_EQ(sections.size(), 1u) << "sections showing " << line;
        const auto& section = sections[0];
        for (const char* part : {"today", "verdict", "source"}) {
            const auto notes = Between(section, std::string("<p class=\"") + part + "\">", "</p>");
            EXPECT_TRUE(notes.size() == 1 && !Blank(notes[0]))
                << "no " << part << " note for " << line;
        }
        const auto sources = Between(section, "<p class=\"source\">", "</p>");
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_FALSE(Blank(sources[0].substr(0, sources[0].find('<'))))
            << "the sources of " << line << " are not named";
        for (const auto& address : cited)
            EXPECT_NE(sources[0].find("<a href=\"" + address + "\">"), std::string::npos)
                << "the note on " << line << " no longer cites " << address;
    }
}

// A page saved as UTF-8 that declares another charset shows garbled text:
// the charset note must say so, and how to avoid it.
TEST(HelpPage, CharsetNoteWarnsOfAWrongEncoding) {
    TTagRequest request;
    request.CharsetIndex = 0;
    const auto sections = SectionsHolding(HelpPage(), ComposeTags(request)[0]);
    ASSERT_EQ(sections.size(), 1u);
    const auto warnings = Between(sections[0], "<div class=\"warning\">", "</div>");
    ASSERT_EQ(warnings.size(), 1u);
    for (const char* point : {
             "windows-1251",                    // the mismatch that garbles Cyrillic
             "Р—РґСЂР°РІРµ",                    // ... and what it looks like
             "&lt;meta charset=\"utf-8\"&gt;",  // the standard's short form
             "UTF-8",                           // what pages use today
             "Content-Type",                    // the server's header wins
             "1024",                            // the line's place in the file
         })
        EXPECT_NE(warnings[0].find(point), std::string::npos) << "the warning lacks " << point;
}

// Addresses are printed as the links' own text, so that they can be read and
// typed offline, and each is a plain https address.
TEST(HelpPage, SourceAddressesAreWellFormedHttps) {
    const auto page = HelpPage();
    const std::regex link(R"re(<a href="([^"]*)">([^<]*)</a>)re");
    const std::regex https(
        R"re(https://[a-z0-9-]+(\.[a-z0-9-]+)+(/[A-Za-z0-9._~/%-]*)?(#[A-Za-z0-9._-]+)?)re");
    int addresses = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
        const auto href = (*it)[1].str();
        if (href.starts_with("#")) {
            EXPECT_NE(page.find("id=\"" + href.substr(1) + "\""), std::string::npos)
                << "no place " << href << " in the page";
            continue;
        }
        ++addresses;
        EXPECT_TRUE(std::regex_match(href, https)) << href;
        EXPECT_EQ((*it)[2].str(), href) << "the link's text is not its address";
    }
    EXPECT_GT(addresses, 0);
}

}  // namespace

// A build with no author address opens this section from the author link:
// it must be there, and say who made the program under which licence.
TEST(HelpPage, AuthorLinkSectionNamesAuthorAndLicence) {
    const std::string page = HelpPage();
    const std::smatch section = [&] {
        std::smatch m;
        std::regex_search(page, m,
                          std::regex(R"(<(\w+) id=")" KORVENA_ABOUT_SECTION R"("[^>]*>([\s\S]*?)</\1>)"));
        return m;
    }();
    ASSERT_FALSE(section.empty()) << "no element with id " KORVENA_ABOUT_SECTION;
    const std::string text = section[2];
    EXPECT_NE(text.find("Тервандо"), std::string::npos);
    EXPECT_NE(text.find("GNU General Public License"), std::string::npos);
}
