#include "ui_probe.h"

void Build(plat::Form* form) {
    Ui::Probe ui;
    ui.setupUi(form);
}
