// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Sets up the application, creates both windows, wires the input window's
// result to the output window, and runs until the input window closes.
#include <QCoreApplication>
#include <QStringList>

#include "app/identity.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    plat::Application Application(argc, argv);
    Application.Initialize(korvena::Identity());
    Application.SetTitle(korvena::Title());
    TForm1* Form1 = Application.CreateForm<TForm1>();
    TForm2* Form2 = Application.CreateForm<TForm2>();
    QObject::connect(Form1, &TForm1::TagsComposed, Form2, &TForm2::ShowTags);
    // "Open with": a page named on the command line fills the fields.
    if (const QStringList args = QCoreApplication::arguments(); args.size() > 1) {
        Form1->OpenPage(args.at(1));
    }
    return Application.Run();
}
