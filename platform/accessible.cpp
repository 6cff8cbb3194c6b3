#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace plat {

namespace {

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
};

}  // namespace

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QString role = widget->property("accessibleRole").toString();
    if (role == QLatin1String("button")) {
        return new ClickableAccessible(widget, QAccessible::Button);
    }
    if (role == QLatin1String("link")) {
        return new ClickableAccessible(widget, QAccessible::Link);
    }
    return nullptr;
}

}  // namespace plat
