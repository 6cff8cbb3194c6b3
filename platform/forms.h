// What the platform does to a window once its definition is loaded: the
// steps that a definition states as data but Qt does not do by itself.
#pragma once

class QWidget;

namespace plat {

// Applies the loaded definition of a window:
// - `designFont`: its points are taken at 96 pixels per inch, as designed,
//   and a family the system lacks gives way to its first substitute;
// - labels size themselves to their text;
// - tips: a control shows one only where `showHint` is on (inherited from
//   its parent when unset); with no text of its own it shows the nearest
//   parent's;
// - drop-down boxes start with the text of their `text` property and no
//   entry selected;
// - controls with an `accessibleRole` are announced with it;
// - `color` "clBtnFace" gives the window the button-face background;
// - the window goes to its `position` and focus to its `activeControl`.
void FinishForm(QWidget* form);

}  // namespace plat
