// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A window's own business apart from its size and place (form_geometry.cpp):
// its background and the mouse moves over no control.
#include "platform/form.h"

#include <QMouseEvent>
#include <QPalette>

namespace plat {

Form::Form(QWidget* parent) : QWidget(parent), Designed(this) { setMouseTracking(true); }

void Form::setColor(const QString& name) {
    color_ = name;
    QPalette colours = palette();
    if (name == QLatin1String("clBtnFace")) {
        // The system's button-face colour, whatever the style's window colour is.
        colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    } else if (name == QLatin1String("clBlack")) {
        colours.setColor(QPalette::Window, Qt::black);
    } else {
        qWarning("Form %s: unknown colour %s", qPrintable(objectName()), qPrintable(name));
        return;
    }
    setPalette(colours);
    setAutoFillBackground(true);
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    // Moves over labels and pictures bubble up to here; only moves over no
    // control count.
    if (childAt(event->position().toPoint()) == nullptr) {
        emit mouseMove();
    }
    QWidget::mouseMoveEvent(event);
}

}  // namespace plat
