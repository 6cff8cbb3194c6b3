// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/memo_text.h"

#include <QList>
#include <algorithm>

namespace plat {

char16_t StandIn(char16_t c) {
    switch (c) {
        case u'\r':
            return u'\u240D';  // SYMBOL FOR CARRIAGE RETURN
        case u'\n':
            return u'\u240A';  // SYMBOL FOR LINE FEED
        case u'\u2029':
            return u'\u00B6';
        case u'\uFDD0':
        case u'\uFDD1':
            return u'\uFFFD';
        default:
            return 0;
    }
}

void DisplayBuilder::Append(QStringView text) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (pendingCr_) {
            pendingCr_ = false;
            if (c == u'\n') {
                NewLine();
                continue;
            }
            FlushCr();
        }
        if (c == u'\r') {
            pendingCr_ = true;
            continue;
        }
        if (c == u'\n' && breaks_ == Breaks::Any) {
            NewLine();
            continue;
        }
        Put(c);
    }
}

QString DisplayBuilder::Finish() {
    if (pendingCr_) {
        pendingCr_ = false;
        FlushCr();
    }
    return std::move(display_);
}

void DisplayBuilder::FlushCr() {
    if (breaks_ == Breaks::Any) {
        NewLine();
    } else {
        Put(u'\r');
    }
}

void DisplayBuilder::NewLine() {
    display_ += QLatin1Char('\n');
    ++block_;
    column_ = 0;
    last_ = 0;
}

void DisplayBuilder::Put(char16_t c) {
    // Start a new piece at the limit, but never between the two halves of a
    // surrogate pair (a stray half may stand anywhere).
    const bool pairEnds = QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last_);
    last_ = c;
    if (column_ >= pieceLength_ && !pairEnds) {
        display_ += QLatin1Char('\n');
        ++block_;
        column_ = 0;
        // block_ is already the new block's number. With a piece length of 4, "abcdef" becomes
        // "abcd\nef" and continuations holds 1.
        continuations.push_back(block_);
    }
    if (const char16_t standIn = StandIn(c)) {
        standIns.emplace_back(display_.size(), c);
        display_ += QChar(standIn);
    } else {
        display_ += QChar(c);
    }
    ++column_;
}

void AppendShown(QString& out, QStringView run, int position, int from, int to, char16_t original) {
    // Clips the run to the range: a run of 5 at position 10, asked for [12, 20), gives begin 12,
    // end 15 and so its last three characters.
    const int begin = std::max(from, position);
    const int end = std::min(to, position + static_cast<int>(run.size()));
    if (begin >= end) {
        return;
    }
    const QStringView part = run.mid(begin - position, end - begin);
    if (original == 0) {
        out += part;
        return;
    }
    const char16_t standIn = StandIn(original);
    for (const QChar c : part) {
        out += c.unicode() == standIn ? QChar(original) : c;
    }
}

}  // namespace plat
