// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader as the web page's worker and the tests call it: a page's
// bytes in, plain objects out; and the writer, which writes the fields back
// into them. Loaded only when a page is first opened or written.
#include <emscripten/bind.h>
#include <emscripten/heap.h>
#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tags/decode.h"
#include "tags/pages.h"
#include "tags/reader.h"
#include "tags/writer.h"
#include "web/bind-request.h"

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

// Not embind's own std::string from the Uint8Array: that copies byte by byte.
korvena::TPageReading ReadPageBytes(const val& array, const std::string& name) {
    return korvena::ReadPage(BytesOf(array), name);
}

std::string FileFailure(korvena::TFileFailure failure, const std::string& name) {
    return korvena::FileFailureMessage(failure, name);
}

// The bytes as a Uint8Array of their own (the page's encoding is not
// UTF-8's, so no string).
val BytesArray(const std::string& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

// The fields written back into the bytes they were read from and read back
// as the desktop does it: the new bytes, what each kind underwent (a
// TKindChange's number), and the fields as the new bytes state them; or
// none and the refusal. With `shown`, the page is one of several and the
// fields go in as FieldsForPage makes them for it.
val WritePageBytes(const val& array, const korvena::TTagRequest& read,
                   const korvena::TTagRequest& now, const std::string& name, const val& shown) {
    const korvena::TTagRequest fields =
        shown.isUndefined() || shown.isNull()
            ? now
            : korvena::FieldsForPage(shown.as<korvena::TTagRequest>(), now, read);
    const korvena::TCheckedWriting checked =
        korvena::WriteChecked(BytesOf(array), read, fields, name);
    const korvena::TPageWriting& writing = checked.Writing;
    val out = val::object();
    out.set("written", writing.Written);
    out.set("message", Text(writing.Message));
    out.set("edits", static_cast<double>(writing.Edits.size()));
    val changes = val::array();
    for (const korvena::TKindChange change : writing.Changes)
        changes.call<void>("push", static_cast<int>(change));
    out.set("changes", changes);
    out.set("bytes", BytesArray(writing.Bytes));
    if (writing.Written) out.set("read", checked.Back);
    return out;
}

// What several pages read at once show in the fields: the fields they
// state alike, the names of those where they differ, and the message.
// `notRead`: [{name, why}] of the pages that could not be read.
val SeveralRead(const val& reads, const val& notRead) {
    std::vector<korvena::TTagRequest> requests;
    for (std::size_t i = 0, n = reads["length"].as<std::size_t>(); i < n; ++i)
        requests.push_back(reads[i].as<korvena::TTagRequest>());
    std::vector<korvena::TPageNotRead> failed;
    for (std::size_t i = 0, n = notRead["length"].as<std::size_t>(); i < n; ++i)
        failed.push_back(
            {notRead[i]["name"].as<std::string>(), notRead[i]["why"].as<std::string>()});
    const korvena::TCommonFields common = korvena::CommonFields(requests);
    val out = val::object();
    out.set("request", common.Request);
    val differ = val::array();
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k)
        if (common.Differ[k])
            differ.call<void>("push", Text(std::string{korvena::kKinds[k].Field}));
    out.set("differ", differ);
    out.set("message", Text(korvena::PagesReadAccount(requests.size(), common, failed)));
    return out;
}

// The message after a Ctrl+S over several pages: [{name, written, changes,
// message}], changes as WritePage gives them.
std::string SeveralSaved(const val& pages) {
    std::vector<korvena::TPageSaved> saved;
    for (std::size_t i = 0, n = pages["length"].as<std::size_t>(); i < n; ++i) {
        const val page = pages[i];
        korvena::TPageSaved one{page["name"].as<std::string>(),
                                page["written"].as<bool>(),
                                {},
                                page["message"].as<std::string>()};
        const val changes = page["changes"];
        for (std::size_t k = 0; k < one.Changes.size() && !changes.isUndefined(); ++k)
            one.Changes[k] = static_cast<korvena::TKindChange>(changes[k].as<int>());
        saved.push_back(std::move(one));
    }
    return korvena::PagesSavedAccount(saved);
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

// The module's memory, which only grows: the page ends a worker grown big.
double MemoryBytes() { return static_cast<double>(emscripten_get_heap_size()); }

}  // namespace

EMSCRIPTEN_BINDINGS(korvena_reader) {
    using namespace emscripten;
    korvena::BindRequest();
    value_object<korvena::TPageReading>("TPageReading")
        .field("read", &korvena::TPageReading::Read)
        .field("encoding", &korvena::TPageReading::Encoding)
        .field("message", &korvena::TPageReading::Message)
        .field("request", &korvena::TPageReading::Request);
    enum_<korvena::TFileFailure>("TFileFailure")
        .value("Missing", korvena::TFileFailure::Missing)
        .value("Folder", korvena::TFileFailure::Folder)
        .value("Unreadable", korvena::TFileFailure::Unreadable)
        .value("Changed", korvena::TFileFailure::Changed)
        .value("TooLarge", korvena::TFileFailure::TooLarge)
        .value("Failed", korvena::TFileFailure::Failed)
        .value("Pipe", korvena::TFileFailure::Pipe)
        .value("Device", korvena::TFileFailure::Device)
        .value("Socket", korvena::TFileFailure::Socket)
        .value("NotAFile", korvena::TFileFailure::NotAFile);
    function("ReadPage", &ReadPageBytes);
    function("WritePage", &WritePageBytes);
    function("SeveralRead", &SeveralRead);
    function("SeveralSaved", &SeveralSaved);
    function("ReadMetas", &ReadMetaBytes);
    function("Decode", &DecodeBytes);
    function("SingleByteEncodings", &SingleByteNames);
    function("FileFailureMessage", &FileFailure);
    function("OthersNotReadNote", &korvena::OthersNotReadNote);
    function("MemoryBytes", &MemoryBytes);
    constant("PageLimit", static_cast<double>(korvena::kPageLimit));
}
