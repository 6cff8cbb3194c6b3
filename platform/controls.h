// The controls the windows are built from: thin Qt widgets that add what the
// forms expect (click and mouse-move events, pictures, CR LF text).
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QWidget>
#include <string>

#include "platform/memo.h"

namespace plat {

// A window. Mouse moves reach it without a button held; mouseMove fires only
// over bare window area, where no control lies.
class Form : public QWidget {
    Q_OBJECT
    // Smallest outer size, frame included; the client area also never gets
    // smaller than the rectangle that encloses the controls.
    Q_PROPERTY(QSize outerMinimumSize READ outerMinimumSize WRITE setOuterMinimumSize)
  public:
    explicit Form(QWidget* parent = nullptr);

    QSize outerMinimumSize() const { return outerMinimum_; }
    void setOuterMinimumSize(QSize size) { outerMinimum_ = size; }

    // Window pointer shared by the labels and pictures; controls with a
    // pointer of their own keep it.
    void SetPointer(Qt::CursorShape shape) { setCursor(shape); }

  signals:
    void mouseMove();
    void closed();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void FitToControls();

    QSize outerMinimum_;
    bool fitted_ = false;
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

// A text label that sizes itself to its text.
class Label : public Clickable<QLabel> {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);

  signals:
    void click();
    void mouseMove();

  protected:
    void EmitClick() override { emit click(); }
    void EmitMouseMove() override { emit mouseMove(); }
};

// A picture control: JPEG data from a resource, drawn unscaled from the
// top-left corner and clipped; black wherever the picture does not reach.
class Image : public Clickable<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
  public:
    explicit Image(QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    void setPicture(const QString& resource);
    const QImage& decoded() const { return image_; }

  signals:
    void click();
    void mouseMove();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void EmitClick() override { emit click(); }
    void EmitMouseMove() override { emit mouseMove(); }

  private:
    QString picture_;
    QImage image_;
};

// A drop-down box with an editable text part. The selected entry is the one
// whose text the box holds; typed text that is no entry selects none.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboBox(QWidget* parent = nullptr);

    int ItemIndex() const;
};

// UTF-8 of a text as typed; nothing dropped.
std::string ToUtf8(const QString& text);

}  // namespace plat
