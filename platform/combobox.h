// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The design's drop-down box: a prompt before a pick, and an entry only
// when one is picked.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QString>
#include <span>
#include <string_view>

#include "platform/designed.h"

namespace plat {

// A drop-down box with an editable text part. The selected entry is the one
// whose text the box holds: typing text that is no entry selects none, and
// currentIndex() says so too. Before a pick the box shows its prompt.
class ComboBox : public QComboBox, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(QFont designFont READ designFont WRITE setDesignFont)
    // The text shown before anything is picked; it is no entry.
    Q_PROPERTY(QString text READ text WRITE setText)
    // Height of a row of the drop-down list, in pixels.
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
  public:
    // The rows' height unless the definition gives one.
    static constexpr int kDefaultItemHeight = 13;

    explicit ComboBox(QWidget* parent = nullptr);

    QString text() const { return prompt_; }
    void setText(const QString& prompt);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    // Replaces the entries and shows the prompt again, nothing selected.
    void SetEntries(std::span<const std::string_view> entries);
    // The selected entry, -1 for none.
    int ItemIndex() const { return currentIndex(); }
    // Picks entry `index`; no entry (-1) shows the prompt again, or the
    // stand-in while there is one.
    void SetItemIndex(int index);
    // A text shown in the prompt's place while no entry is picked (several
    // pages that differ here); empty: the prompt again.
    void SetStandIn(const QString& text);

  private:
    void FollowText(const QString& text);

    QString prompt_, standIn_;
    int itemHeight_ = 0;
};

}  // namespace plat
