// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// libFuzzer target for the page reader. The first byte picks the game:
// even, the rest is a page's raw bytes, which must read or be refused
// without harm and give values the window can hold; odd, the rest becomes a
// request as the window gives one, and its lines, read back, must give the
// same lines (the round trip).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/typed_text.h"
#include "tags/reader.h"

namespace {

using fuzzing::AsTyped;
using korvena::TTagRequest;

void Check(bool ok) {
    if (!ok) std::abort();
}

void RawPage(const std::uint8_t* data, std::size_t size) {
    const korvena::TPageReading r = korvena::ReadPage({reinterpret_cast<const char*>(data), size});
    Check(!r.Message.empty());
    if (!r.Read) return;
    Check(r.Request.RevisitDays >= 0 && r.Request.RevisitDays <= 60);
    Check(r.Request.CharsetIndex >= -1 &&
          r.Request.CharsetIndex < static_cast<int>(korvena::CharsetList.size()));
    Check(r.Request.RobotsIndex >= -1 &&
          r.Request.RobotsIndex < static_cast<int>(korvena::RobotsList.size()));
    Check(r.Request.CacheControlIndex >= -1 &&
          r.Request.CacheControlIndex < static_cast<int>(korvena::CacheControlList.size()));
    // What was read is valid UTF-8, as the text boxes need it.
    for (const std::string* text : {&r.Request.KeywordsText, &r.Request.DescriptionText,
                                    &r.Request.CopyrightText, &r.Request.AuthorText}) {
        for (std::size_t pos = 0; pos < text->size();) {
            const std::size_t length = korvena::Utf8SequenceLength(*text, pos);
            Check(length > 0);
            pos += length;
        }
    }
    korvena::ComposeTags(r.Request);
}

void RoundTrip(FuzzedDataProvider& in) {
    TTagRequest r;
    r.CharsetIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::CharsetList.size()) - 1);
    r.RevisitDays = in.ConsumeIntegralInRange<int>(0, 60);
    r.RobotsIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::RobotsList.size()) - 1);
    r.CacheControlIndex =
        in.ConsumeIntegralInRange<int>(-1, static_cast<int>(korvena::CacheControlList.size()) - 1);
    r.KeywordsText = AsTyped(in.ConsumeRandomLengthString(200), false, false);
    r.DescriptionText = AsTyped(in.ConsumeRandomLengthString(400), true, false);
    r.CopyrightText = AsTyped(in.ConsumeRandomLengthString(200), false, false);
    r.AuthorText = AsTyped(in.ConsumeRemainingBytesAsString(), false, false);
    const std::vector<std::string> lines = korvena::ComposeTags(r);
    std::string page = "\xEF\xBB\xBF<!DOCTYPE html><html><head>\n";
    for (const std::string& line : lines) page += line + "\n";
    page += "</head><body></body></html>\n";
    const korvena::TPageReading read = korvena::ReadPage(page);
    Check(read.Read == !lines.empty());
    if (read.Read) Check(korvena::ComposeTags(read.Request) == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        RawPage(data + 1, size - 1);
    } else {
        FuzzedDataProvider in(data + 1, size - 1);
        RoundTrip(in);
    }
    return 0;
}
