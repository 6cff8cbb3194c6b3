// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "forms/Unit1.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include "forms/Unit2.h"
#include "platform/combobox.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/memo.h"
#include "platform/shell.h"
#include "platform/trackbar.h"
#include "tags/kinds.h"
#include "tags/tags.h"
#include "ui_Unit1.h"

TForm1::TForm1(QWidget* parent) : plat::Form(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        fields_[k] = findChild<QWidget*>(
            QString::fromLatin1(kind.Control.data(), static_cast<qsizetype>(kind.Control.size())));
        // A control of the wrong sort for its row would read a field it has not.
        QWidget* control = fields_[k];
        const bool number = qobject_cast<plat::ComboBox*>(control) != nullptr ||
                            qobject_cast<plat::TrackBar*>(control) != nullptr;
        const bool text = qobject_cast<QLineEdit*>(control) != nullptr ||
                          qobject_cast<plat::Memo*>(control) != nullptr;
        if (number ? kind.Number == nullptr : !text || kind.Text == nullptr) {
            qFatal("Unit1.ui has no control for the field of %s", kind.Name.data());
        }
        // The entries come from the composer, which reads them back by index.
        if (auto* box = qobject_cast<plat::ComboBox*>(fields_[k])) box->SetEntries(kind.List);
    }
    plat::FinishForm(this);
    connect(ui->Image2, &plat::Image::click, this, &TForm1::Image2Click);
    connect(ui->Image2, &plat::Image::mouseMove, this, &TForm1::Image2MouseMove);
    connect(ui->TrackBar1, &plat::TrackBar::valueChanged, this, &TForm1::TrackBar1Change);
    connect(ui->Label11, &plat::Label::click, this, &TForm1::Label11Click);
    connect(ui->Label11, &plat::Label::mouseMove, this, &TForm1::Label11MouseMove);
    connect(ui->Label12, &plat::Label::click, this, &TForm1::Label12Click);
    connect(ui->Label12, &plat::Label::mouseMove, this, &TForm1::Label12MouseMove);
    connect(this, &plat::Form::mouseMove, this, &TForm1::FormMouseMove);
#if KORVENA_READER
    // An existing page's values, from a drop or Ctrl+O; the window itself
    // gains no control for it.
    AcceptFiles();
    connect(this, &plat::Form::fileDropped, this, &TForm1::OpenPage);
    connect(this, &plat::Form::undoAsked, this, &TForm1::FormUndo);
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &TForm1::FormKeyOpen);
#endif
}

void TForm1::FormKeyOpen() {
    plat::AskFileToOpen(this, QStringLiteral("Отваряне на страница"),
                        QStringLiteral("HTML страници (*.html *.htm);;Всички файлове (*)"),
                        [this](const QString& path) { OpenPage(path); });
}

#if KORVENA_READER
// Off the window's thread: the file's bytes, then the page they make.
static korvena::TPageReading ReadPageAt(const QString& path) {
    const plat::PageFile file = plat::ReadPageFile(path);
    const std::string name = file.Name.toStdString();
    if (file.Failure) {
        korvena::TPageReading reading;
        reading.Message = korvena::FileFailureMessage(*file.Failure, name);
        return reading;
    }
    return korvena::ReadPage({file.Bytes.constData(), static_cast<std::size_t>(file.Bytes.size())},
                             name);
}
#endif

void TForm1::OpenPage(const QString& path, int othersNotRead) {
#if KORVENA_READER
    if (reading_.Busy()) {
        plat::ShowMessage(
            this, QStringLiteral("Още се чете предишната страница; опитайте след малко."), true);
        return;
    }
    setCursor(Qt::BusyCursor);
    beforeRead_ = Fields();
    korvena::TPageReading failed;
    failed.Message = korvena::FileFailureMessage(korvena::TFileFailure::Failed,
                                                 QFileInfo(path).fileName().toStdString());
    reading_.Run<korvena::TPageReading>(
        [path] { return ReadPageAt(path); },
        [this, othersNotRead](const korvena::TPageReading& r) { ShowReading(r, othersNotRead); },
        std::move(failed));
#else
    Q_UNUSED(path)
    Q_UNUSED(othersNotRead)
#endif
}

