// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Pictures as the design has them: a JPEG drawn at its size, which may be
// clicked, by the mouse or by a key.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/clickable.h"
#include "platform/designed.h"

namespace plat {

// Shows a JPEG from the resources at its natural size, anchored top-left and
// cut off at the control's edges; the rest of the control stays black.
class Image : public Clickable<QWidget>, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    // A JPEG resource, drawn at its size from the top-left corner, clipped.
    // Pictures drawn at higher densities beside it (NAME@1.5x.jpg,
    // NAME@2x.jpg) are drawn instead on scaled screens, at the same size.
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    // A key that clicks the picture from anywhere in its window, an open
    // drop-down list included, once per press; the picture still takes no
    // focus. The keypad's Enter counts as Return.
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut)
  public:
    explicit Image(QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    void setPicture(const QString& resource);
    const QImage& decoded() const { return image_; }
    // The picture drawn at this many screen pixels per pixel.
    const QImage& PictureFor(qreal pixelRatio) const;
    QKeySequence shortcut() const { return shortcut_; }
    void setShortcut(const QKeySequence& keys);

  signals:
    void click();
    void mouseMove();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EmitClick() override { emit click(); }
    void EmitMouseMove() override { emit mouseMove(); }

  private:
    bool IsShortcut(const QKeyEvent& key) const;

    QString picture_;
    QImage image_;
    mutable std::vector<QImage> denser_;  // by rising density, each read when first asked for
    QKeySequence shortcut_;
};

// A picture that does something when clicked: a screen reader announces it
// as a button it can press.
class ButtonImage : public Image {
    Q_OBJECT
  public:
    using Image::Image;
};

}  // namespace plat
