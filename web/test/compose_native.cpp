// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads requests from standard input and writes their lines, so that the
// web tests can hold the compiled composer against the native one. Every
// field and line is framed by its byte length, so any byte passes through:
//   request: charset keywords description days robots cache copyright author
//   number:  decimal digits, newline
//   text:    byte length, newline, the bytes, newline
//   answer:  line count, newline, then each line as a text
#include <iostream>
#include <stdexcept>
#include <string>

#include "tags/tags.h"

namespace {

bool ReadNumber(std::istream& in, long long& number) {
    std::string digits;
    if (!std::getline(in, digits)) {
        return false;
    }
    number = std::stoll(digits);
    return true;
}

bool ReadText(std::istream& in, std::string& text) {
    long long length = 0;
    if (!ReadNumber(in, length)) {
        return false;
    }
    text.assign(static_cast<std::size_t>(length), '\0');
    in.read(text.data(), length);
    return in.get() == '\n';
}

bool ReadRequest(std::istream& in, korvena::TTagRequest& r) {
    long long charset = 0, days = 0, robots = 0, cache = 0;
    if (!ReadNumber(in, charset)) {
        return false;
    }
    const bool ok = ReadText(in, r.KeywordsText) && ReadText(in, r.DescriptionText) &&
                    ReadNumber(in, days) && ReadNumber(in, robots) && ReadNumber(in, cache) &&
                    ReadText(in, r.CopyrightText) && ReadText(in, r.AuthorText);
    r.CharsetIndex = static_cast<int>(charset);
    r.RevisitDays = static_cast<int>(days);
    r.RobotsIndex = static_cast<int>(robots);
    r.CacheControlIndex = static_cast<int>(cache);
    if (!ok) {
        throw std::runtime_error("a request ends early");
    }
    return true;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    korvena::TTagRequest request;
    while (ReadRequest(std::cin, request)) {
        const auto lines = korvena::ComposeTags(request);
        std::cout << lines.size() << '\n';
        for (const std::string& line : lines) {
            std::cout << line.size() << '\n' << line << '\n';
        }
    }
    return 0;
}
