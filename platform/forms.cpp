#include "platform/forms.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace plat {

namespace {

constexpr double kDesignDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

// The designed family when the system has it, else its first substitute
// that it has: asking for a missing family makes the font database sort
// every installed font for a fallback, once for each font.
QString AvailableFamily(const QString& family) {
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(family);
    if (known != resolved.constEnd()) {
        return *known;
    }
    QString available = family;
    if (!QFontDatabase::hasFamily(family)) {
        for (const QString& substitute : QFont::substitutes(family)) {
            if (QFontDatabase::hasFamily(substitute)) {
                available = substitute;
                break;
            }
        }
    }
    resolved.insert(family, available);
    return available;
}

// The font a definition gives as `designFont`: its points taken at 96 pixels
// per inch, its family as the system can give it. It is a plain property so
// that no text is laid out in a font the window never shows.
void ApplyDesignedFont(QWidget* widget) {
    const QVariant designed = widget->property("designFont");
    if (!designed.isValid()) {
        return;
    }
    QFont font = designed.value<QFont>();
    font.setFamily(AvailableFamily(font.family()));
    if (font.pointSizeF() > 0) {
        font.setPixelSize(
            static_cast<int>(std::lround(font.pointSizeF() * kDesignDpi / kPointsPerInch)));
    }
    widget->setFont(font);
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
    ApplyDesignedFont(form);
    for (QWidget* w : widgets) {
        ApplyDesignedFont(w);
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

    // The system's button-face colour as the window background, whatever the
    // style's window colour is.
    if (form->property("color").toString() == QLatin1String("clBtnFace")) {
        QPalette palette = form->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        form->setPalette(palette);
        form->setAutoFillBackground(true);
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
