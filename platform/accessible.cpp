// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>

#include "platform/combobox.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/trackbar.h"

namespace plat {

namespace {

// A label or picture that takes clicks: announced as a button or link whose
// press action clicks it.
class ClickableAccessible : public QAccessibleWidget {
  public:
    ClickableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            QMetaObject::invokeMethod(widget(), "click");
        }
    }

    // The key that presses it too, for a screen reader to tell.
    QStringList keyBindingsForAction(const QString& name) const override {
        const auto keys = widget()->property("shortcut").value<QKeySequence>();
        if (name != pressAction() || keys.isEmpty()) {
            return {};
        }
        return {keys.toString(QKeySequence::NativeText)};
    }
};

// A drop-down box with a text part. Qt names such a box by its text on
// Linux, which leaves three boxes all called by their prompt; this one is
// named like every other field, and its text is its value.
class ComboBoxAccessible : public QAccessibleWidget {
  public:
    explicit ComboBoxAccessible(ComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    ComboBox* box() const { return static_cast<ComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->currentText();
        }
        if (t == QAccessible::Name && box()->accessibleName().isEmpty()) {
            return box()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return box()->lineEdit() != nullptr ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->lineEdit() != nullptr) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view()) {
            return 0;
        }
        if (box()->lineEdit() != nullptr && child->object() == box()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    // The text part never holds the focus itself (the box is its proxy),
    // but it is where typing goes.
    QAccessibleInterface* focusChild() const override {
        return box()->lineEdit() != nullptr ? child(1) : nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
        }
    }
};

// The track bar says its label and the days it is set to.
class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit TrackBarAccessible(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Days();
        }
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? Days() : name + QLatin1Char(' ') + Days();
        }
        return QAccessibleWidget::text(t);
    }

    // The bar's name joins two labels in reading order. Readers that build a
    // name from labelled-by targets join them in no set order (Orca read
    // only half of it), so the bar is known by its name alone.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return QAccessibleWidget::relations(
            static_cast<QAccessible::Relation>(match & ~QAccessible::Label));
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

  private:
    QString Days() const {
        const QString value = QString::number(bar()->value());
        return bar()->unit().isEmpty() ? value : value + QLatin1Char(' ') + bar()->unit();
    }
};

// A text box tells of its caret and selection as it takes the focus, before
// Qt says that the focus moved; Orca then moves its own focus silently and
// says nothing on Tab. Handing the text box its focus-in a moment later, once
// the focus change has been told, puts the two in the order a screen reader
// expects. Only while one listens; the box gets its event all the same.
class FocusFirst : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive() || replaying_) {
            return false;
        }
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr) {
            if (auto* combo = qobject_cast<QComboBox*>(watched)) {
                box = combo->lineEdit();
            }
        }
        if (box == nullptr) {
            return false;
        }
        QPointer<QWidget> target = static_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QMetaObject::invokeMethod(
            this,
            [this, target, reason] {
                if (target && target->hasFocus()) {
                    replaying_ = true;
                    QFocusEvent again(QEvent::FocusIn, reason);
                    QCoreApplication::sendEvent(target, &again);
                    replaying_ = false;
                }
            },
            Qt::QueuedConnection);
        return true;
    }

  private:
    bool replaying_ = false;
};

}  // namespace

void AnnounceFocusFirst(QObject* app) { app->installEventFilter(new FocusFirst(app)); }

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    // The class says what a clickable control is, from its construction on.
    if (auto* link = qobject_cast<LinkLabel*>(object)) {
        return new ClickableAccessible(link, QAccessible::Link);
    }
    if (auto* button = qobject_cast<ButtonImage*>(object)) {
        return new ClickableAccessible(button, QAccessible::Button);
    }
    if (auto* image = qobject_cast<Image*>(object)) {
        return new QAccessibleWidget(image, QAccessible::Graphic);
    }
    if (auto* box = qobject_cast<ComboBox*>(object)) {
        return new ComboBoxAccessible(box);
    }
    if (auto* bar = qobject_cast<TrackBar*>(object)) {
        return new TrackBarAccessible(bar);
    }
    if (auto* form = qobject_cast<Form*>(object); form != nullptr && form->isWindow()) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace plat
