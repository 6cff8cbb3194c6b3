// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader as the web page's worker and the tests call it: a page's
// bytes in, plain objects out. Loaded only when a page is first opened.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

#include "tags/decode.h"
#include "tags/reader.h"

namespace {

using emscripten::val;

// The bytes of a Uint8Array, copied into the module's memory in one go.
std::string BytesOf(const val& array) {
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

// Texts cross as UTF-8 (embind's std::string); the reader gives no NUL in one.
val Text(const std::string& utf8) { return val(utf8); }

val ReadPageBytes(const val& array, const std::string& name) {
    const korvena::TPageReading reading = korvena::ReadPage(BytesOf(array), name);
    val out = val::object();
    out.set("read", reading.Read);
    out.set("encoding", Text(reading.Encoding));
    out.set("message", Text(reading.Message));
    const korvena::TTagRequest& r = reading.Request;
    val request = val::object();
    request.set("CharsetIndex", r.CharsetIndex);
    request.set("KeywordsText", Text(r.KeywordsText));
    request.set("DescriptionText", Text(r.DescriptionText));
    request.set("RevisitDays", r.RevisitDays);
    request.set("RobotsIndex", r.RobotsIndex);
    request.set("CacheControlIndex", r.CacheControlIndex);
    request.set("CopyrightText", Text(r.CopyrightText));
    request.set("AuthorText", Text(r.AuthorText));
    out.set("request", request);
    return out;
}

// What the tests hold against a browser's own parser.
val ReadMetaBytes(const val& array) {
    const korvena::TPageMetas page = korvena::ReadMetas(BytesOf(array));
    val out = val::object();
    out.set("encoding", Text(page.Encoding));
    out.set("refusal", Text(page.Refusal));
    val metas = val::array();
    for (const korvena::TMetaElement& m : page.Metas) {
        val meta = val::object();
        meta.set("name", Text(m.Name));
        meta.set("httpEquiv", Text(m.HttpEquiv));
        meta.set("content", m.HasContent ? Text(m.Content) : val::null());
        meta.set("charset", m.HasCharset ? Text(m.Charset) : val::null());
        metas.call<void>("push", meta);
    }
    out.set("metas", metas);
    return out;
}

// One encoding's decoding alone, for the tests that hold it against the
// browser's TextDecoder: the text (null for an encoding not read) and the
// count of broken characters.
val DecodeBytes(const std::string& encoding, const val& array) {
    std::size_t replaced = 0;
    const std::optional<std::string> text = korvena::Decode(encoding, BytesOf(array), replaced);
    val out = val::object();
    out.set("text", text ? Text(*text) : val::null());
    out.set("replaced", static_cast<double>(replaced));
    return out;
}

val SingleByteNames() {
    val names = val::array();
    for (const std::string_view name : korvena::SingleByteEncodings())
        names.call<void>("push", Text(std::string{name}));
    return names;
}

val FileFailure(int failure, const std::string& name) {
    return Text(korvena::FileFailureMessage(static_cast<korvena::TFileFailure>(failure), name));
}

}  // namespace

EMSCRIPTEN_BINDINGS(korvena_reader) {
    emscripten::function("ReadPage", &ReadPageBytes);
    emscripten::function("ReadMetas", &ReadMetaBytes);
    emscripten::function("Decode", &DecodeBytes);
    emscripten::function("SingleByteEncodings", &SingleByteNames);
    emscripten::function("FileFailureMessage", &FileFailure);
    emscripten::function("OthersNotReadNote", &korvena::OthersNotReadNote);
    emscripten::constant("PageLimit", static_cast<double>(korvena::kPageLimit));
}
