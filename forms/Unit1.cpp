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
#include "tags/pages.h"
#include "tags/tags.h"
#include "ui_Unit1.h"

// Builds the table the other methods rely on: fields_[k] is the control for korvena::kKinds[k],
// and described_ and differ_ use the same index. The signals are connected last, once the table is
// complete, since TrackBar1Change and the reading slots go through it.
TForm1::TForm1(QWidget* parent) : plat::Form(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        // The control is found by its object name, so renaming one in Unit1.ui needs the same
        // change in the kinds table.
        fields_[k] = findChild<QWidget*>(
            QString::fromLatin1(kind.Control.data(), static_cast<qsizetype>(kind.Control.size())));
        // A control of the wrong sort for its row would read a field it has not.
        QWidget* control = fields_[k];
        const bool number = qobject_cast<plat::ComboBox*>(control) != nullptr ||
                            qobject_cast<plat::TrackBar*>(control) != nullptr;
        const bool text = qobject_cast<QLineEdit*>(control) != nullptr ||
                          qobject_cast<plat::Memo*>(control) != nullptr;
        // A control that is missing or of another class fails both casts and ends here as well.
        // Fields and SetFields can therefore use kind.Number or kind.Text by the control's class
        // without testing the pointer.
        if (number ? kind.Number == nullptr : !text || kind.Text == nullptr) {
            qFatal("Unit1.ui has no control for the field of %s", kind.Name.data());
        }
        // The entries come from the composer, which reads them back by index.
        if (auto* box = qobject_cast<plat::ComboBox*>(fields_[k])) box->SetEntries(kind.List);
    }
    plat::FinishForm(this);
    // Kept before ShowDiffering first alters a description, so that it has the plain text to go
    // back to.
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k)
        described_[k] = fields_[k]->accessibleDescription();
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
    connect(this, &plat::Form::filesDropped, this, &TForm1::OpenPages);
    connect(this, &plat::Form::undoAsked, this, &TForm1::FormUndo);
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &TForm1::FormKeyOpen);
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &TForm1::FormKeySave);
#endif
}

// What the open box offers: pages first, then any file.
static QString PageFilter() {
    return QStringLiteral("HTML страници (*.html *.htm);;Всички файлове (*)");
}

// The chosen paths come back through the callback and take the same way as dropped files.
void TForm1::FormKeyOpen() {
    plat::AskFilesToOpen(this, QStringLiteral("Отваряне на страница"), PageFilter(),
                         [this](const QStringList& paths) { OpenPages(paths); });
}

void TForm1::OpenPage(const QString& path, int othersNotRead) {
#if KORVENA_READER
    // Must come before the lines below: a refused call would otherwise overwrite beforeRead_ while
    // the running read still needs it for its merge.
    if (SaidBusy(false)) return;
    setCursor(Qt::BusyCursor);
    // What the fields held when the read began. ShowReading compares the fields with it to find
    // what was typed meanwhile.
    beforeRead_ = Fields();
    TRead failed;
    failed.Reading.Message = korvena::FileFailureMessage(korvena::TFileFailure::Failed,
                                                         QFileInfo(path).fileName().toStdString());
    // The work gets its own copy of the path and touches no member of the window; fields and
    // members change only in ShowReading.
    reading_.Run<TRead>(
        [path] { return korvena::ReadPageAt(path); },
        [this, path, othersNotRead](const TRead& r) { ShowReading(r, path, othersNotRead); },
        std::move(failed));
#else
    Q_UNUSED(path)
    Q_UNUSED(othersNotRead)
#endif
}

// Every field or none: a failed read leaves what the user had, and a
// field the user changed while the read ran keeps the change.
void TForm1::ShowReading(const TRead& read, const QString& path, int othersNotRead) {
    unsetCursor();
    const korvena::TPageReading& reading = read.Reading;
    std::string message = reading.Message;
    if (reading.Read) {
        // A merge of three states. With Author "A" when the read began and "B" in the page, a
        // field still at "A" becomes "B", while one changed to "C" meanwhile stays "C" and is
        // named in the message through kept.
        const korvena::TTagRequest now = Fields();
        std::vector<std::string> kept;
        const korvena::TTagRequest merged =
            korvena::MergeFields(beforeRead_, now, reading.Request, &kept);
        SetFields(merged);
        // Holds the fields just before and just after the read; FormUndo needs both to tell the
        // read's values from later typing.
        undoRead_ = TReadUndo{now, merged};
        AcceptUndo(true);
        // Keeps the page's own values, not the merged ones, so that typing kept over the read
        // still counts as a change at the next save.
        opened_ = {korvena::TOpenedPage{path, read.File, reading.Request}};
        shown_ = reading.Request;
        // A single page has nothing to differ from, so marks left by an earlier set of pages are
        // cleared before they are shown anew.
        differ_ = {};
        ShowDiffering();
        message += korvena::KeptTypingNote(kept);
        message += " Ctrl+S записва полетата обратно в страницата.";
        emit PageRead();
    }
    message += korvena::LinksNotReadNote(othersNotRead);
    plat::ShowMessage(this, QString::fromStdString(message), !reading.Read);
}

