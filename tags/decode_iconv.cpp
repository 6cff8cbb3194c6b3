// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The multi-byte encodings by glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "tags/decode.h"

namespace korvena {

namespace {

// The WHATWG's shift_jis and euc-kr are Microsoft's code pages 932 and
// 949 (backslash and tilde as in ASCII, the extended Hangul), which glibc
// names so.
const char* IconvName(std::string_view encoding) {
    if (encoding == "shift_jis") return "CP932";
    if (encoding == "euc-kr") return "CP949";
    if (encoding == "iso-2022-jp") return "ISO-2022-JP";
    return nullptr;
}

class TConverter {
  public:
    explicit TConverter(const char* from, const char* to = "UTF-8")
        : Handle(iconv_open(to, from)) {}
    ~TConverter() {
        if (Ok()) iconv_close(Handle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;
    bool Ok() const { return Handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle;
};

// Whether the character at `in` reads from a fresh start, after iconv said
// a sequence was broken: glibc's CP949 says so of some pairs it leaves
// unmapped (A2 E8) only once it has stepped over them, and stepping one
// byte more would take the next character's first.
bool SteppedOver(const char* name, const char* in, std::size_t left) {
    TConverter probe(name);
    if (!probe.Ok()) return false;
    char copy[2] = {in[0], left > 1 ? in[1] : '\0'};
    char* from = copy;
    std::size_t fromLeft = left > 1 ? 2 : 1;
    char buffer[16];
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const bool failed =
        iconv(probe.Handle, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1);
    return !(failed && errno == EILSEQ && from == copy);
}

// Runs `bytes` through the converter into `out`, and the call after them
// that ends a shifted state. `broken` is told of each error but E2BIG, with
// the input left; false from it ends the run, and Convert says so.
template <typename Broken>
bool Convert(TConverter& converter, std::string_view bytes, std::string& out, Broken broken) {
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    for (;;) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const bool draining = inLeft == 0;
        const std::size_t done = draining ? iconv(converter.Handle, nullptr, nullptr, &to, &toLeft)
                                          : iconv(converter.Handle, &in, &inLeft, &to, &toLeft);
        const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (error == E2BIG) continue;
        if (error != 0 && !broken(error, in, inLeft)) return false;
        if (error == 0 && draining) return true;
    }
}

}  // namespace

std::optional<std::string> PlatformDecode(std::string_view encoding, std::string_view bytes) {
    const char* name = IconvName(encoding);
    if (!name) return std::nullopt;
    TConverter converter(name);
    if (!converter.Ok()) return std::nullopt;

    const bool stateless = encoding != "iso-2022-jp";
    std::string out;
    Convert(converter, bytes, out, [&](int error, char*& in, std::size_t& inLeft) {
        out += "\xEF\xBF\xBD";
        if (error == EILSEQ) {
            // A broken sequence: one U+FFFD, and on from the next byte,
            // unless iconv has stepped over it already.
            if (inLeft > 0 && !(stateless && SteppedOver(name, in, inLeft))) ++in, --inLeft;
        } else {
            // Cut short at the end.
            inLeft = 0;
        }
        return true;
    });
    return out;
}

std::optional<std::string> PlatformEncode(std::string_view encoding, std::string_view utf8) {
    const char* name = IconvName(encoding);
    if (!name) return std::nullopt;
    TConverter converter("UTF-8", name);
    if (!converter.Ok()) return std::nullopt;

    std::string out;
    // No bytes for a character (EILSEQ), or a broken one (EINVAL).
    if (!Convert(converter, utf8, out, [](int, char*&, std::size_t&) { return false; }))
        return std::nullopt;
    return out;
}

}  // namespace korvena
