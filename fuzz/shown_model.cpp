// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "fuzz/shown_model.h"

#include <algorithm>

namespace plat {

ShownModel::ShownModel(const QString& display, const DisplayBuilder& built) : display_(display) {
    int position = 0;
    for (const QStringView line : QStringView(display_).split(u'\n')) {
        blocks_.push_back({position, static_cast<int>(line.size()), false, {}});
        // The extra one steps over the newline, which belongs to no block: "ab\ncd" gives blocks
        // at 0 and 3, each of length 2.
        position += static_cast<int>(line.size()) + 1;
    }
    for (const int block : built.continuations) {
        blocks_.at(static_cast<std::size_t>(block)).continues = true;
    }
    auto standIn = built.standIns.begin();
    for (BlockData& block : blocks_) {
        const int end = block.position + block.length;
        int at = block.position;
        for (; standIn != built.standIns.end() && standIn->first < end; ++standIn) {
            const int mark = static_cast<int>(standIn->first);
            if (mark > at) {
                block.runs.push_back({at, mark - at, 0});
            }
            block.runs.push_back({mark, 1, standIn->second});
            at = mark + 1;
        }
        if (end > at) {
            block.runs.push_back({at, end - at, 0});
        }
    }
}

// Counts UTF-16 units without the newline.
int ShownModel::longestBlock() const {
    int longest = 0;
    for (const BlockData& block : blocks_) {
        longest = std::max(longest, block.length);
    }
    return longest;
}

}  // namespace plat
