// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The input window: a field per kind of META line, the Done picture and
// two links.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/page_files.h"
#include "platform/background.h"
#include "platform/files.h"
#include "platform/form.h"
#include "tags/kinds.h"
#include "tags/reader.h"

namespace Ui {
class TForm1;  // the controls, made from Unit1.ui
}

class TForm1 : public plat::Form {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Reads the page at `path` (off this thread) and, when it reads, puts
    // its values into the fields; says in a message what it did, and that
    // `othersNotRead` files dropped with it were not read.
    void OpenPage(const QString& path, int othersNotRead = 0);
    // Several pages into one window (one: OpenPage): the fields show what
    // they state alike, "‹различни›" where they differ. `othersNotRead`
    // addresses came with them that are no files here.
    void OpenPages(const QStringList& paths, int othersNotRead = 0);
    // Ctrl+O: asks which page to read, then reads it.
    void FormKeyOpen();
    // Ctrl+S: writes the fields into the page last read (asks which page
    // when none was), and says what changed.
    void FormKeySave();

    // What a read and a write hand back from their thread.
    using TRead = korvena::TFileRead;
    using TSaved = korvena::TFileSaved;

  signals:
    // The META lines of a Done click, for the output window.
    void TagsComposed(const std::vector<std::string>& lines);
    // The fields now hold a page's values: lines composed before are not
    // that page's.
    void PageRead();

  private:
    // Image2 is the Done picture, TrackBar1 the revisit days, Label11 the
    // help link ("Повече Информация"), Label12 the author link.
    void Image2Click();
    void TrackBar1Change();
    void Image2MouseMove();
    void Label11MouseMove();
    void Label12MouseMove();
    void FormMouseMove();
    void Label11Click();
    void Label12Click();
    void ShowReading(const TRead& read, const QString& path, int othersNotRead);
    void ShowReadings(const korvena::TFilesRead& read, int othersNotRead);
    void SavePage(const QString& path, bool asked);
    void SavePages();
    // The stand-in "‹различни›" in each field whose pages differ and that
    // still shows what the read put in; gone from the others.
    void ShowDiffering();
    void FormUndo();
    bool SaidBusy(bool writing);
    korvena::TTagRequest Fields() const;
    void SetFields(const korvena::TTagRequest& request);

    // The fields when the running read began; and, until it is undone or
    // another read comes, the fields before the last read and what it put in.
    korvena::TTagRequest beforeRead_;
    struct TReadUndo {
        korvena::TTagRequest Before, Applied;
    };
    std::optional<TReadUndo> undoRead_;
    // The pages a Ctrl+S writes into (none, one, or several read at once);
    // what the fields showed of them after the read or the last write; and
    // the kinds where they differ.
    std::vector<korvena::TOpenedPage> opened_;
    korvena::TTagRequest shown_;
    std::array<bool, korvena::kKinds.size()> differ_{};
    // Each field's description for screen readers, as designed.
    std::array<QString, korvena::kKinds.size()> described_;

    std::unique_ptr<Ui::TForm1> ui;
    // The control of each kind, in the order of the kinds.
    std::array<QWidget*, korvena::kKinds.size()> fields_{};
    plat::Background reading_{this};
};

class TForm2;
// The two windows' wiring: Done's lines to the output window, which a read
// empties, and Ctrl+O and Ctrl+S there as in the input window.
void ConnectForms(TForm1* input, TForm2* output);