// Every field or none: a failed read leaves what the user had, and a
// field the user changed while the read ran keeps the change.
void TForm1::ShowReading(const korvena::TPageReading& reading, int othersNotRead) {
    unsetCursor();
    std::string message = reading.Message;
    if (reading.Read) {
        const korvena::TTagRequest now = Fields();
        std::vector<std::string> kept;
        const korvena::TTagRequest merged =
            korvena::MergeFields(beforeRead_, now, reading.Request, &kept);
        SetFields(merged);
        undoRead_ = TReadUndo{now, merged};
        AcceptUndo(true);
        message += korvena::KeptTypingNote(kept);
        emit PageRead();
    }
    message += korvena::OthersNotReadNote(othersNotRead);
    plat::ShowMessage(this, QString::fromStdString(message), !reading.Read);
}

// Ctrl+Z after a read: every field the read filled goes back at once; what
// the user changed since stays.
void TForm1::FormUndo() {
    if (!undoRead_) return;
    SetFields(korvena::MergeFields(undoRead_->Applied, Fields(), undoRead_->Before));
    undoRead_.reset();
    AcceptUndo(false);
}

// Each kind's field from its control, whatever control it is.
korvena::TTagRequest TForm1::Fields() const {
    korvena::TTagRequest request;
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        QWidget* control = fields_[k];
        if (auto* box = qobject_cast<plat::ComboBox*>(control)) {
            request.*kind.Number = box->ItemIndex();
        } else if (auto* bar = qobject_cast<plat::TrackBar*>(control)) {
            request.*kind.Number = bar->value();
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            request.*kind.Text = edit->text().toStdString();
        } else if (auto* memo = qobject_cast<plat::Memo*>(control)) {
            request.*kind.Text = memo->Text().toStdString();
        }
    }
    return request;
}

// Only the fields that change: setting a text drops the field's own undo.
void TForm1::SetFields(const korvena::TTagRequest& r) {
    const korvena::TTagRequest now = Fields();
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        QWidget* control = fields_[k];
        if (kind.Number != nullptr && now.*kind.Number == r.*kind.Number) continue;
        if (kind.Text != nullptr && now.*kind.Text == r.*kind.Text) continue;
        if (auto* box = qobject_cast<plat::ComboBox*>(control)) {
            box->SetItemIndex(r.*kind.Number);
        } else if (auto* bar = qobject_cast<plat::TrackBar*>(control)) {
            bar->setValue(r.*kind.Number);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(QString::fromStdString(r.*kind.Text));
        } else if (auto* memo = qobject_cast<plat::Memo*>(control)) {
            memo->SetText(QString::fromStdString(r.*kind.Text));
        }
    }
}

void TForm1::Image2Click() { emit TagsComposed(korvena::ComposeTags(Fields())); }

void TForm1::TrackBar1Change() { ui->Label13->SetCaption(QString::number(ui->TrackBar1->value())); }

void TForm1::Image2MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label11MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label12MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::FormMouseMove() { SetPointer(Qt::ArrowCursor); }

static QString HelpPage() {
    return plat::LocateData(QStringLiteral("help/index.html"),
                            QStringLiteral(KORVENA_DATA_FROM_BIN));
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

void ConnectForms(TForm1* input, TForm2* output) {
    QObject::connect(input, &TForm1::TagsComposed, output, &TForm2::ShowTags);
    QObject::connect(input, &TForm1::PageRead, output, &TForm2::ClearTags);
    QObject::connect(output, &TForm2::openAsked, input, &TForm1::FormKeyOpen);
}
