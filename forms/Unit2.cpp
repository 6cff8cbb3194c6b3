// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/Unit2.h"

#include <QKeySequence>
#include <QShortcut>

#include "platform/forms.h"
#include "ui_Unit2.h"

TForm2::TForm2(QWidget* parent) : plat::Form(parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    plat::FinishForm(this);
    // The caption says what the text holds; a screen reader says it too.
    ui->Memo1->setAccessibleName(windowTitle());
#if KORVENA_READER
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &TForm2::openAsked);
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &TForm2::saveAsked);
#endif
}

void TForm2::ClearTags() { ui->Memo1->SetLines({}); }

void TForm2::ShowTags(const std::vector<std::string>& lines) {
    if (!isVisible()) {
        showNormal();
        raise();
        activateWindow();
    }
    ui->Memo1->SetLines(lines);
}

// Here, where Ui::TForm2 is complete.
TForm2::~TForm2() = default;
