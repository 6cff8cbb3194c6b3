// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Linked into benchmark builds only: ends the process right after the first
// window has painted and its paint reached the screen, so that an outside
// timer measures exec -> first paint.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow()) {
                seen_ = true;
                // Queued: runs once the paint has been flushed to the window.
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void InstallFirstPaint() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaint)
