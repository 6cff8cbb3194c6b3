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

#include "tags/kinds.h"
#include "tags/tags.h"
#include "web/bind-request.h"

namespace {

using Lines = std::vector<std::string>;

std::string Text(std::string_view text) { return std::string{text}; }

// The table of the kinds, for the page generator: each kind's field, its
// control and the entries of its list (null for none).
emscripten::val Kinds() {
    emscripten::val kinds = emscripten::val::array();
    for (const korvena::TKind& kind : korvena::kKinds) {
        emscripten::val row = emscripten::val::object();
        row.set("name", Text(kind.Name));
        row.set("field", Text(kind.Field));
        row.set("control", Text(kind.Control));
        emscripten::val entries = emscripten::val::null();
        if (!kind.List.empty()) {
            entries = emscripten::val::array();
            for (const std::string_view entry : kind.List) entries.call<void>("push", Text(entry));
        }
        row.set("list", entries);
        kinds.call<void>("push", row);
    }
    return kinds;
}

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
    korvena::BindRequest();
    function("ComposeTags", &korvena::ComposeTags);
    function("LineBytes", &LineBytes);
    function("Kinds", &Kinds);
}
