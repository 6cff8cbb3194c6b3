// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The memo keeps its text exactly, whatever it holds and however long.
#include "platform/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QtTest>

namespace {

QString Repeat(QStringView piece, qsizetype times) { return piece.toString().repeated(times); }

// textCursor() returns a copy, so the moved cursor has to be set back on the memo to take effect.
void PlaceCursor(plat::Memo& memo, int position) {
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(position);
    memo.setTextCursor(cursor);
}

}  // namespace

class MemoTest : public QObject {
    Q_OBJECT
  private slots:
    void setTextGivesBackExactly_data();
    void setTextGivesBackExactly();
    void setLinesEndsEachLineWithCrLf();
    void longLineIsShownInPiecesButStaysOneLine();
    void copyGivesWholeLineWithoutPieceBreaks();
    void typingNextToStandInKeepsTypedCharacter();
    void pasteBreaksLinesAtAnyLineEnd();
    void hugePasteIsHeldInPieces();
    void hugeCyrillicLinesKeepEveryCharacter();
};

void MemoTest::setTextGivesBackExactly_data() {
    QTest::addColumn<QString>("text");
    const qsizetype piece = plat::kMemoPieceLength;
    QTest::newRow("empty") << QString();
    QTest::newRow("crlf lines") << QStringLiteral("ab\r\nc\r\n\r\nd");
    QTest::newRow("trailing crlf") << QStringLiteral("ab\r\n");
    QTest::newRow("lone cr") << QStringLiteral("a\rb\r");
    QTest::newRow("lone lf") << QStringLiteral("\na\nb");
    QTest::newRow("lf cr") << QStringLiteral("a\n\rb");
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // Qt's documents use these code points as paragraph, line and frame marks, and toPlainText()
    // turns them into line feeds, so text read that way would lose them.
    QTest::newRow("separators") << QString::fromUtf16(u"x\u2029y\u2028z\uFDD0\uFDD1");
    // The symbols for CR and LF are ordinary text here and must not come back as real line-end
    // characters.
    QTest::newRow("stand-in typed by user") << QString::fromUtf16(u"\u240D\u240A");
    QTest::newRow("mixed scripts") << QStringLiteral("Корвена עברית e\u0301 🎃\t");
    QTest::newRow("long line") << Repeat(u"0123456789", piece / 4);
    // The emoji takes two UTF-16 units, at indexes piece - 1 and piece, so a cut at exactly the
    // piece length would fall between its halves.
    QTest::newRow("surrogate at piece end")
        << QString(Repeat(u"a", piece - 1) + QStringLiteral("🎃") + Repeat(u"b", 10));
    QTest::newRow("crlf at piece end") << QString(Repeat(u"a", piece) + QStringLiteral("\r\nb"));
    QTest::newRow("cr at piece end") << QString(Repeat(u"a", piece) + QStringLiteral("\rb"));
}

void MemoTest::setTextGivesBackExactly() {
    QFETCH(QString, text);
    plat::Memo memo;
    memo.SetText(text);
    QCOMPARE(memo.Text(), text);
}

void MemoTest::setLinesEndsEachLineWithCrLf() {
    plat::Memo memo;
    // The explicit length 3 keeps the NUL, which would otherwise end the string after "x". The
    // empty last entry still adds its own CRLF, hence the two at the end.
    memo.SetLines({"<META name=\"a\">", "ред\r\nдва", std::string("x\0y", 3), ""});
    QCOMPARE(memo.Text(), QString(QStringLiteral("<META name=\"a\">\r\nред\r\nдва\r\nx") +
                                  QChar(0) + QStringLiteral("y\r\n\r\n")));
    memo.SetLines({});
    QCOMPARE(memo.Text(), QString());
}

void MemoTest::longLineIsShownInPiecesButStaysOneLine() {
    plat::Memo memo;
    const QString line = Repeat(u"x", plat::kMemoPieceLength * 2 + 5);
    memo.SetText(line + QStringLiteral("\r\nend"));
    // The long line fills two whole pieces and one of 5 characters; "end" is the fourth block.
    QCOMPARE(memo.blockCount(), 4);
    // A block's length counts its separator, so one is taken off.
    QCOMPARE(memo.document()->firstBlock().length() - 1, plat::kMemoPieceLength);
    QCOMPARE(memo.Text(), line + QStringLiteral("\r\nend"));
}

void MemoTest::copyGivesWholeLineWithoutPieceBreaks() {
    plat::Memo memo;
    const QString line = Repeat(u"ab\r", plat::kMemoPieceLength);
    memo.SetText(line + QStringLiteral("\r\nnext"));
    memo.selectAll();
    memo.copy();
    // The CRLF is copied as LF while each lone CR stays. The line is three piece lengths long, so
    // a leaked piece break would show as an extra LF.
    QCOMPARE(QApplication::clipboard()->text(), line + QStringLiteral("\nnext"));
}

void MemoTest::typingNextToStandInKeepsTypedCharacter() {
    plat::Memo memo;
    memo.SetText(QStringLiteral("a\rb"));
    PlaceCursor(memo, 2);
    QTest::keyClicks(&memo, QStringLiteral("xy"));
    QCOMPARE(memo.Text(), QStringLiteral("a\rxyb"));
}

void MemoTest::pasteBreaksLinesAtAnyLineEnd() {
    plat::Memo memo;
    memo.SetText(QStringLiteral("[]"));
    PlaceCursor(memo, 1);
    QApplication::clipboard()->setText(QStringLiteral("1\n2\r\n3\r4"));
    memo.paste();
    // Unlike SetText, which keeps a lone CR or LF, pasting turns each kind of line end into CRLF.
    QCOMPARE(memo.Text(), QStringLiteral("[1\r\n2\r\n3\r\n4]"));
}

void MemoTest::hugePasteIsHeldInPieces() {
    plat::Memo memo;
    const QString huge = Repeat(u"0123456789", plat::kMemoPieceLength / 2);
    QApplication::clipboard()->setText(huge);
    memo.paste();
    QCOMPARE(memo.blockCount(), 5);
    QCOMPARE(memo.Text(), huge);
    // A single undo must take back the paste together with its splitting into pieces.
    memo.undo();
    QCOMPARE(memo.Text(), QString());
}

void MemoTest::hugeCyrillicLinesKeepEveryCharacter() {
    // Over a megabyte of UTF-8 is decoded a slice at a time and shown in
    // pieces; after the one-byte "a" a letter's two bytes straddle every
    // slice boundary. Compared without QCOMPARE, which would print megabytes.
    const QString line = QStringLiteral("a") + Repeat(u"жълт", 150000);
    plat::Memo memo;
    memo.SetLines({line.toStdString(), "край"});
    const QString text = memo.Text();
    // A letter decoded in two halves would leave replacement characters.
    QCOMPARE(text.count(QChar::ReplacementCharacter), 0);
    QVERIFY(text == line + QStringLiteral("\r\nкрай\r\n"));
    memo.selectAll();
    memo.copy();
    QVERIFY(QApplication::clipboard()->text() == line + QStringLiteral("\nкрай\n"));
}

QTEST_MAIN(MemoTest)
#include "memo_test.moc"
