// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The click and mouse-move events that labels and pictures share.
#pragma once

#include <QMouseEvent>

namespace plat {

// Emits click on a left-button release inside the widget that was pressed
// inside it, and mouseMove for every move, button held or not.
template <class Base>
class Clickable : public Base {
  public:
    using Base::Base;

  protected:
    virtual void EmitClick() = 0;
    virtual void EmitMouseMove() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace plat
