// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A multi-line edit box that keeps its text exactly: lines end in CR LF, and
// nothing the text holds (a lone CR or LF, NUL, a paragraph separator) is
// changed on its way in or out. Very long lines are held in pieces so that
// showing megabytes does not lay out one giant paragraph. Lines wrap at the
// box's width, there are no scroll bars, and Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>
#include <QStringView>
#include <string>
#include <vector>

#include "platform/memo_text.h"

namespace plat {

class Memo : public QPlainTextEdit {
    Q_OBJECT
    // QPlainTextEdit's toPlainText() and setPlainText() are not virtual and
    // stay as Qt has them: they read and write the document as shown, with
    // stand-ins and long lines in pieces. Memo does not hide them, so that a
    // caller gets the same text whether it holds a Memo* or a
    // QPlainTextEdit*; the exact text is Text() and SetText(). The plainText
    // property is reached through the meta-object whatever the pointer, so it
    // can give the exact text everywhere, and does.
    Q_PROPERTY(QString plainText READ Text WRITE SetText)
  public:
    explicit Memo(QWidget* parent = nullptr);

    // The whole text, lines separated by CR LF, no line break added at the end.
    QString Text() const;
    // Replaces the whole text; CR LF separates lines, everything else is kept.
    void SetText(QStringView text);
    // Replaces the text by the lines (UTF-8), each followed by CR LF.
    void SetLines(const std::vector<std::string>& lines);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    void Show(DisplayBuilder& builder);
    // The text between two document positions, with `lineBreak` between lines.
    QString Extract(int from, int to, QStringView lineBreak) const;
};

}  // namespace plat
