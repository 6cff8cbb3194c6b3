// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Where a window opens and how large it is: its designed place moved into
// the work area, the frame the window system draws around it, auto-size
// (the client follows the controls) and what a maximise may do.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#ifdef KORVENA_X11
#include <xcb/xcb.h>
#endif

#include "platform/form.h"

namespace plat {

void Form::setOuterMinimumSize(QSize size) {
    outerMinimum_ = size;
    // Also the size it opens at, until it knows its frame and fits itself:
    // under X11 a window that was never sized opened at the screen's corner
    // instead of its designed place.
    if (!testAttribute(Qt::WA_Resized)) {
        resize(size);
    }
}

// A Wayland compositor, not the program, decides a maximised or full-screen
// window's size, whatever size limits the window gave. Qt keeps a fixed-size
// window at its size all the same, and the compositor ends the connection
// ("xdg_surface geometry (410 x 478) does not match the configured maximized
// state" from weston): seen with Qt 6.4.2 and, checked again, 6.8.2 (Debian
// 12 and 13). So there the window sets only a smallest size.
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

// The frame as Qt knows it, in Qt's (logical) pixels, where windows are
// placed; empty until the window system has said.
static QSize QtFrame(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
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
        placed_ = PlaceInArea(*position_, ExpectedOuterSize(), area);
        placedOuter_.reset();
        placeTaken_ = false;
        move(*placed_);
    }
    QWidget::setVisible(visible);
    // Where the frame is known as soon as the window is (Windows), a frame
    // larger than expected is brought inside at once.
    if (first) {
        KeepInWorkArea();
    }
}

void Form::KeepInWorkArea() {
    // The place given before the window existed could only guess its frame;
    // the window system's own comes later (X11: when the window manager
    // frames it, later still on a busy machine) and may be taller (a large
    // title font). So whenever the outer size is new, the whole frame is
    // brought inside the work area again: from the designed place until
    // the user has moved the window, from where it stands after that.
    const QRect outer = frameGeometry();
    // Until the window is on screen, the window manager may yet put it where
    // Qt last asked (X11): a move then is lost. It is placed at its first
    // paint instead (event).
    if (!position_ || !testAttribute(Qt::WA_Mapped) || QtFrame(*this).isNull() ||
        MaximisedOrFullScreen(*this) || CompositorDecidesSize()) {
        return;
    }
    // Where it was put: its frame there, or its client area where the
    // window manager took the place for the client's (KWin); a scaled
    // screen rounds places, so a pixel off either way is still there (two
    // were too many: a window placed for a frame two pixels taller stayed).
    const auto near = [](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    const bool there =
        placed_ && (near(outer.topLeft(), *placed_) || near(geometry().topLeft(), *placed_));
    if (outer.size() == placedOuter_) {
        // A move made while the window manager was still framing the window
        // can be lost: it is asked again, a few times. Once the window has
        // stood where it was put, a move is the user's, and a drag keeps
        // the size, so it is never undone.
        placeTaken_ = placeTaken_ || there;
        if (!placeTaken_ && movesAsked_ < 3) {
            ++movesAsked_;
            move(*placed_);
        }
        return;
    }
    const QRect area = WorkAreaAt(outer.center());
    if (!area.isValid()) {
        return;
    }
    const bool movedByUser = placeTaken_ && !there;
    placedOuter_ = outer.size();
    const QSize fitting = FittingOuterSize(outer.size());
    placed_ = PlaceInArea(movedByUser ? outer.topLeft() : *position_, fitting, area);
    // Near its place is there only if the whole frame is inside, too.
    placeTaken_ = near(outer.topLeft(), *placed_) && area.contains(QRect(outer.topLeft(), fitting));
    movesAsked_ = 0;
    if (!placeTaken_) {
        move(*placed_);
    }
}

QSize Form::FittingOuterSize(QSize outer) const {
    // On a screen scaled by a fraction, Qt rounds the frame to its own
    // pixels: a frame of 707 screen pixels at 150 % is 471 of Qt's, and
    // placed for that, its last two rows lay under the task bar. So the
    // outer size is counted in screen pixels and rounded up.
    const qreal ratio = devicePixelRatioF();
    if (ratio == std::floor(ratio)) {
        return outer;
    }
    QSizeF screen = outer.toSizeF() * ratio;
#ifdef KORVENA_X11
    if (screenFrame_) {  // the window manager's frame is not scaled
        screen = (size().toSizeF() * ratio).toSize().toSizeF() + screenFrame_->toSizeF();
    }
#endif
    const auto up = [ratio](qreal pixels) { return int(std::ceil(pixels / ratio - 1e-6)); };
    return QSize(up(screen.width()), up(screen.height())).expandedTo(outer);
}

QSize Form::ExpectedOuterSize() const {
    // The frame is not known before the window is shown; take that of a
    // window already shown, as the window manager frames them all alike.
    QSize frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != this && other->isVisible() && !QtFrame(*other).isNull()) {
            frame = QtFrame(*other);
            break;
        }
    }
    return (size() + frame).expandedTo(outerMinimum_);
}

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The frame is known only once the window is shown, and a window manager
    // may report it later still; keep the size current either way.
    if (event->type() == QEvent::PlatformSurface) {
        screenFrameAsked_ = false;  // a new native window, or none
    }
    if (event->type() == QEvent::Paint && fitWhenShown_ && outerMinimum_.isValid()) {
        fitWhenShown_ = false;
        QMetaObject::invokeMethod(
            this, [this] { FitToControls(); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Paint && frameGeometry().size() != placedOuter_) {
        QMetaObject::invokeMethod(
            this, [this] { KeepInWorkArea(); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::Resize || event->type() == QEvent::PlatformSurface) {
        if (outerMinimum_.isValid()) {
            FitToControls();
        } else if (fixedClient_.isValid() && CompositorDecidesSize()) {
            HoldSize(fixedClient_);  // back from maximised
        }
        KeepInWorkArea();
    }
    return handled;
}

#ifdef KORVENA_X11
namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The same for the whole connection: asked for once.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static const xcb_atom_t extents = [connection] {
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t id = atom != nullptr ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return id;
    }();
    return extents;
}

// The window manager's frame around `window` in screen pixels, if it has
// said. One round trip to the X server.
std::optional<QSize> AskFrameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t extents = FrameExtentsAtom(connection);
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QSize> frame;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        frame = QSize(int(sides[0] + sides[1]), int(sides[2] + sides[3]));  // left right top bottom
    }
    std::free(reply);
    return frame;
}

}  // namespace
#endif

