// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Labels, and the click and mouse-move events that labels and pictures share.
#include "platform/label.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/clickable.h"

namespace plat {

template <class Base>
void Clickable<Base>::mousePressEvent(QMouseEvent* event) {
    // Pressing a second button while the left is held clears this, so the left release that
    // follows makes no click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

template <class Base>
void Clickable<Base>::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press, even with the pointer outside it;
    // letting go out there cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       this->rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        EmitClick();
    }
}

template <class Base>
void Clickable<Base>::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    EmitMouseMove();
}

Label::Label(QWidget* parent) : Clickable<QLabel>(parent), Designed(this) {
    // Without tracking, Qt reports moves only while a button is held, and mouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void Label::setTextColor(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);  // every state: active, inactive, disabled
    setPalette(colours);
}

// QLabel does not resize itself when its text changes outside a layout.
void Label::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

// The template's bodies are visible only in this source file, so each base used elsewhere must be
// instantiated here or linking fails.
template class Clickable<QLabel>;
template class Clickable<QWidget>;

}  // namespace plat
