// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A horizontal track bar drawn the way the input window expects: a channel
// holding a selection band, a thumb pointing down, and tick marks below.
#pragma once

#include <QAbstractSlider>

#include "platform/designed.h"

namespace plat {

class TrackBar : public QAbstractSlider, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(int selectionStart READ selectionStart WRITE setSelectionStart)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd)
    Q_PROPERTY(int thumbLength READ thumbLength WRITE setThumbLength)
    // What the value counts, for screen readers ("7 дни").
    Q_PROPERTY(QString unit READ unit WRITE setUnit)
  public:
    explicit TrackBar(QWidget* parent = nullptr);

    int selectionStart() const { return selStart_; }
    void setSelectionStart(int value);
    int selectionEnd() const { return selEnd_; }
    void setSelectionEnd(int value);
    int thumbLength() const { return thumbLength_; }
    void setThumbLength(int length);
    QString unit() const { return unit_; }
    void setUnit(const QString& unit) { unit_ = unit; }

    // Where the thumb is drawn and where a press grabs it.
    QRect ThumbRect() const;
    // The x coordinate of a value along the channel.
    int PositionOf(int value) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;

  private:
    int ThumbWidth() const { return thumbLength_ / 2 + 1; }
    int ChannelLeft() const { return ThumbWidth() / 2 + 2; }
    int ChannelRight() const { return width() - ThumbWidth() / 2 - 3; }
    int ValueAt(int x) const;

    int selStart_ = 0;
    int selEnd_ = 0;
    int thumbLength_ = 20;
    QString unit_;
    int dragOffset_ = 0;
    int pressX_ = 0;  // paging while held stops when the thumb reaches it
};

}  // namespace plat
