// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Sets up the application, creates both windows, wires the input window's
// result to the output window, and runs until the input window closes.
#include <QCoreApplication>

#include "app/command_line.h"
#include "app/identity.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"
#include "platform/gathering.h"

int main(int argc, char** argv) {
    // Before Qt, which would need a screen to answer --help.
    const korvena::CommandLine line = korvena::ReadCommandLine(korvena::ArgumentsOf(argc, argv));
    if (line.ask != korvena::CommandLine::Ask::Run) {
        return korvena::Answer(line);
    }
    plat::Application Application(argc, argv);
    // "Open with": the pages named on the command line fill the fields. Qt's
    // own list has the names in full Unicode on Windows; Qt takes out what it
    // reads as its own options, though, a page named so included.
    QStringList pages = korvena::ReadCommandLine(QCoreApplication::arguments()).pages;
    if (pages.isEmpty()) {
        pages = line.pages;
    }
    // Explorer starts one process for each page of a selection: the first
    // gathers them all into its window, the others end here.
    plat::PageGathering gathering(pages);
    if (gathering.HandedOn()) {
        return 0;
    }
    Application.Initialize(korvena::Identity());
    Application.SetTitle(korvena::Title());
    TForm1* Form1 = Application.CreateForm<TForm1>();
    TForm2* Form2 = Application.CreateForm<TForm2>();
    ConnectForms(Form1, Form2);
    gathering.WhenGathered([Form1](const QStringList& gathered) {
        if (!gathered.isEmpty()) {
            Form1->OpenPages(gathered);
        }
    });
    return Application.Run();
}
