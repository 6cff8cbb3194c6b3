// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads the META lines of an existing page back into the fields' values, as a
// browser would see them: decoded and parsed the way browsers do. Plain C++
// like the composer; the windows and the web page hand it the bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/tags.h"

namespace korvena {

// Pages larger than this are refused before they are read: a read of a
// page dense with tags takes 24 times its size at its peak, the tree
// mostly, and the web page's reader has 2 GiB in all. A page made big by
// an inline picture takes under 5 times its size, and is read.
inline constexpr std::size_t kPageLimit = 128u << 20;

struct TPageReading {
    // True when Request holds every field's value; false leaves the fields as
    // they were, and Message says why.
    bool Read = false;
    TTagRequest Request;
    // The WHATWG name of the encoding the bytes were read as.
    std::string Encoding;
    // One short Bulgarian paragraph: what was read, from which encoding, and
    // what did not fit.
    std::string Message;
};

// `name`, the file's name as the user knows it, heads the account of a read.
TPageReading ReadPage(std::string_view bytes, std::string_view name = {});

// Field by field, in the composer's order: `theirs` where `mine` still
// equals `base`, else `mine`. A read merges into what the user typed while
// it ran (base: the fields when it began); undoing it merges back (base:
// what the read put in). `kept` gets the META names of the fields where
// `mine` won over a different `theirs`.
TTagRequest MergeFields(const TTagRequest& base, const TTagRequest& mine, const TTagRequest& theirs,
                        std::vector<std::string>* kept = nullptr);

// The sentence a read's message ends with when fields kept the user's typing.
std::string KeptTypingNote(const std::vector<std::string>& kept);

// The sentence a read's message ends with when more than one file was
// dropped: `others` of them were left unread.
std::string OthersNotReadNote(int others);

// One META element's attributes, as the parser gives them.
struct TMetaElement {
    std::string Name, HttpEquiv, Content, Charset;
    bool HasContent = false, HasCharset = false;
    // Where its tag stands in the decoded text: [Begin, End).
    std::size_t Begin = 0, End = 0;
};

// The META elements of a page in document order (those of
// document.querySelectorAll('meta')), and the encoding it was read as; or,
// for bytes that are no page to read, why (Refusal, in Bulgarian).
struct TPageMetas {
    std::string Encoding;
    std::string Refusal;
    std::size_t Replaced = 0;  // broken characters read as U+FFFD
    // The bytes end inside a tag, an attribute's value or a comment, as a
    // page does while an editor is still writing it.
    bool CutShort = false;
    std::vector<TMetaElement> Metas;
    // Where lines go at the start of the head, in the decoded text: after
    // its tag, or before what began it when the page has no <head>.
    std::size_t HeadAt = 0;
    bool HeadTagged = false;
};

// `text`, when given, gets the bytes as decoded (the offsets are into it).
TPageMetas ReadMetas(std::string_view bytes, std::string* text = nullptr);

// The kind (an index into kKinds) a META line is of, if any: a charset or
// an http-equiv one first, as a browser takes http-equiv over name.
std::optional<std::size_t> KindOfMeta(const TMetaElement& meta);

// Why a page's value stayed out of its field, or did not go in as it stood.
enum class TUnfitWhy {
    NotInList,   // no entry of the kind's list is it
    NotANumber,  // no count of days
    HeldTo,      // a count of days past the limits, held to Count
    MoreLines,   // Count more lines of the kind after the first, which counts
    NoEncoding,  // a Content-Type that names no charset
};

struct TUnfit {
    std::size_t Kind;  // in kKinds
    TUnfitWhy Why;
    std::string Value;  // as the page has it (for a charset, the label)
    int Count = 0;
};

// The values of the first META line of each kind, as the fields take them.
struct TPageValues {
    TTagRequest Request;
    int Taken = 0;           // values that went into their fields
    bool Found = false;      // any line of the kinds at all
    std::size_t Others = 0;  // lines of no kind: viewport, og:, verification...
    std::vector<TUnfit> Unfit;
};

TPageValues TakeValues(const std::vector<TMetaElement>& metas);

// The Bulgarian account of a page's values, headed by `name` when given.
std::string Account(const TPageMetas& page, const TPageValues& values, std::string_view name);

// Failures met before the bytes reach ReadPage, and Failed: a read that
// broke off for any other reason (memory ran out). The web page names them
// as the reader module binds them.
enum class TFileFailure {
    Missing,
    Folder,
    Unreadable,
    Changed,
    TooLarge,
    Failed,
    Pipe,
    Device,
    Socket,
    NotAFile  // names that are no regular file
};

// The Bulgarian message for one of them; `name` is the file's name as the
// user knows it.
std::string FileFailureMessage(TFileFailure failure, std::string_view name);

// The WHATWG encoding a label names ("cp1251" -> "windows-1251"), or empty.
std::string EncodingForLabel(std::string_view label);

}  // namespace korvena
