// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads requests from standard input and writes their lines, so that the
// web tests can hold the compiled composer against the native one. Every
// field and line is framed by its byte length, so any byte passes through:
//   request: the fields in the order of the kinds
//   number:  decimal digits, newline
//   text:    byte length, newline, the bytes, newline
//   answer:  line count, newline, then each line as a text
// With --fields it writes that order instead: a line per field, its name, a
// tab and what a blank request holds there ("" for a text).
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tags/kinds.h"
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
    bool first = true;
    for (const korvena::TKind& kind : korvena::kKinds) {
        bool ok = true;
        if (kind.Number != nullptr) {
            long long number = 0;
            ok = ReadNumber(in, number);
            r.*kind.Number = static_cast<int>(number);
        } else {
            ok = ReadText(in, r.*kind.Text);
        }
        if (!ok && first) return false;
        if (!ok) throw std::runtime_error("a request ends early");
        first = false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    korvena::TTagRequest request;
    if (argc > 1 && std::string_view{argv[1]} == "--fields") {
        for (const korvena::TKind& kind : korvena::kKinds) {
            std::cout << kind.Field << '\t'
                      << (kind.Number != nullptr ? std::to_string(request.*kind.Number) : "\"\"")
                      << '\n';
        }
        return 0;
    }
    while (ReadRequest(std::cin, request)) {
        const auto lines = korvena::ComposeTags(request);
        std::cout << lines.size() << '\n';
        for (const std::string& line : lines) {
            std::cout << line.size() << '\n' << line << '\n';
        }
    }
    return 0;
}
