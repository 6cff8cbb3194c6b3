// Screen reader support for what Qt does not announce well by itself:
// pictures and labels that take clicks, drop-down boxes with a text part,
// the track bar, and the windows.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace plat {

// Interfaces for the platform's controls; nullptr leaves a control to Qt.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

}  // namespace plat