// One path goes through OpenPage, with its own wording and undo step; only two or more, or none,
// go on below.
void TForm1::OpenPages(const QStringList& paths, int othersNotRead) {
    if (paths.size() == 1) {
        OpenPage(paths.front(), othersNotRead);
        return;
    }
#if KORVENA_READER
    // An empty list ends before the busy check, so it brings up no message.
    if (paths.isEmpty()) return;
    if (SaidBusy(false)) return;
    setCursor(Qt::BusyCursor);
    beforeRead_ = Fields();
    // Lists each path as not read and holds no pages, so showing this result would report the
    // failures and leave the fields alone.
    korvena::TFilesRead failed;
    for (const QString& path : paths) {
        const std::string name = QFileInfo(path).fileName().toStdString();
        failed.NotRead.push_back(
            {name, korvena::FileFailureMessage(korvena::TFileFailure::Failed, name)});
    }
    reading_.Run<korvena::TFilesRead>(
        [paths] { return korvena::ReadPagesAt(paths); },
        [this, othersNotRead](const korvena::TFilesRead& r) { ShowReadings(r, othersNotRead); },
        std::move(failed));
#else
    Q_UNUSED(othersNotRead)
#endif
}

// As for one page: the fields change only when a page reads, and what the
// user typed meanwhile stays.
void TForm1::ShowReadings(const korvena::TFilesRead& r, int othersNotRead) {
    unsetCursor();
    std::vector<korvena::TTagRequest> reads;
    for (const korvena::TOpenedPage& page : r.Pages) reads.push_back(page.Read);
    const korvena::TCommonFields common = korvena::CommonFields(reads);
    std::string message = korvena::PagesReadAccount(r.Pages.size(), common, r.NotRead);
    if (!r.Pages.empty()) {
        const korvena::TTagRequest now = Fields();
        std::vector<std::string> kept;
        const korvena::TTagRequest merged =
            korvena::MergeFields(beforeRead_, now, common.Request, &kept);
        // Only the pages that read become the open ones: if two of three read, Ctrl+S writes those
        // two. When none reads, the earlier pages stay open. shown_ and differ_ are set before
        // SetFields because moving the bar can run TrackBar1Change, which reads both.
        opened_ = r.Pages;
        shown_ = common.Request;
        differ_ = common.Differ;
        SetFields(merged);
        ShowDiffering();
        undoRead_ = TReadUndo{now, merged};
        AcceptUndo(true);
        message += korvena::KeptTypingNote(kept);
        emit PageRead();
    }
    message += korvena::LinksNotReadNote(othersNotRead);
    // Marked as a problem when even one page was not read, though the others filled the fields.
    plat::ShowMessage(this, QString::fromStdString(message), r.Pages.empty() || !r.NotRead.empty());
}

// Several open pages are saved together and a single one goes back to its own path. With none
// open, the user picks a page, and asked tells SavePage that it has not been read here before.
void TForm1::FormKeySave() {
#if KORVENA_READER
    if (opened_.size() > 1) {
        SavePages();
        return;
    }
    if (opened_.size() == 1) {
        SavePage(opened_.front().Path, false);
        return;
    }
    plat::AskFileToOpen(this, QStringLiteral("Запис в страница"), PageFilter(),
                        [this](const QString& path) { SavePage(path, true); });
#endif
}

