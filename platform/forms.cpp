#include "platform/forms.h"

#include <QAccessible>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace plat {

namespace {

constexpr double kDesignDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

void FixFontPixels(QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_SetFont)) {
        return;
    }
    QFont font = widget->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(
            static_cast<int>(std::lround(font.pointSizeF() * kDesignDpi / kPointsPerInch)));
        widget->setFont(font);
    }
}

bool ShowsHint(const QWidget* widget, const QWidget* top) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant own = w->property("showHint");
        if (own.isValid()) {
            return own.toBool();
        }
        if (w == top) {
            break;
        }
    }
    return false;
}

// Tip texts come from the definition as each widget's toolTip; they are read
// in full before any is changed, since a child may borrow its parent's.
void ApplyHints(QWidget* form, const QList<QWidget*>& widgets) {
    QHash<const QWidget*, QString> designed;
    designed.insert(form, form->toolTip());
    for (QWidget* w : widgets) {
        designed.insert(w, w->toolTip());
    }
    const auto hintOf = [&](const QWidget* widget) {
        for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
            const QString text = designed.value(w);
            if (!text.isEmpty() || w == form) {
                return text;
            }
        }
        return QString();
    };
    form->setToolTip(ShowsHint(form, form) ? hintOf(form) : QString());
    for (QWidget* w : widgets) {
        w->setToolTip(ShowsHint(w, form) ? hintOf(w) : QString());
    }
}

}  // namespace

void FinishForm(QWidget* form) {
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    FixFontPixels(form);
    for (QWidget* w : widgets) {
        FixFontPixels(w);
    }
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->adjustSize();
        }
        if (auto* box = qobject_cast<QComboBox*>(w); box != nullptr && box->isEditable()) {
            const QVariant text = box->property("text");
            box->setCurrentIndex(-1);
            if (text.isValid()) {
                box->setEditText(text.toString());
            }
        }
    }
    ApplyHints(form, widgets);

    // Setting a caption may already have built a plain accessible interface,
    // before the definition gave the control its role; drop it so the next
    // query builds one with the role.
    for (QWidget* w : widgets) {
        if (w->property("accessibleRole").isValid()) {
            QAccessible::deleteAccessibleInterface(
                QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)));
        }
    }

    if (const QVariant position = form->property("position"); position.isValid()) {
        form->move(position.toPoint());
    }
    if (const QVariant name = form->property("activeControl"); name.isValid()) {
        if (auto* control = form->findChild<QWidget*>(name.toString())) {
            control->setFocus();
        }
    }
}

}  // namespace plat
