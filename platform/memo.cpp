#include "platform/memo.h"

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

// Characters the text document would turn into paragraph breaks or frame
// markers; they are shown as a visible stand-in and given back as they were.
char16_t StandIn(char16_t c) {
    switch (c) {
        case u'\r':
            return u'\u240D';  // SYMBOL FOR CARRIAGE RETURN
        case u'\n':
            return u'\u240A';  // SYMBOL FOR LINE FEED
        case u'\u2029':
            return u'\u00B6';
        case u'\uFDD0':
        case u'\uFDD1':
            return u'\uFFFD';
        default:
            return 0;
    }
}

}  // namespace

// Turns exact text into what the document is given: "\n" between lines and
// between the pieces of a long line, stand-ins for the characters above.
class DisplayBuilder {
  public:
    // `lineBreaks`: which characters end a line. Exact text knows only CR LF;
    // pasted text also breaks at a lone CR or LF.
    enum class Breaks { CrLf, Any };

    DisplayBuilder(Breaks breaks, int firstColumn) : breaks_(breaks), column_(firstColumn) {}

    void Reserve(qsizetype size) { display_.reserve(size); }

    void Append(QStringView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (pendingCr_) {
                pendingCr_ = false;
                if (c == u'\n') {
                    NewLine();
                    continue;
                }
                if (breaks_ == Breaks::Any) {
                    NewLine();
                } else {
                    Put(u'\r');
                }
            }
            if (c == u'\r') {
                pendingCr_ = true;  // a CR LF may be split across two appends
                continue;
            }
            if (c == u'\n' && breaks_ == Breaks::Any) {
                NewLine();
                continue;
            }
            Put(c);
        }
    }

    // The display text; `continuations` lists the blocks (counted from the
    // first one written) that continue the line before them, `standIns` the
    // positions of stand-ins with the characters they replace.
    QString Finish() {
        if (pendingCr_) {
            pendingCr_ = false;
            if (breaks_ == Breaks::Any) {
                NewLine();
            } else {
                Put(u'\r');
            }
        }
        return std::move(display_);
    }

    std::vector<int> continuations;
    std::vector<std::pair<qsizetype, char16_t>> standIns;

  private:
    void NewLine() {
        display_ += QLatin1Char('\n');
        ++block_;
        column_ = 0;
    }

    void Put(char16_t c) {
        // Start a new piece at the limit, but never between a surrogate pair.
        if (column_ >= Memo::kPieceLength && !QChar::isLowSurrogate(c)) {
            display_ += QLatin1Char('\n');
            ++block_;
            column_ = 0;
            continuations.push_back(block_);
        }
        if (const char16_t standIn = StandIn(c)) {
            standIns.emplace_back(display_.size(), c);
            display_ += QChar(standIn);
        } else {
            display_ += QChar(c);
        }
        ++column_;
    }

    Breaks breaks_;
    QString display_;
    int block_ = 0;
    int column_;
    bool pendingCr_ = false;
};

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

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {}

QString Memo::Text() const { return Extract(0, document()->characterCount() - 1, u"\r\n"); }

QString Memo::Extract(int from, int to, QStringView lineBreak) const {
    QString text;
    if (to <= from) {
        return text;
    }
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && block.userState() != kContinues) {
            text += lineBreak;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int begin = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (begin >= end) {
                continue;
            }
            QString part = fragment.text().mid(begin - fragment.position(), end - begin);
            const QVariant original = fragment.charFormat().property(kOriginal);
            if (original.isValid()) {
                // Characters typed next to a stand-in take its format; only
                // the stand-in itself is given back as the original.
                const auto code = static_cast<char16_t>(original.toInt());
                for (QChar& c : part) {
                    if (c.unicode() == StandIn(code)) {
                        c = QChar(code);
                    }
                }
            }
            text += part;
        }
    }
    return text;
}

void Memo::SetText(QStringView text) {
    DisplayBuilder builder(DisplayBuilder::Breaks::CrLf, 0);
    builder.Reserve(text.size());
    builder.Append(text);
    Show(builder);
}

void Memo::Show(DisplayBuilder& builder) {
    // Replacing the text starts a new undo history; the marks are not steps of it.
    setPlainText(builder.Finish());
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
