// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// How a memo's exact text becomes what its text document shows, and how the
// shown text is read back. Widget-free, so that it can be tested and fuzzed
// on its own.
//
// The document would turn CR, LF, U+2029 and its own frame markers into
// paragraph breaks; they are shown as visible stand-ins instead and marked
// with the character they replace. Lines longer than the piece length are
// shown as several blocks, each marked as continuing the line before it.
#pragma once

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace plat {

// Lines longer than this are shown in pieces of this many characters.
inline constexpr int kMemoPieceLength = 16384;

// The stand-in shown for a character the document cannot hold, or 0.
char16_t StandIn(char16_t c);

// Turns exact text into what the document is given: "\n" between lines and
// between the pieces of a long line, stand-ins for the characters above.
class DisplayBuilder {
  public:
    // Which characters end a line. Exact text knows only CR LF; pasted text
    // also breaks at a lone CR or LF.
    enum class Breaks { CrLf, Any };

    DisplayBuilder(Breaks breaks, int firstColumn, int pieceLength = kMemoPieceLength)
        : breaks_(breaks), pieceLength_(pieceLength), column_(firstColumn) {}

    void Reserve(qsizetype size) { display_.reserve(size); }
    // A CR LF may be split across two calls.
    void Append(QStringView text);
    // The display text. `continuations` lists the blocks (counted from the
    // first one written) that continue the line before them, `standIns` the
    // positions of stand-ins with the characters they replace.
    QString Finish();

    std::vector<int> continuations;
    std::vector<std::pair<qsizetype, char16_t>> standIns;

  private:
    void NewLine();
    void Put(char16_t c);
    void FlushCr();

    Breaks breaks_;
    int pieceLength_;
    QString display_;
    int block_ = 0;
    int column_;
    char16_t last_ = 0;
    bool pendingCr_ = false;
};

// Appends the characters of one run of shown text that fall in [from, to)
// to `out`. The run starts at document position `position`; when it is
// marked as a stand-in for `original`, that character is given back (typed
// characters next to a stand-in may share its mark, so only the stand-in
// itself is replaced).
void AppendShown(QString& out, QStringView run, int position, int from, int to, char16_t original);

// The exact text between document positions `from` and `to`, with
// `lineBreak` between lines. `Block` is any view of the shown blocks with
// isValid(), position(), next(), continues() and
// forEachRun(fn(QStringView run, int position, char16_t original)).
template <class Block>
QString ExtractShown(Block block, int from, int to, QStringView lineBreak) {
    QString text;
    if (to <= from) {
        return text;
    }
    text.reserve(to - from);
    for (; block.isValid() && block.position() <= to; block = block.next()) {
        if (block.position() > from && !block.continues()) {
            text += lineBreak;
        }
        block.forEachRun([&](QStringView run, int position, char16_t original) {
            AppendShown(text, run, position, from, to, original);
        });
    }
    return text;
}

}  // namespace plat
