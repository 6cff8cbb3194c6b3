// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The multi-byte encodings by the browser's own TextDecoder (Node's too,
// whose ICU is full), which decodes exactly as the page would be read.
#include <emscripten.h>

#include <cstdlib>

#include "tags/decode.h"

namespace korvena {

namespace {

// The text as UTF-8 in memory the caller frees, its length in `decoded`
// (a NUL may be in it), or null when this JavaScript has no decoder for the
// label.
// clang-format off
EM_JS(char*, KorvenaTextDecode, (const char* label, const char* bytes, std::size_t length,
                                  std::size_t* decoded), {
    let text;
    try {
        text = new TextDecoder(UTF8ToString(label)).decode(HEAPU8.subarray(bytes, bytes + length));
    } catch (e) {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    if (out) {
        stringToUTF8(text, out, size);
        HEAPU32[decoded >> 2] = size - 1;
    }
    return out;
});
// clang-format on

}  // namespace

std::optional<std::string> PlatformDecode(std::string_view encoding, std::string_view bytes) {
    if (encoding != "shift_jis" && encoding != "iso-2022-jp" && encoding != "euc-kr")
        return std::nullopt;
    const std::string label{encoding};
    std::size_t length = 0;
    char* text = KorvenaTextDecode(label.c_str(), bytes.data(), bytes.size(), &length);
    if (!text) return std::nullopt;
    std::string out{text, length};
    std::free(text);
    return out;
}

// Browsers give a page no encoder but UTF-8's: what the writer puts into a
// page in these encodings is ASCII and character references.
std::optional<std::string> PlatformEncode(std::string_view, std::string_view) {
    return std::nullopt;
}

}  // namespace korvena
