// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/Unit1.h"

#include "platform/forms.h"
#include "platform/shell.h"
#include "tags/tags.h"
#include "ui_Unit1.h"

TForm1::TForm1(QWidget* parent) : plat::Form(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    // The entries come from the composer, which reads them back by index.
    ui->ComboBox2->SetEntries(korvena::CharsetList);
    ui->ComboBox1->SetEntries(korvena::RobotsList);
    ui->ComboBox3->SetEntries(korvena::CacheControlList);
    plat::FinishForm(this);
    connect(ui->Image2, &plat::Image::click, this, &TForm1::Image2Click);
    connect(ui->Image2, &plat::Image::mouseMove, this, &TForm1::Image2MouseMove);
    connect(ui->TrackBar1, &plat::TrackBar::valueChanged, this, &TForm1::TrackBar1Change);
    connect(ui->Label11, &plat::Label::click, this, &TForm1::Label11Click);
    connect(ui->Label11, &plat::Label::mouseMove, this, &TForm1::Label11MouseMove);
    connect(ui->Label12, &plat::Label::click, this, &TForm1::Label12Click);
    connect(ui->Label12, &plat::Label::mouseMove, this, &TForm1::Label12MouseMove);
    connect(this, &plat::Form::mouseMove, this, &TForm1::FormMouseMove);
}

void TForm1::Image2Click() {
    korvena::TTagRequest request;
    request.CharsetIndex = ui->ComboBox2->ItemIndex();
    request.KeywordsText = ui->Edit3->text().toStdString();
    request.DescriptionText = ui->Memo1->Text().toStdString();
    request.RevisitDays = ui->TrackBar1->value();
    request.RobotsIndex = ui->ComboBox1->ItemIndex();
    request.CacheControlIndex = ui->ComboBox3->ItemIndex();
    request.CopyrightText = ui->Edit4->text().toStdString();
    request.AuthorText = ui->Edit1->text().toStdString();
    emit TagsComposed(korvena::ComposeTags(request));
}

void TForm1::TrackBar1Change() { ui->Label13->SetCaption(QString::number(ui->TrackBar1->value())); }

void TForm1::Image2MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label11MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label12MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::FormMouseMove() { SetPointer(Qt::ArrowCursor); }

static QString HelpPage() {
    return plat::LocateData(QStringLiteral("help/index.html"), QStringLiteral(KORVENA_DATA_FROM_BIN));
}

void TForm1::Label11Click() { plat::ShellOpen(HelpPage()); }

// A build with no author address says who made the program where the help
// page does, with its licence, rather than open an address that leads nowhere.
void TForm1::Label12Click() {
    const QString author = QStringLiteral(KORVENA_AUTHOR_PAGE);
    if (author.isEmpty()) {
        plat::ShellOpen(HelpPage(), QStringLiteral(KORVENA_ABOUT_SECTION));
    } else {
        plat::ShellOpen(author);
    }
}

// Here, where Ui::TForm1 is complete.
TForm1::~TForm1() = default;
