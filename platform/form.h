// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A window of the design: its place, its auto-size and the frame around it,
// with the properties a window definition sets beyond Qt's own (real
// properties, so a misspelt name in a .ui file stops the build).
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/designed.h"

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

    // Files dropped anywhere on the window, its text fields too, arrive
    // through fileDropped; text dragged into a field still goes in as text.
    void AcceptFiles();

    // While on, Ctrl+Z in the window goes to undoAsked whenever the focused
    // control has nothing of its own to undo: one step of the window's own,
    // such as a page read into all its fields.
    void AcceptUndo(bool on);

  signals:
    void mouseMove();
    // The local files of a drop, in the order dragged, and how many other
    // addresses (web links) came with them.
    void filesDropped(const QStringList& paths, int othersNotRead);
    void undoAsked();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The frame the window system draws around the window, in the pixels
    // it counts the outer minimum in; nothing where it is not known.
    std::optional<QSize> Frame();
    void FitToControls();
    void HoldSize(QSize wanted);
    QSize ExpectedOuterSize() const;
    // The outer size to place the window for: rounded up to Qt's pixels
    // from the screen's, where the screen is scaled by a fraction.
    QSize FittingOuterSize(QSize outer) const;
    void KeepInWorkArea();
    // A drag event of files on the window or one of its fields: taken
    // here, so that no field types the files' addresses.
    bool TakeFileDrag(QEvent* event);

    QSize outerMinimum_;
    QSize fixedClient_;
    bool screenFrameAsked_ = false;
    bool fitWhenShown_ = false;
    std::optional<QSize> screenFrame_;
    std::optional<QPoint> position_;
    // Where the window was last put, its outer size then, whether it has
    // stood there since, and how often the move was asked again.
    std::optional<QPoint> placed_;
    std::optional<QSize> placedOuter_;
    bool placeTaken_ = false;
    int movesAsked_ = 0;
    QString activeControl_;
    QString color_;
    QFont labelFont_;
    QString comboText_;
};

}  // namespace plat
