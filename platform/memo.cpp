// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/memo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace plat {

namespace {

// Block state of a piece that continues the line of the block before it.
constexpr int kContinues = 1;
// Character property holding the character that a visible stand-in replaces.
constexpr int kOriginal = QTextFormat::UserProperty + 1;

// A text block as ExtractShown reads it.
class DocumentBlock {
  public:
    explicit DocumentBlock(QTextBlock block) : block_(block) {}
    bool isValid() const { return block_.isValid(); }
    int position() const { return block_.position(); }
    DocumentBlock next() const { return DocumentBlock(block_.next()); }
    bool continues() const { return block_.userState() == kContinues; }
    template <class Fn>
    void forEachRun(Fn&& fn) const {
        for (auto it = block_.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant original = fragment.charFormat().property(kOriginal);
            fn(fragment.text(), fragment.position(),
               original.isValid() ? static_cast<char16_t>(original.toInt()) : char16_t{0});
        }
    }

  private:
    QTextBlock block_;
};

}  // namespace

namespace {

// Gives the blocks and stand-ins written from `firstBlock` and `start` on
// the marks that Extract reads back.
void Mark(QTextDocument* doc, const DisplayBuilder& built, int firstBlock, int start) {
    for (const int block : built.continuations) {
        doc->findBlockByNumber(firstBlock + block).setUserState(kContinues);
    }
    if (built.standIns.empty()) {
        return;
    }
    // One edit block: the layout runs once at its end, not once per mark.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const auto& [position, original] : built.standIns) {
        cursor.setPosition(start + static_cast<int>(position));
        cursor.setPosition(start + static_cast<int>(position) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(kOriginal, static_cast<int>(original));
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

}  // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString Memo::Text() const { return Extract(0, document()->characterCount() - 1, u"\r\n"); }

QString Memo::Extract(int from, int to, QStringView lineBreak) const {
    return ExtractShown(DocumentBlock(document()->findBlock(from)), from, to, lineBreak);
}

void Memo::SetText(QStringView text) {
    DisplayBuilder builder(DisplayBuilder::Breaks::CrLf, 0);
    builder.Reserve(text.size());
    builder.Append(text);
    Show(builder);
}

void Memo::Show(DisplayBuilder& builder) {
    // Replacing the text starts a new undo history; the marks are not steps of it.
    QPlainTextEdit::setPlainText(builder.Finish());
    document()->setUndoRedoEnabled(false);
    Mark(document(), builder, 0, 0);
    document()->setUndoRedoEnabled(true);
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    // Decoded a slice at a time so that a huge line is never held twice more.
    constexpr std::size_t kSlice = 1 << 20;
    DisplayBuilder builder(DisplayBuilder::Breaks::CrLf, 0);
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size() + 2;
    }
    builder.Reserve(static_cast<qsizetype>(total));
    QStringDecoder decode(QStringDecoder::Utf8);
    for (const std::string& line : lines) {
        for (std::size_t at = 0; at < line.size(); at += kSlice) {
            const std::size_t n = std::min(kSlice, line.size() - at);
            const QString part =
                decode(QByteArrayView(line.data() + at, static_cast<qsizetype>(n)));
            builder.Append(part);
        }
        builder.Append(u"\r\n");
    }
    Show(builder);
}

void Memo::keyPressEvent(QKeyEvent* event) {
    // Qt moves the focus on Tab only when there is somewhere to move it; in a
    // window with no other control it would write a tab into the text.
    if (tabChangesFocus() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* Memo::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(Extract(cursor.selectionStart(), cursor.selectionEnd(), u"\n"));
    return data;
}

void Memo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DisplayBuilder builder(DisplayBuilder::Breaks::Any, cursor.positionInBlock());
    builder.Append(source->text());
    const int firstBlock = cursor.blockNumber();
    const int start = cursor.position();
    cursor.insertText(builder.Finish());
    Mark(document(), builder, firstBlock, start);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace plat
