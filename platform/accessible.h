// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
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

// Watches `app` so that a text box that takes the focus is announced as
// focused before anything else about it: Qt tells of its caret and selection
// first, and a screen reader (Orca) then takes the focus as already moved
// and says nothing on Tab.
void AnnounceFocusFirst(QObject* app);

}  // namespace plat
