// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The output window: shows the META lines of the last request for copying.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"

namespace Ui {
class TForm2;  // the controls, made from Unit2.ui
}

class TForm2 : public plat::Form {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Brings the window up (it takes the focus only if it was hidden) and
    // puts the lines in its text box, CR LF after each; earlier text goes.
    void ShowTags(const std::vector<std::string>& lines);
    // Empties the text box (its lines were composed from other fields).
    void ClearTags();

  signals:
    // Ctrl+O here too: the page is opened into the input window.
    void openAsked();
    // Ctrl+S here too: the input window's fields are written to its page.
    void saveAsked();

  private:
    std::unique_ptr<Ui::TForm2> ui;
};
