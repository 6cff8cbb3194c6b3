// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/decode.h"

#include <array>
#include <cstdint>

#include "tags/reader.h"
#include "tags/text.h"

namespace korvena {

namespace {

// Turns page bytes in a named encoding into UTF-8 text and counts what had to be replaced.
// EncodingForLabel maps a label to the name that Decode compares exactly; Decode then picks the
// UTF-8, UTF-16 or table-driven decoder here and hands other names to PlatformDecode. The tables
// and labels come from encoding_tables.inc and are only read.
struct TSingleByte {
    std::string_view Name;
    // Indexed by byte minus 0x80, so byte 0x80 reads entry 0 and 0xFF entry 127; lower bytes are
    // ASCII and skip the table.
    std::array<std::uint16_t, 128> Upper;
};
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct TLabel {
    std::string_view Label;
    std::string_view Name;
};

#include "encoding_tables.inc"

const TSingleByte* SingleByte(std::string_view name) {
    for (const TSingleByte& table : kSingleByte) {
        if (table.Name == name) return &table;
    }
    return nullptr;
}

// A byte the index leaves unmapped is U+FFFD in the table.
std::string FromSingleByte(std::string_view bytes, const TSingleByte& table,
                           std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            const std::uint16_t point = table.Upper[byte - 0x80];
            if (point == kReplacement) ++replaced;
            AppendUtf8(out, point);
        }
    }
    return out;
}

// UTF-16 with the surrogates paired; a lone one, or an odd last byte,
// becomes U+FFFD as in a browser.
std::string FromUtf16(std::string_view bytes, bool bigEndian, std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size());
    // Reads bytes i and i + 1, so the caller must have checked that both exist.
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        // A pair needs four bytes, up to i + 3. A high surrogate without its low one falls through
        // and is replaced alone, so the unit after it is still read in its own right.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // skips the low half, which would otherwise count as a lone surrogate.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
            ++replaced;
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < bytes.size()) {
        AppendUtf8(out, kReplacement);
        ++replaced;
    }
    return out;
}

// Valid UTF-8 is passed on; each broken sequence becomes one U+FFFD, as
// browsers decode it, and is counted.
std::string CleanUtf8(std::string_view bytes, std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Starts at 1 so that a broken sequence moves the loop on even if the call leaves it
        // alone.
        std::size_t subpart = 1;
        const std::size_t length = Utf8SequenceLength(bytes, pos, &subpart);
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            ++replaced;
            pos += subpart;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

}  // namespace

// Stops at the first broken sequence; empty input counts as UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Adds to `replaced` and never resets it, so the caller sets the starting count.
std::optional<std::string> Decode(std::string_view encoding, std::string_view bytes,
                                  std::size_t& replaced) {
    if (encoding == "utf-8") return CleanUtf8(bytes, replaced);
    if (encoding == "utf-16le" || encoding == "utf-16be")
        return FromUtf16(bytes, encoding == "utf-16be", replaced);
    if (const TSingleByte* table = SingleByte(encoding))
        return FromSingleByte(bytes, *table, replaced);
    std::optional<std::string> text = PlatformDecode(encoding, bytes);
    // These encodings cannot hold U+FFFD itself: each one is a broken byte.
    if (text) {
        // Stepping past each match keeps find from returning the same one forever.
        for (std::size_t at = 0; (at = text->find(kReplacementUtf8, at)) != std::string::npos;
             at += kReplacementUtf8.size())
            ++replaced;
    }
    return text;
}

std::vector<std::string_view> SingleByteEncodings() {
    std::vector<std::string_view> names;
    for (const TSingleByte& table : kSingleByte) names.push_back(table.Name);
    return names;
}

// The first matching label wins; an unknown one gives an empty string.
std::string EncodingForLabel(std::string_view label) {
    const std::string_view wanted = Trimmed(label);
    for (const TLabel& entry : kLabels) {
        if (SameAscii(entry.Label, wanted)) return std::string{entry.Name};
    }
    return {};
}

}  // namespace korvena
