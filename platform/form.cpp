// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A window's own business apart from its size and place (form_geometry.cpp):
// its background and the mouse moves over no control.
#include "platform/form.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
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

void Form::AcceptFiles() {
    setAcceptDrops(true);
    // The fields take drops of their own (text, and a file's address as
    // text): a file must reach the window first.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

static QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    }
    return paths;
}

// Addresses (files or web links) are the window's to take or refuse; a drag
// of bare text is the field's.
bool Form::TakeFileDrag(QEvent* event) {
    auto* drag = static_cast<QDropEvent*>(event);
    const QMimeData* data = drag->mimeData();
    if (!data->hasUrls()) return false;
    const QStringList paths = LocalFiles(data);
    if (paths.isEmpty()) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        emit filesDropped(paths, int(data->urls().size() - paths.size()));
    return true;
}

void Form::dragEnterEvent(QDragEnterEvent* event) { TakeFileDrag(event); }

void Form::dragMoveEvent(QDragMoveEvent* event) { TakeFileDrag(event); }

void Form::AcceptUndo(bool on) {
    // Keys go to the focused control, which takes Ctrl+Z as its own before
    // any shortcut sees it: only a filter on the application is asked first.
    qApp->removeEventFilter(this);
    if (on) qApp->installEventFilter(this);
}

static bool HasOwnUndo(QObject* control) {
    if (auto* box = qobject_cast<QComboBox*>(control)) control = box->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->isUndoAvailable();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return text->document()->isUndoAvailable();
    return false;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    // Watching the application too (AcceptUndo), it sees other windows' events.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return TakeFileDrag(event);
        case QEvent::KeyPress:
            break;
        default:
            return false;
    }
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) || HasOwnUndo(watched))
        return false;
    emit undoAsked();
    return true;
}

void Form::dropEvent(QDropEvent* event) { TakeFileDrag(event); }

}  // namespace plat
