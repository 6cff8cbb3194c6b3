// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A window's own business apart from its size and place (form_geometry.cpp):
// its background and the mouse moves over no control.
#include "platform/form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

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

static QString FirstLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

void Form::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form::dropEvent(QDropEvent* event) {
    const QString path = FirstLocalFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    emit fileDropped(path);
}

}  // namespace plat
