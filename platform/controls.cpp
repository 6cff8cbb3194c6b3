// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/controls.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSignalBlocker>
#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "platform/jpeg.h"

namespace plat {

Form::Form(QWidget* parent) : QWidget(parent), Designed(this) { setMouseTracking(true); }

void Form::setOuterMinimumSize(QSize size) {
    outerMinimum_ = size;
    // Also the size it opens at, until it knows its frame and fits itself:
    // under X11 a window that was never sized opened at the screen's corner
    // instead of its designed place.
    if (!testAttribute(Qt::WA_Resized)) {
        resize(size);
    }
}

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

// A Wayland compositor, not the program, decides a maximised or full-screen
// window's size, whatever size limits the window gave: Qt 6.4 then keeps the
// fixed size and the compositor ends the connection for it.
static bool CompositorDecidesSize() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

static bool MaximisedOrFullScreen(const QWidget& window) {
    return (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Auto-size: a maximised or full-screen window would no longer follow
    // its controls, so such a request is turned back where the program may.
    if (event->type() == QEvent::WindowStateChange && outerMinimum_.isValid() &&
        MaximisedOrFullScreen(*this) && !CompositorDecidesSize()) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
}

void Form::setFixedClientSize(QSize size) {
    fixedClient_ = size;
    HoldSize(size);
}

void Form::HoldSize(QSize wanted) {
    if (!CompositorDecidesSize()) {
        if (minimumSize() != wanted || maximumSize() != wanted) {
            setFixedSize(wanted);
        }
    } else {
        // Only a smallest size; the controls keep their places in a
        // maximised window, and the size comes back on restore.
        if (minimumSize() != wanted) {
            setMinimumSize(wanted);
        }
        if (maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (MaximisedOrFullScreen(*this)) {
            return;
        }
    }
    if (size() != wanted) {
        resize(wanted);
    }
}

QPoint PlaceInArea(QPoint place, QSize outer, const QRect& area) {
    // Right and bottom first, so that a window larger than the area keeps
    // its title bar and left edge inside it.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - outer.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - outer.height())));
    return place;
}

void Form::setPosition(QPoint place) {
    position_ = place;
    move(place);
}

static QRect WorkAreaAt(QPoint place) {
    const QScreen* display = QGuiApplication::screenAt(place);
    if (display == nullptr) {
        display = QGuiApplication::primaryScreen();
    }
    return display != nullptr ? display->availableGeometry() : QRect();
}

void Form::setVisible(bool visible) {
    // Placed before the window first exists: a place given then is the
    // frame's, and the window manager puts the frame there; a move once it
    // exists would place the client area instead.
    const bool first = visible && position_ && !testAttribute(Qt::WA_WState_Created);
    const QRect area = first ? WorkAreaAt(*position_) : QRect();
    if (first && area.isValid()) {
        move(PlaceInArea(*position_, ExpectedOuterSize(), area));
    }
    QWidget::setVisible(visible);
    // Where the frame is known as soon as the window is (Windows), a frame
    // larger than expected is brought inside too.
    if (first && area.isValid() && frameGeometry() != geometry()) {
        const QPoint place = PlaceInArea(*position_, frameGeometry().size(), area);
        if (place != pos()) {
            move(place);
        }
    }
}

QSize Form::ExpectedOuterSize() const {
    // The frame is not known before the window is shown; take that of a
    // window already shown, as the window manager frames them all alike.
    QSize frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != this && other->isVisible() && other->frameGeometry() != other->geometry()) {
            frame = other->frameGeometry().size() - other->geometry().size();
            break;
        }
    }
    return (size() + frame).expandedTo(outerMinimum_);
}

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The frame is known only once the window is shown, and a window manager
    // may report it later still; keep the size current either way.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::Resize || event->type() == QEvent::PlatformSurface) {
        if (outerMinimum_.isValid()) {
            FitToControls();
        } else if (fixedClient_.isValid() && CompositorDecidesSize()) {
            HoldSize(fixedClient_);  // back from maximised
        }
    }
    return handled;
}

// The frame's size in screen pixels, where the window system tells it (X11).
static std::optional<QSize> ScreenFrame(const QWidget& window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    // The atom is the same for the whole connection: asked for once, not
    // on every move of the window.
    static const xcb_atom_t extents = [connection] {
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t id = atom != nullptr ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return id;
    }();
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window.winId(), extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QSize> frame;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        frame = QSize(int(sides[0] + sides[1]), int(sides[2] + sides[3]));  // left right top bottom
    }
    std::free(reply);
    return frame;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

void Form::FitToControls() {
    // The outer minimum is in pixels of a 96-dpi screen, frame included. An
    // X11 window manager does not scale its frame with the program, so the
    // frame counts with its screen pixels (its size at 100 %): counted in the
    // program's larger pixels it would leave a band under the controls.
    // Elsewhere the system scales frames with the program.
    const QSize frame =
        ScreenFrame(*this).value_or(frameGeometry().size() - geometry().size());
    const QRect controls = childrenRect();
    const QSize content(controls.right() + 1, controls.bottom() + 1);
    const QSize fitted = content.expandedTo(outerMinimum_ - frame);
    // Auto-size: the size follows the controls, so it is also the only size
    // the window may take.
    HoldSize(fitted);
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

Label::Label(QWidget* parent) : Clickable<QLabel>(parent), Designed(this) {
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void Label::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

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
    // are read only when a screen asks for them: most never do.
    static constexpr std::array<qreal, 2> kDenser{1.5, 2.0};
    const QImage* best = &image_;
    for (std::size_t i = 0; i < kDenser.size() && best->devicePixelRatio() < pixelRatio; ++i) {
        if (denser_.size() == i) {
            const qsizetype dot = picture_.lastIndexOf(u'.');
            QImage denser = DecodeResource(picture_.left(dot) +
                                           QStringLiteral("@%1x").arg(kDenser[i]) +
                                           picture_.mid(dot));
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

namespace {

// Rows of one fixed height; painting is left to the style's own delegate.
class FixedRowDelegate : public QAbstractItemDelegate {
  public:
    FixedRowDelegate(QAbstractItemDelegate* styled, int height, QObject* parent)
        : QAbstractItemDelegate(parent), styled_(styled), height_(height) {
        styled_->setParent(this);
    }

    void SetHeight(int height) { height_ = height; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        styled_->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {styled_->sizeHint(option, index).width(), height_};
    }

  private:
    QAbstractItemDelegate* styled_;
    int height_;
};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), Designed(this) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::FollowText);
}

void ComboBox::setText(const QString& prompt) {
    prompt_ = prompt;
    setCurrentIndex(-1);
    setEditText(prompt_);
}

void ComboBox::setItemHeight(int height) {
    itemHeight_ = height;
    if (auto* fixed = dynamic_cast<FixedRowDelegate*>(itemDelegate())) {
        fixed->SetHeight(height);
    } else {
        setItemDelegate(new FixedRowDelegate(itemDelegate(), height, this));
    }
}

void ComboBox::SetEntries(std::span<const std::string_view> entries) {
    clear();
    for (const std::string_view entry : entries) {
        addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    setText(prompt_);
}

void ComboBox::FollowText(const QString& text) {
    // The selection follows the text the user types, so that currentIndex()
    // never names an entry the box does not show.
    const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry == currentIndex()) {
        return;
    }
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(edit);
    setCurrentIndex(entry);
    if (edit->text() != text) {
        edit->setText(text);  // selecting none clears the text part
    }
    edit->setCursorPosition(cursor);
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace plat

namespace plat {
template class Clickable<QLabel>;
template class Clickable<QWidget>;
}  // namespace plat
