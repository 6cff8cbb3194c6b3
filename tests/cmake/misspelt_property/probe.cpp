// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "ui_probe.h"

void Build(plat::Form* form) {
    Ui::Probe ui;
    ui.setupUi(form);
}
