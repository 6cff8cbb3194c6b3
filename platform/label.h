// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Labels as the design has them: text that may be clicked.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

#include "platform/clickable.h"
#include "platform/designed.h"

namespace plat {

// A text label that sizes itself to its text, shown as plain text.
class Label : public Clickable<QLabel>, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(QFont designFont READ designFont WRITE setDesignFont)
    // The text's colour, where it is not the window's.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
  public:
    explicit Label(QWidget* parent = nullptr);

    QColor textColor() const { return palette().color(QPalette::WindowText); }
    void setTextColor(const QColor& colour);

    void SetCaption(const QString& caption);

  signals:
    void click();
    void mouseMove();

  protected:
    void EmitClick() override { emit click(); }
    void EmitMouseMove() override { emit mouseMove(); }
};

// A label that opens something when clicked: a screen reader announces it
// as a link.
class LinkLabel : public Label {
    Q_OBJECT
  public:
    using Label::Label;
};

}  // namespace plat
