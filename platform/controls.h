// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The controls the windows are built from: thin Qt widgets that add what the
// forms expect (click and mouse-move events, pictures, CR LF text) and the
// properties a window definition sets beyond Qt's own. Those are real
// properties, so a misspelt name in a .ui file stops the build.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/designed.h"
#include "platform/memo.h"

namespace plat {

// Where a window of outer size `outer` designed to open at `place` goes in
// `area`: the same place when it fits, else moved the least that makes it
// fit, never above or left of the area.
QPoint PlaceInArea(QPoint place, QSize outer, const QRect& area);

// A window. Mouse moves reach it without a button held; mouseMove fires only
// where no control lies. Its size follows its controls (auto-size): the
// user can neither drag it larger nor maximise it. On Wayland, where the
// compositor decides a maximised window's size, it may be maximised, with
// its controls in their places, and takes its own size again on restore.
class Form : public QWidget, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(QFont designFont READ designFont WRITE setDesignFont)
    // Smallest outer size, frame included: the window sizes itself to its
    // controls (auto-size).
    Q_PROPERTY(QSize outerMinimumSize READ outerMinimumSize WRITE setOuterMinimumSize)
    // Or a client area of one size that the user cannot change.
    Q_PROPERTY(QSize fixedClientSize READ size WRITE setFixedClientSize)
    // Screen place of the frame's top-left corner. The window opens there
    // when the whole of it fits in the work area (the screen without task
    // bars and panels); otherwise it moves the least that makes it fit,
    // never above or left of the work area.
    Q_PROPERTY(QPoint position READ position WRITE setPosition)
    // The control that has the focus when the window opens.
    Q_PROPERTY(QString activeControl READ activeControl WRITE setActiveControl)
    // The background: "clBtnFace" (the system's button-face colour) or
    // "clBlack".
    Q_PROPERTY(QString color READ color WRITE setColor)
    // What the window's labels and drop-down boxes show unless they say
    // otherwise: the labels' font, the boxes' text before a pick.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont)
    Q_PROPERTY(QString comboText READ comboText WRITE setComboText)
  public:
    explicit Form(QWidget* parent = nullptr);

    QFont labelFont() const { return labelFont_; }
    void setLabelFont(const QFont& font) { labelFont_ = font; }
    QString comboText() const { return comboText_; }
    void setComboText(const QString& text) { comboText_ = text; }

    QSize outerMinimumSize() const { return outerMinimum_; }
    void setOuterMinimumSize(QSize size);
    void setFixedClientSize(QSize size);
    QPoint position() const { return pos(); }
    void setPosition(QPoint place);
    void setVisible(bool visible) override;
    QString activeControl() const { return activeControl_; }
    void setActiveControl(const QString& name) { activeControl_ = name; }
    QString color() const { return color_; }
    void setColor(const QString& name);

    // Window pointer shared by the labels and pictures; controls with a
    // pointer of their own keep it.
    void SetPointer(Qt::CursorShape shape) { setCursor(shape); }

  signals:
    void mouseMove();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    // The frame the window system draws around the window, in the pixels
    // it counts the outer minimum in; nothing where it is not known.
    std::optional<QSize> Frame();
    void FitToControls();
    void HoldSize(QSize wanted);
    QSize ExpectedOuterSize() const;

    QSize outerMinimum_;
    QSize fixedClient_;
    bool screenFrameAsked_ = false;
    bool fitWhenShown_ = false;
    std::optional<QSize> screenFrame_;
    std::optional<QPoint> position_;
    QString activeControl_;
    QString color_;
    QFont labelFont_;
    QString comboText_;
};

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

// A drop-down box with an editable text part. The selected entry is the one
// whose text the box holds: typing text that is no entry selects none, and
// currentIndex() says so too. Before a pick the box shows its prompt.
class ComboBox : public QComboBox, public Designed {
    Q_OBJECT
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(QFont designFont READ designFont WRITE setDesignFont)
    // The text shown before anything is picked; it is no entry.
    Q_PROPERTY(QString text READ text WRITE setText)
    // Height of a row of the drop-down list, in pixels.
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
  public:
    // The rows' height unless the definition gives one.
    static constexpr int kDefaultItemHeight = 13;

    explicit ComboBox(QWidget* parent = nullptr);

    QString text() const { return prompt_; }
    void setText(const QString& prompt);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    // Replaces the entries and shows the prompt again, nothing selected.
    void SetEntries(std::span<const std::string_view> entries);
    // The selected entry, -1 for none.
    int ItemIndex() const { return currentIndex(); }

  private:
    void FollowText(const QString& text);

    QString prompt_;
    int itemHeight_ = 0;
};

// UTF-8 of a text as typed; nothing dropped.
std::string ToUtf8(const QString& text);

}  // namespace plat
