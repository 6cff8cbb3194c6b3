// Screen reader support for controls that act like buttons and links
// without being Qt buttons: pictures and labels that take clicks.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace plat {

// A control whose `accessibleRole` property is "button" or "link" is
// announced with that role and its accessible name (or its text), and its
// press action clicks it.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

}  // namespace plat