void TForm1::SavePage(const QString& path, bool asked) {
#if KORVENA_READER
    if (SaidBusy(true)) return;
    setCursor(Qt::BusyCursor);
    // Serves twice: as the values to write, and afterwards as the base that shows which fields the
    // user changed while the write ran.
    const korvena::TTagRequest now = Fields();
    plat::PageFile file;
    korvena::TTagRequest read;
    // Needs an open page, which FormKeySave makes sure of before passing false. For a picked page,
    // file and read stay empty and asked goes along with them.
    if (!asked) {
        file = opened_.front().File;
        read = opened_.front().Read;
    }
    TSaved failed;
    failed.Message = korvena::FileFailureMessage(korvena::TFileFailure::Failed,
                                                 QFileInfo(path).fileName().toStdString());
    // Everything the work needs is captured by value, so typing during the write does not alter
    // what is written.
    reading_.Run<TSaved>([path, file, read, now,
                          asked] { return korvena::SavePageAt(path, file, read, now, asked); },
                         [this, path, now](const TSaved& saved) {
                             unsetCursor();
                             if (saved.Written) {
                                 // The page as it now stands becomes the base of the next save.
                                 // After a failed write the old bytes and values stay.
                                 opened_ = {korvena::TOpenedPage{path, saved.File, saved.Read}};
                                 shown_ = saved.Read;
                                 // What the page now states, in the fields the user has not
                                 // changed since: after a write into a page not read before,
                                 // its other values show.
                                 SetFields(korvena::MergeFields(now, Fields(), saved.Read));
                             }
                             const QString message = QString::fromStdString(saved.Message);
                             // The message is then put as a question, and its callback reads the
                             // page again through OpenPage, which merges with the fields as any
                             // read does.
                             if (saved.Changed) {
                                 plat::AskQuestion(this, message, [this, path] { OpenPage(path); });
                             } else {
                                 plat::ShowMessage(this, message, !saved.Written);
                             }
                         },
                         std::move(failed));
#else
    Q_UNUSED(path)
    Q_UNUSED(asked)
#endif
}

// Ctrl+S over several pages: each written whole or not at all, then the
// fields show what the pages now state alike, where the user has not typed
// since.
void TForm1::SavePages() {
#if KORVENA_READER
    if (SaidBusy(true)) return;
    setCursor(Qt::BusyCursor);
    const korvena::TTagRequest now = Fields();
    // A copy for the work, in the order of opened_: below, saved[i], pages[i] and opened_[i] stand
    // for the same page.
    const std::vector<korvena::TOpenedPage> pages = opened_;
    // Goes along with now so that a field the user changed can be told from one that still shows
    // what the pages gave.
    const korvena::TTagRequest shown = shown_;
    // One entry for each page, so that the loop over the results reports on all of them in this
    // case too.
    std::vector<TSaved> failed(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        failed[i].Message = korvena::FileFailureMessage(korvena::TFileFailure::Failed,
                                                        pages[i].File.Name.toStdString());
    reading_.Run<std::vector<TSaved>>(
        [pages, shown, now] { return korvena::SavePagesAt(pages, shown, now); },
        [this, pages, now](const std::vector<TSaved>& saved) {
            unsetCursor();
            std::vector<korvena::TPageSaved> account;
            std::vector<korvena::TTagRequest> reads;
            QStringList paths;
            bool changed = false, problem = false;
            for (std::size_t i = 0; i < pages.size() && i < saved.size(); ++i) {
                const TSaved& page = saved[i];
                paths.append(pages[i].Path);
                // A page that was not written keeps its former bytes and values, which still
                // describe what was read from it.
                if (page.Written && i < opened_.size()) {
                    opened_[i].File = page.File;
                    opened_[i].Read = page.Read;
                }
                changed = changed || page.Changed;
                problem = problem || !page.Written;
                account.push_back(
                    {pages[i].File.Name.toStdString(), page.Written, page.Changes, page.Message});
                // Unwritten pages count too. If Author goes from "A" to "B" in two pages and the
                // third is refused, the values are B, B and A, so the field is marked as differing
                // again.
                reads.push_back(i < opened_.size() ? opened_[i].Read : pages[i].Read);
            }
            const korvena::TCommonFields common = korvena::CommonFields(reads);
            shown_ = common.Request;
            differ_ = common.Differ;
            SetFields(korvena::MergeFields(now, Fields(), common.Request));
            ShowDiffering();
            QString message = QString::fromStdString(korvena::PagesSavedAccount(account));
            if (changed) {
                // One changed page is enough to ask, and a yes reads the whole set again, since
                // the common values depend on all of it.
                plat::AskQuestion(
                    this, message + QStringLiteral(" Да прочета ли всички страници отново?"),
                    [this, paths] { OpenPages(paths); });
            } else {
                plat::ShowMessage(this, message, problem);
            }
        },
        std::move(failed));
#endif
}

// One read or write at a time: true, and the user told so, while one runs.
bool TForm1::SaidBusy(bool writing) {
    // Reads and writes share reading_, so neither starts during the other. Each method that starts
    // one asks here before it touches the cursor or any member.
    if (!reading_.Busy()) return false;
    plat::ShowMessage(this,
                      writing
                          ? QStringLiteral("Още се чете или записва страница; опитайте след малко.")
                          : QStringLiteral("Още се чете предишната страница; опитайте след малко."),
                      true);
    return true;
}

// Ctrl+Z after a read: every field the read filled goes back at once; what
// the user changed since stays.
void TForm1::FormUndo() {
    // There is one step of undo: it is dropped once used, and a later read replaces it.
    if (!undoRead_) return;
    // The same merge turned round, with the read's result as the base. If the read changed "A" to
    // "B", a field still at "B" goes back to "A", and one since changed to "C" stays. opened_ is
    // not touched, so Ctrl+S still goes to the pages that were read.
    SetFields(korvena::MergeFields(undoRead_->Applied, Fields(), undoRead_->Before));
    undoRead_.reset();
    AcceptUndo(false);
    differ_ = {};
    ShowDiffering();
}

// Sets the mark or clears it on every control, so it can be called after any change to differ_.
// The bar has no placeholder: it gets the description here and its dash from TrackBar1Change.
void TForm1::ShowDiffering() {
    const QString differing = QStringLiteral("‹различни›");
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const bool on = differ_[k];
        QWidget* control = fields_[k];
        if (auto* box = qobject_cast<plat::ComboBox*>(control)) {
            box->SetStandIn(on ? differing : QString());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setPlaceholderText(on ? differing : QString());
        } else if (auto* memo = qobject_cast<plat::Memo*>(control)) {
            memo->setPlaceholderText(on ? differing : QString());
        }
        // Qt does not announce a placeholder to screen readers; the
        // description says it.
        control->setAccessibleDescription(
            on ? (described_[k].isEmpty() ? differing
                                          : differing + QStringLiteral(". ") + described_[k])
               : described_[k]);
    }
    // Called directly because valueChanged is not emitted when the bar keeps its value, while the
    // dash may still have to come or go.
    TrackBar1Change();
}

