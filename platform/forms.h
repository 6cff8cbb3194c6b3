// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// What the platform does to a window once its definition is loaded: the
// steps that a definition states as data but Qt does not do by itself.
#pragma once

namespace plat {

class Form;

// Applies the loaded definition of a window:
// - labels size themselves to their text;
// - tips: a control shows one only where showHint is on (inherited from
//   its parent when unset); with no text of its own it shows the nearest
//   parent's;
// - a field that is a label's buddy takes the label's text as its
//   accessible name and the label's own tip (not an inherited one) as its
//   description;
// - focus goes to the window's activeControl.
void FinishForm(Form* form);

}  // namespace plat
