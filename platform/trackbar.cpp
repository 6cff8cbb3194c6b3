// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/trackbar.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace plat {

namespace {
// Draws a horizontal slider and turns mouse input into slider positions. PositionOf maps a value
// to an x coordinate and ValueAt maps back over the same channel, so painting, hit testing and
// dragging agree. A press on the thumb starts a drag that keeps dragOffset_; a press elsewhere
// pages toward pressX_, and sliderChange ends the paging once the thumb gets there. Releasing the
// mouse ends either one.
constexpr int kTop = 2;         // space above the thumb
constexpr int kTickLength = 3;  // end ticks below the thumb
constexpr int kChannelHeight = 6;
}  // namespace

TrackBar::TrackBar(QWidget* parent) : QAbstractSlider(parent), Designed(this) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackBar::setSelectionStart(int value) {
    selStart_ = value;
    update();
}

void TrackBar::setSelectionEnd(int value) {
    selEnd_ = value;
    update();
}

void TrackBar::setThumbLength(int length) {
    // The width, the tip and the channel ends derive from this length; the minimum of 6 still
    // gives a thumb 4 pixels wide.
    thumbLength_ = std::max(length, 6);
    update();
}

QSize TrackBar::sizeHint() const { return {150, kTop + thumbLength_ + kTickLength + 1}; }

// Values outside the range are clamped to its ends, and an empty range gives the left end instead
// of dividing by zero. At width 150 and thumb length 20 the channel runs from 7 to 142, so 30 in a
// range of 0 to 60 lands at 7 + 135 * 30 / 60 = 74.
int TrackBar::PositionOf(int value) const {
    const int span = maximum() - minimum();
    if (span <= 0) {
        return ChannelLeft();
    }
    const int clamped = std::clamp(value, minimum(), maximum());
    return ChannelLeft() + (ChannelRight() - ChannelLeft()) * (clamped - minimum()) / span;
}

int TrackBar::ValueAt(int x) const {
    const int width = ChannelRight() - ChannelLeft();
    if (width <= 0) {
        return minimum();
    }
    const int span = maximum() - minimum();
    const int offset = std::clamp(x - ChannelLeft(), 0, width);
    // Adding half the width rounds to the nearest value. In the example for PositionOf, x = 74
    // gives (67 * 60 + 67) / 135 = 30, the value it came from.
    return minimum() + (offset * span + width / 2) / width;
}

QRect TrackBar::ThumbRect() const {
    const int w = ThumbWidth();
    return {PositionOf(sliderPosition()) - w / 2, kTop, w, thumbLength_};
}

void TrackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));

    // Channel: a sunken groove with the selection band drawn inside it.
    const int channelTop = kTop + (thumbLength_ - kTickLength) / 2 - kChannelHeight / 2;
    // The groove reaches 2 pixels past the first and last thumb positions.
    const QRect channel(ChannelLeft() - 2, channelTop, ChannelRight() - ChannelLeft() + 5,
                        kChannelHeight);
    p.fillRect(channel, pal.color(QPalette::Base));
    // Equal ends, as at the start, mean no selection. The band is a row short at top and bottom,
    // leaving the groove's edge lines visible.
    if (selEnd_ > selStart_) {
        const QRect band(QPoint(PositionOf(selStart_), channel.top() + 1),
                         QPoint(PositionOf(selEnd_), channel.bottom() - 1));
        p.fillRect(band, pal.color(QPalette::Highlight));
    }
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(channel.topLeft(), channel.topRight());
    p.drawLine(channel.topLeft(), channel.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(channel.bottomLeft(), channel.bottomRight());
    p.drawLine(channel.topRight(), channel.bottomRight());

    // Tick marks below the thumb, at the two ends of the range only.
    p.setPen(pal.color(QPalette::ButtonText));
    const int tickTop = kTop + thumbLength_ + 1;
    for (int value : {minimum(), maximum()}) {
        const int x = PositionOf(value);
        p.drawLine(x, tickTop, x, tickTop + kTickLength - 1);
    }

    // Thumb: a raised key whose lower end points down at the ticks.
    const QRect t = ThumbRect();
    // The lower corners are cut by half the width, so that both slopes meet at the thumb's centre,
    // the x of the value.
    const int tip = t.width() / 2;
    QPainterPath thumb;
    thumb.moveTo(t.left(), t.top());
    thumb.lineTo(t.right(), t.top());
    thumb.lineTo(t.right(), t.bottom() - tip);
    thumb.lineTo(t.left() + tip, t.bottom());
    thumb.lineTo(t.left(), t.bottom() - tip);
    thumb.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(thumb, isSliderDown() ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawPath(thumb);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(t.left() + 1, t.top() + 1, t.right() - 1, t.top() + 1);
    p.drawLine(t.left() + 1, t.top() + 1, t.left() + 1, t.bottom() - tip);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(t.right() - 1, t.top() + 1, t.right() - 1, t.bottom() - tip);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(0, 0, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const int x = event->position().toPoint().x();
    if (ThumbRect().contains(event->position().toPoint())) {
        // Remembers how far from the thumb's centre it was grabbed; without this the thumb would
        // jump to the pointer on the first move.
        dragOffset_ = x - PositionOf(sliderPosition());
        setSliderDown(true);
        update();
        return;
    }
    // A press on the channel pages toward it, repeating while held.
    pressX_ = x;
    const auto action = x < PositionOf(sliderPosition()) ? SliderPageStepSub : SliderPageStepAdd;
    triggerAction(action);
    setRepeatAction(action);
}

void TrackBar::sliderChange(SliderChange change) {
    QAbstractSlider::sliderChange(change);
    // The thumb's new place is compared with the press in the direction of paging, so paging does
    // not run on past the pointer and back.
    const int x = PositionOf(sliderPosition());
    if ((repeatAction() == SliderPageStepAdd && x >= pressX_) ||
        (repeatAction() == SliderPageStepSub && x <= pressX_)) {
        setRepeatAction(SliderNoAction);
    }
    // The days are part of what a screen reader calls the bar.
    if (change == SliderValueChange && QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    // ValueAt clamps, so dragging beyond the channel holds the thumb at that end.
    setSliderPosition(ValueAt(event->position().toPoint().x() - dragOffset_));
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Stops paging first, whichever button was released; a drag is ended only if one was under
    // way.
    setRepeatAction(SliderNoAction);
    if (isSliderDown()) {
        setSliderDown(false);
        update();
    }
}

}  // namespace plat
