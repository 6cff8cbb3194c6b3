// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The multi-byte encodings by Windows' own code pages.
#include <windows.h>

#include "tags/decode.h"
#include "tags/text.h"

namespace korvena {

namespace {

// The WHATWG's shift_jis and euc-kr are code pages 932 and 949;
// iso-2022-jp is 50220 (JIS X 0208 and ASCII, as browsers write it).
UINT CodePage(std::string_view encoding) {
    if (encoding == "shift_jis") return 932;
    if (encoding == "euc-kr") return 949;
    if (encoding == "iso-2022-jp") return 50220;
    return 0;
}

void AppendWide(std::string& out, const wchar_t* text, int length) {
    for (int i = 0; i < length; ++i) {
        std::uint32_t unit = static_cast<std::uint16_t>(text[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
            const std::uint32_t low = static_cast<std::uint16_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
}

// The bytes whole, refused (nothing) when any sequence is broken.
std::optional<std::string> Whole(UINT page, DWORD flags, std::string_view bytes) {
    if (bytes.empty()) return std::string{};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(page, flags, bytes.data(), size, wide.data(), length) != length)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    AppendWide(out, wide.data(), length);
    return out;
}

}  // namespace

std::optional<std::string> PlatformDecode(std::string_view encoding, std::string_view bytes) {
    const UINT page = CodePage(encoding);
    if (page == 0 || !IsValidCodePage(page)) return std::nullopt;
    // The stateful code page takes no error flag.
    if (page == 50220) return Whole(page, 0, bytes);
    if (auto whole = Whole(page, MB_ERR_INVALID_CHARS, bytes)) return whole;
    // A broken sequence somewhere: character by character, as the code page
    // splits them, each one it refuses a U+FFFD.
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<BYTE>(bytes[at]);
        std::size_t length = IsDBCSLeadByteEx(page, lead) && at + 1 < bytes.size() ? 2 : 1;
        if (auto one = Whole(page, MB_ERR_INVALID_CHARS, bytes.substr(at, length))) {
            out += *one;
        } else {
            AppendUtf8(out, kReplacement);
            length = 1;
        }
        at += length;
    }
    return out;
}

// Code pages 932 and 949 with no best fit, so that a character they lack is
// refused rather than written as a look-alike; 50220, absent from Wine,
// is left to references.
std::optional<std::string> PlatformEncode(std::string_view encoding, std::string_view utf8) {
    const UINT page = CodePage(encoding);
    if ((page != 932 && page != 949) || !IsValidCodePage(page)) return std::nullopt;
    if (utf8.empty()) return std::string{};
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    BOOL lacking = FALSE;
    const int bytes = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                          0, nullptr, &lacking);
    if (bytes <= 0 || lacking) return std::nullopt;
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), length, out.data(), bytes, nullptr,
                        &lacking);
    if (lacking) return std::nullopt;
    return out;
}

}  // namespace korvena
