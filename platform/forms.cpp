// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/forms.h"

#include <QAccessible>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QWidget>
#include <algorithm>

#include "platform/combobox.h"
#include "platform/form.h"
#include "platform/label.h"

namespace plat {

namespace {

std::optional<bool> HintSetting(const QWidget* widget) {
    const auto* designed = dynamic_cast<const Designed*>(widget);
    return designed != nullptr ? designed->ShowHintSetting() : std::nullopt;
}

bool ShowsHint(const QWidget* widget, const QWidget* top) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const std::optional<bool> own = HintSetting(w)) {
            return *own;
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

// A field is named by the labels whose buddy it is, read top to bottom, and
// described by the tip text they have of their own: what a sighted user
// reads beside it and sees on hovering it. Nothing drawn changes.
void NameFieldsByLabels(const QList<QWidget*>& widgets) {
    QMap<QWidget*, QList<const QLabel*>> labelsOf;
    for (QWidget* w : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy()) {
            labelsOf[label->buddy()].append(label);
        }
    }
    for (auto it = labelsOf.begin(); it != labelsOf.end(); ++it) {
        QList<const QLabel*>& labels = it.value();
        std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList name;
        QString tip;
        for (const QLabel* label : labels) {
            name.append(label->text());
            if (tip.isEmpty()) {
                tip = label->toolTip();
            }
        }
        QWidget* field = it.key();
        // Qt names most fields by their label (the buddy) itself; not an
        // editable drop-down list (named by its text) nor a field with two
        // labels (named by one). Only those get a name here.
        const QString joined = name.join(QLatin1Char(' '));
        const QAccessibleInterface* own = QAccessible::queryAccessibleInterface(field);
        if (field->accessibleName().isEmpty() &&
            (own == nullptr || own->text(QAccessible::Name) != joined)) {
            field->setAccessibleName(joined);
        }
        if (field->accessibleDescription().isEmpty()) {
            field->setAccessibleDescription(tip);
        }
    }
}

// Screen readers on Windows read a control's help text, which Qt's UI
// Automation serves from What's This; AT-SPI reads the description. Both
// say the same tip, and Shift+F1 shows it to the keyboard as well.
void HelpAsDescribed(Form* form, const QList<QWidget*>& widgets) {
    QList<QWidget*> described = widgets;
    described.append(form);
    for (QWidget* w : described) {
        if (const QAccessibleInterface* own = QAccessible::queryAccessibleInterface(w)) {
            w->setWhatsThis(own->text(QAccessible::Description));
        }
    }
}

}  // namespace

void FinishForm(Form* form) {
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    // The window's defaults, where a control names none of its own.
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<Label*>(w);
            label && !label->HasDesignFont() && form->labelFont().resolveMask() != 0) {
            label->setDesignFont(form->labelFont());
        }
        if (auto* box = qobject_cast<ComboBox*>(w); box && box->text().isEmpty()) {
            box->setText(form->comboText());
        }
    }
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->adjustSize();
        }
    }
    // Before the tips are inherited: a field is described by its label's
    // own tip, never by one the label borrows from the window.
    NameFieldsByLabels(widgets);
    ApplyHints(form, widgets);
    HelpAsDescribed(form, widgets);

    if (!form->activeControl().isEmpty()) {
        if (auto* control = form->findChild<QWidget*>(form->activeControl())) {
            control->setFocus();
        }
    }
}

}  // namespace plat
