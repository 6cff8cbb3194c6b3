// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The request as both compiled modules hand it to JavaScript: a plain
// object with a member per kind, named as the table names its field.
#pragma once

#include <emscripten/bind.h>

#include "tags/kinds.h"

namespace korvena {

inline void BindRequest() {
    emscripten::value_object<TTagRequest> request("TTagRequest");
    for (const TKind& kind : kKinds) {
        // The names are literals of the table: each ends in a NUL.
        if (kind.Number != nullptr) request.field(kind.Field.data(), kind.Number);
        if (kind.Text != nullptr) request.field(kind.Field.data(), kind.Text);
    }
}

}  // namespace korvena
