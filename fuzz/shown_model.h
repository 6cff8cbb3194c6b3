// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <vector>

#include "platform/memo_text.h"

namespace plat {

// The shape a document takes from a DisplayBuilder's output, without a
// document, for the fuzzer to check the text handling against.
class ShownModel {
  public:
    ShownModel(const QString& display, const DisplayBuilder& built);

    class Block {
      public:
        Block(const ShownModel* model, std::size_t index) : model_(model), index_(index) {}
        bool isValid() const { return index_ < model_->blocks_.size(); }
        int position() const { return model_->blocks_[index_].position; }
        Block next() const { return {model_, index_ + 1}; }
        bool continues() const { return model_->blocks_[index_].continues; }
        template <class Fn>
        void forEachRun(Fn&& fn) const {
            for (const Run& run : model_->blocks_[index_].runs) {
                fn(QStringView(model_->display_).mid(run.position, run.length), run.position,
                   run.original);
            }
        }

      private:
        const ShownModel* model_;
        std::size_t index_;
    };

    Block first() const { return {this, 0}; }
    // Document positions run to the end of the last block.
    int end() const { return static_cast<int>(display_.size()); }
    std::size_t blockCount() const { return blocks_.size(); }
    int longestBlock() const;

  private:
    struct Run {
        int position;
        int length;
        char16_t original;
    };
    struct BlockData {
        int position;
        int length;
        bool continues;
        std::vector<Run> runs;
    };

    QString display_;
    std::vector<BlockData> blocks_;
};

}  // namespace plat
