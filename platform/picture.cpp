// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Pictures: JPEGs from the resources at the screen's density, and the key
// that clicks one from anywhere in its window.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <array>

#include "platform/image.h"
#include "platform/jpeg.h"

namespace plat {

Image::Image(QWidget* parent) : Clickable<QWidget>(parent), Designed(this) {
    setMouseTracking(true);
}

static QImage DecodeResource(const QString& resource) {
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? DecodeJpeg(file.readAll()) : QImage();
}

void Image::setPicture(const QString& resource) {
    picture_ = resource;
    image_ = DecodeResource(resource);
    denser_.clear();
    update();
}

const QImage& Image::PictureFor(qreal pixelRatio) const {
    // The least dense picture at least as dense as the screen, so that it
    // is only ever scaled down; the densest where none is. The denser ones
    // are read only when a screen asks for them: most never do. (Not
    // QIcon::addFile per density: that decodes with Qt's JPEG plug-in, where
    // the pictures are libjpeg's to decode, clipped, never scaled up.)
    static constexpr std::array<qreal, 2> kDenser{1.5, 2.0};
    const QImage* best = &image_;
    for (std::size_t i = 0; i < kDenser.size() && best->devicePixelRatio() < pixelRatio; ++i) {
        if (denser_.size() == i) {
            const qsizetype dot = picture_.lastIndexOf(u'.');
            QImage denser = DecodeResource(
                picture_.left(dot) + QStringLiteral("@%1x").arg(kDenser[i]) + picture_.mid(dot));
            denser.setDevicePixelRatio(kDenser[i]);
            denser_.push_back(std::move(denser));
        }
        if (!denser_[i].isNull()) {
            best = &denser_[i];
        }
    }
    return *best;
}

void Image::setShortcut(const QKeySequence& keys) {
    shortcut_ = keys;
    // Keys go to the focused control, or to an open list's own window: only
    // a filter on the application sees them all before any control acts.
    // (Not QShortcut: an open list's popup takes the keys from its window and
    // picks on Enter with any modifier, so the filter would be needed anyway.)
    qApp->removeEventFilter(this);
    if (!shortcut_.isEmpty()) {
        qApp->installEventFilter(this);
    }
}

bool Image::IsShortcut(const QKeyEvent& key) const {
    const auto plain = [](QKeyCombination keys) {
        const Qt::Key k = keys.key() == Qt::Key_Enter ? Qt::Key_Return : keys.key();
        return QKeyCombination(keys.keyboardModifiers() & ~Qt::KeypadModifier, k);
    };
    return shortcut_.count() == 1 && plain(key.keyCombination()) == plain(shortcut_[0]);
}

bool Image::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType() ||
        !isEnabled()) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!IsShortcut(key)) {
        return false;
    }
    // Only keys pressed in this window; a drop-down list is a window of its
    // own whose parent is its box.
    auto* target = static_cast<QWidget*>(watched);
    QComboBox* box = nullptr;
    QWidget* w = target;
    for (; w != nullptr && w != window(); w = w->parentWidget()) {
        if (box == nullptr) {
            box = qobject_cast<QComboBox*>(w);
        }
    }
    if (w == nullptr) {
        return false;
    }
    // An open list would take Enter with any modifier as a pick before the
    // press arrives: claim the key, so that the press comes here.
    if (!press) {
        event->accept();
        return true;
    }
    // A held key repeats its press: one request per press.
    if (!key.isAutoRepeat()) {
        // As a click elsewhere would, this closes an open list, picking nothing.
        if (box != nullptr && box->view()->isVisible()) {
            box->hidePopup();
        }
        emit click();
    }
    return true;
}

void Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(rect());
        painter.drawImage(QPoint(0, 0), PictureFor(devicePixelRatioF()));
    }
}

}  // namespace plat
