// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// libFuzzer target for the memo's text handling: whatever goes in (UTF-16
// with lone surrogates, CR and LF alone or paired, U+2028, U+2029, NUL, the
// document's frame markers, lines around the piece length, CR LF split
// between appends) comes back exactly, both as the whole text and as a copy.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "fuzz/shown_model.h"
#include "platform/memo_text.h"

namespace {

using plat::DisplayBuilder;

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Shows `parts` as one text and reads the whole of it back.
QString RoundTrip(const QStringList& parts, DisplayBuilder::Breaks breaks, int firstColumn,
                  int piece, QStringView lineBreak, int* longest) {
    DisplayBuilder builder(breaks, firstColumn, piece);
    for (const QString& part : parts) {
        builder.Append(part);
    }
    const QString display = builder.Finish();
    // The document would break or hide these; they must reach it as stand-ins.
    for (const QChar c : display) {
        Check(c != u'\r' && c != u'\u2029' && c != u'\uFDD0' && c != u'\uFDD1');
    }
    const plat::ShownModel model(display, builder);
    *longest = model.longestBlock();
    return plat::ExtractShown(model.first(), 0, model.end(), lineBreak);
}

// Every line break as `lineBreak`: CR LF only for exact text, any of CR LF,
// CR and LF for pasted text.
QString Normalised(const QString& text, bool anyBreak, QStringView lineBreak) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += lineBreak;
            ++i;
        } else if (anyBreak && (c == u'\r' || c == u'\n')) {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    // Small pieces reach the piece boundary with short inputs.
    const int piece = 1 + data[0] % 8;
    const int firstColumn = data[1] % 12;
    const std::size_t split = data[2];
    data += 3;
    size -= 3;

    // Bytes become UTF-16 code units, mapped so that the characters that
    // matter come up often.
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        // Lone surrogate halves come from units of 0x8000 and up as well.
        static constexpr char16_t kSpecial[] = {
            u'\r',  u'\n',     u'\0',     u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1', 0xD83D,
            0xDE00, u'\u240D', u'\u240A', u'\u00B6', u'\uFFFD', u'a',      u'я'};
        text += unit < 0x8000 ? QChar(kSpecial[unit % std::size(kSpecial)]) : QChar(unit);
    }
    const qsizetype at = text.isEmpty() ? 0 : static_cast<qsizetype>(split) % (text.size() + 1);
    const QStringList parts{text.left(at), text.mid(at)};

    int longest = 0;
    // Exact text: the whole text with CR LF, and a copy with the platform's "\n".
    Check(RoundTrip(parts, DisplayBuilder::Breaks::CrLf, 0, piece, u"\r\n", &longest) == text);
    Check(longest <= piece + 1);  // a surrogate pair is never cut
    Check(RoundTrip(parts, DisplayBuilder::Breaks::CrLf, 0, piece, u"\n", &longest) ==
          Normalised(text, false, u"\n"));
    // Pasted text: every kind of line break becomes a line break.
    Check(RoundTrip(parts, DisplayBuilder::Breaks::Any, firstColumn, piece, u"\r\n", &longest) ==
          Normalised(text, true, u"\r\n"));
    return 0;
}
