#include "platform/controls.h"

#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include "platform/jpeg.h"

namespace plat {

Form::Form(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void Form::mouseMoveEvent(QMouseEvent* event) {
    // Moves over labels and pictures bubble up to here; only bare area counts.
    if (childAt(event->position().toPoint()) == nullptr) {
        emit mouseMove();
    }
    QWidget::mouseMoveEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The frame is known only once the window is shown, and a window manager
    // may report it later still; keep the constraints current either way.
    if (outerMinimum_.isValid() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move ||
         event->type() == QEvent::PlatformSurface)) {
        FitToControls();
    }
    return handled;
}

void Form::FitToControls() {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect controls = childrenRect();
    const QSize content(controls.right() + 1, controls.bottom() + 1);
    const QSize minimum = content.expandedTo(outerMinimum_ - frame);
    const QSize previous = minimumSize();
    setMinimumSize(minimum);
    // Auto-size: the window follows its controls until the user resizes it.
    if (!fitted_ || size() == previous) {
        resize(minimum);
    }
    fitted_ = true;
}

template <class Base>
void Clickable<Base>::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

template <class Base>
void Clickable<Base>::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       this->rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        EmitClick();
    }
}

template <class Base>
void Clickable<Base>::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    EmitMouseMove();
}

Label::Label(QWidget* parent) : Clickable<QLabel>(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void Label::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

Image::Image(QWidget* parent) : Clickable<QWidget>(parent) { setMouseTracking(true); }

void Image::setPicture(const QString& resource) {
    picture_ = resource;
    QFile file(resource);
    image_ = file.open(QIODevice::ReadOnly) ? DecodeJpeg(file.readAll()) : QImage();
    update();
}

void Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(rect());
        painter.drawImage(QPoint(0, 0), image_);
    }
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

int ComboBox::ItemIndex() const {
    return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace plat

namespace plat {
template class Clickable<QLabel>;
template class Clickable<QWidget>;
}  // namespace plat
