// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The composer as the web page and its tests call it: types in, one call,
// types out. Nothing else belongs here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tags/tags.h"

namespace {

using Lines = std::vector<std::string>;

Lines ListOf(korvena::TChoiceList list) { return {list.begin(), list.end()}; }
Lines CharsetEntries() { return ListOf(korvena::CharsetList); }
Lines RobotsEntries() { return ListOf(korvena::RobotsList); }
Lines CacheControlEntries() { return ListOf(korvena::CacheControlList); }

// A line's bytes as they stand in memory, for the caller to decode at once:
// embind's own string conversion would cut a line at a NUL and drop a byte
// order mark that follows it.
emscripten::val LineBytes(const Lines& lines, std::size_t index) {
    const std::string& line = lines.at(index);
    return emscripten::val(emscripten::typed_memory_view(
        line.size(), reinterpret_cast<const unsigned char*>(line.data())));
}

}  // namespace

EMSCRIPTEN_BINDINGS(korvena) {
    using namespace emscripten;
    register_vector<std::string>("Lines");
    // Texts arrive as UTF-8 bytes (the page encodes them), as the desktop
    // hands its fields over.
    value_object<korvena::TTagRequest>("TTagRequest")
        .field("CharsetIndex", &korvena::TTagRequest::CharsetIndex)
        .field("KeywordsText", &korvena::TTagRequest::KeywordsText)
        .field("DescriptionText", &korvena::TTagRequest::DescriptionText)
        .field("RevisitDays", &korvena::TTagRequest::RevisitDays)
        .field("RobotsIndex", &korvena::TTagRequest::RobotsIndex)
        .field("CacheControlIndex", &korvena::TTagRequest::CacheControlIndex)
        .field("CopyrightText", &korvena::TTagRequest::CopyrightText)
        .field("AuthorText", &korvena::TTagRequest::AuthorText);
    function("ComposeTags", &korvena::ComposeTags);
    function("LineBytes", &LineBytes);
    function("CharsetList", &CharsetEntries);
    function("RobotsList", &RobotsEntries);
    function("CacheControlList", &CacheControlEntries);
}