// Each kind's field from its control, whatever control it is.
korvena::TTagRequest TForm1::Fields() const {
    korvena::TTagRequest request;
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        QWidget* control = fields_[k];
        if (auto* box = qobject_cast<plat::ComboBox*>(control)) {
            // kind.Number and kind.Text are pointers to members of the request, so a new kind
            // needs a row in the table and a control, but no code here.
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
    // Read once before the loop, so each field is compared with what it held when the call began.
    const korvena::TTagRequest now = Fields();
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        const korvena::TKind& kind = korvena::kKinds[k];
        QWidget* control = fields_[k];
        // A kind of text has no Number and one of numbers may have no Text, so each pointer is
        // tested before it is followed.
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

// Composes from the fields as they are at the click, whether typed or read from a page.
// ConnectForms carries the lines on to the output window.
void TForm1::Image2Click() { emit TagsComposed(korvena::ComposeTags(Fields())); }

// The days' number, or a dash while the pages differ in it and the bar is
// where the read left it: "‹различни›" would run over the "дни" beside it,
// so the bar's description says it to screen readers and the message in
// words.
void TForm1::TrackBar1Change() {
    for (std::size_t k = 0; k < korvena::kKinds.size(); ++k) {
        if (fields_[k] != ui->TrackBar1 || !differ_[k]) continue;
        // With shown_ at 7 and pages that differ, the bar at 7 shows the dash, at 8 it shows 8,
        // and moved back to 7 it shows the dash again.
        if (ui->TrackBar1->value() == shown_.*korvena::kKinds[k].Number) {
            ui->Label13->SetCaption(QStringLiteral("–"));
            return;
        }
    }
    ui->Label13->SetCaption(QString::number(ui->TrackBar1->value()));
}

void TForm1::Image2MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label11MouseMove() { SetPointer(Qt::PointingHandCursor); }

void TForm1::Label12MouseMove() { SetPointer(Qt::PointingHandCursor); }

// Puts the arrow back once the mouse moves over the form itself, after the picture or a label has
// set the hand.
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

// Called once, after both windows exist; a second call would connect each signal twice. A page
// read here clears the output window, whose tags came from the earlier fields. Open and save asked
// for in the output window run the input window's own slots, so the pages and the busy check are
// kept in one place.
void ConnectForms(TForm1* input, TForm2* output) {
    QObject::connect(input, &TForm1::TagsComposed, output, &TForm2::ShowTags);
    QObject::connect(input, &TForm1::PageRead, output, &TForm2::ClearTags);
    QObject::connect(output, &TForm2::openAsked, input, &TForm1::FormKeyOpen);
    QObject::connect(output, &TForm2::saveAsked, input, &TForm1::FormKeySave);
}
