// The output window: shows the META lines of the last request for copying.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "ui_Unit2.h"

class TForm2 : public plat::Form {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the window (activated only when it was hidden) and replaces its
    // text by the lines, each followed by a line break.
    void ShowTags(const std::vector<std::string>& lines);

  private:
    Ui::TForm2 ui;
};