std::optional<QSize> Form::Frame() {
#ifdef KORVENA_X11
    // X11: the window manager's own word, in screen pixels: it does not
    // scale its frame with the program, and counted in the program's larger
    // pixels the frame would leave a band under the controls. Asked once
    // per native window, and again when the window manager sets or changes
    // it (nativeEvent): a window manager that never says, or no window
    // manager at all, costs one round trip, not one per move.
    if (xcb_connection_t* connection = X11Connection()) {
        if (!testAttribute(Qt::WA_WState_Created)) {
            return std::nullopt;
        }
        if (!screenFrameAsked_) {
            screenFrame_ = AskFrameExtents(connection, static_cast<xcb_window_t>(winId()));
            screenFrameAsked_ = true;
        }
        if (screenFrame_) {
            return screenFrame_;
        }
    }
#endif
    // Elsewhere the system scales frames with the program. On Wayland no
    // frame seen is no frame known: the compositor draws one Qt cannot
    // measure (KWin). Before an X11 window manager has framed the window,
    // none is the right guess: the window opens at its outer minimum, and
    // the window manager's word comes before it is placed.
    const QSize margins = QtFrame(*this);
    if (margins.isEmpty() && CompositorDecidesSize()) {
        return std::nullopt;
    }
    return margins;
}

bool Form::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
#ifdef KORVENA_X11
    if (eventType == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            xcb_connection_t* connection = X11Connection();
            if (connection != nullptr && change->atom == FrameExtentsAtom(connection)) {
                screenFrameAsked_ = false;
                // While the window is being framed and mapped, Qt's idea of
                // its place is not yet the window manager's, and a resize
                // then would move it: it is fitted once it shows (or by the
                // Move and Resize events before). A frame that changes once
                // it is on screen is fitted to here.
                if (outerMinimum_.isValid() && testAttribute(Qt::WA_Mapped)) {
                    FitToControls();
                } else {
                    fitWhenShown_ = true;
                }
            }
        }
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

void Form::FitToControls() {
    // The outer minimum is in pixels of a 96-dpi screen, frame included;
    // where the frame is not known (yet) the controls alone decide, so that
    // no band is left under them.
    const QRect controls = childrenRect();
    const QSize content(controls.right() + 1, controls.bottom() + 1);
    const std::optional<QSize> frame = Frame();
    const QSize fitted = frame ? content.expandedTo(outerMinimum_ - *frame) : content;
    // Auto-size: the size follows the controls, so it is also the only size
    // the window may take.
    HoldSize(fitted);
}

}  // namespace plat
