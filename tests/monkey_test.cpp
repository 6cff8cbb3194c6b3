// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Thousands of Done clicks with random Unicode in the fields, random picks
// and random closing of the output window; after each click the output must
// hold exactly the lines composed from what the fields hold.
// KORVENA_MONKEY_SEED repeats a run; the seed is printed on failure.
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include "app/identity.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"
#include "platform/combobox.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/trackbar.h"
#include "tags/tags.h"

namespace {

// Fills one form with random input, clicks its button and checks the other form's output against
// lines composed directly from the widgets' contents. The seed feeds one generator that makes both
// the texts and the choices, so a run can be repeated. Fields aren't reset between clicks:
// whatever a round leaves alone carries over, and the rounds build up mixed states.
constexpr int kClicks = 3000;

// Replaying a seed depends on the order and number of draws, so adding or moving a call to Below
// changes everything that follows it.
class Monkey {
  public:
    explicit Monkey(quint32 seed) : random_(seed) {}

    // Gives 0 to n - 1; n must be above zero.
    int Below(int n) { return static_cast<int>(random_.bounded(n)); }

    QString Text() {
        QString text;
        // Zero to five pieces; zero gives an empty text, so filled fields also get emptied again.
        const int pieces = Below(6);
        for (int i = 0; i < pieces; ++i) {
            text += Piece();
        }
        return text;
    }

  private:
    QString Piece() {
        switch (Below(10)) {
            case 0:
                return QStringLiteral("Корвена ");
            case 1:
                return QStringLiteral("עברית العربية ");  // right to left
            case 2:
                // A plain "e" followed by a combining mark from U+0300 to U+036F.
                return QString(QChar(u'e')) + QChar(char16_t(0x0300 + Below(0x70)));
            case 3:
                // These lie beyond 16 bits and take surrogate pairs; the last two join into one
                // flag.
                return QString::fromUcs4(U"\U0001F383\U0001F600\U0001F1E7\U0001F1EC");
            case 4:
                return QString(QChar(char16_t(Below(32))));  // controls, NUL, lone CR, LF
            case 5:
                return QStringLiteral("\r\n");
            case 6:
                return QString::fromUtf16(u"\u2028\u2029\uFDD0\uFEFF");
            case 7:
                // One word in twenty draws its length from up to 40000, the others from up to 30.
                return QString(1 + Below(Below(20) == 0 ? 40000 : 30), QChar(u'w'));  // long word
            case 8:
                // Holds both raw HTML special characters and an entity that is already escaped.
                return QStringLiteral("\"&quot;<>&");
            default:
                return QStringLiteral("a,b ");
        }
    }

    QRandomGenerator random_;
};

quint32 Seed() {
    const QByteArray fixed = qgetenv("KORVENA_MONKEY_SEED");
    // An unset or empty variable gives a fresh random seed; text that isn't a number gives 0.
    return fixed.isEmpty() ? QRandomGenerator::system()->generate() : fixed.toUInt();
}

void Pick(Monkey& monkey, plat::ComboBox* box) {
    switch (monkey.Below(4)) {
        case 0:
            // Shifting by one includes -1, no selection: with four entries Below(5) - 1 gives -1
            // to 3.
            box->setCurrentIndex(monkey.Below(box->count() + 1) - 1);
            break;
        case 1:
            box->setEditText(monkey.Text());
            break;
        case 2:
            // Typing an entry's exact text must count as choosing it, which the index check after
            // the click relies on. The box needs at least one entry.
            box->setEditText(box->itemText(monkey.Below(box->count())));
            break;
        default:
            break;  // left as it is
    }
}

// Searches nested children too, and gives null if no child has both this name and this type.
template <class T>
T* Child(const QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT
  private slots:
    void outputAlwaysHoldsWhatFieldsCompose();
};

void MonkeyTest::outputAlwaysHoldsWhatFieldsCompose() {
    const quint32 seed = Seed();
    Monkey monkey(seed);
    TForm1 form1;
    TForm2 form2;
    // This connection carries the composed lines to the second form. The test itself doesn't show
    // that form, so its visibility after a click has to come from ShowTags.
    QObject::connect(&form1, &TForm1::TagsComposed, &form2, &TForm2::ShowTags);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    auto* edit1 = Child<QLineEdit>(form1, "Edit1");
    auto* edit3 = Child<QLineEdit>(form1, "Edit3");
    auto* edit4 = Child<QLineEdit>(form1, "Edit4");
    auto* memo = Child<plat::Memo>(form1, "Memo1");
    auto* robots = Child<plat::ComboBox>(form1, "ComboBox1");
    auto* charset = Child<plat::ComboBox>(form1, "ComboBox2");
    auto* cache = Child<plat::ComboBox>(form1, "ComboBox3");
    auto* bar = Child<plat::TrackBar>(form1, "TrackBar1");
    auto* readout = Child<QLabel>(form1, "Label13");
    auto* done = Child<plat::Image>(form1, "Image2");
    auto* output = form2.findChild<plat::Memo*>(QStringLiteral("Memo1"));
    // The entry a box shows, found independently of the box's own bookkeeping.
    const auto shown = [](const QComboBox* box) {
        // Gives -1 for text that matches no entry, such as free typing; a difference in case is
        // enough to miss.
        return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    };

    for (int click = 0; click < kClicks; ++click) {
        for (QLineEdit* edit : {edit1, edit3, edit4}) {
            if (monkey.Below(3) == 0) edit->setText(monkey.Text());
        }
        if (monkey.Below(3) == 0) memo->SetText(monkey.Text());
        for (plat::ComboBox* box : {robots, charset, cache}) Pick(monkey, box);
        if (monkey.Below(3) == 0) bar->setValue(monkey.Below(61));
        // About one round in ten closes the output, so the next click has to bring it back.
        if (monkey.Below(10) == 0) form2.close();

        QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(60, 16));

        // The request is read back from the widgets, not from the random texts, because a widget
        // may not keep what it was given: a QLineEdit by default holds 32767 characters, fewer
        // than the longest word.
        korvena::TTagRequest fields;
        fields.CharsetIndex = shown(charset);
        fields.KeywordsText = edit3->text().toStdString();
        fields.DescriptionText = memo->Text().toStdString();
        fields.RevisitDays = bar->value();
        fields.RobotsIndex = shown(robots);
        fields.CacheControlIndex = shown(cache);
        fields.CopyrightText = edit4->text().toStdString();
        fields.AuthorText = edit1->text().toStdString();
        QString expected;
        for (const std::string& line : korvena::ComposeTags(fields)) {
            // Each line, the last included, ends with CRLF, as the memo's text must.
            expected += QString::fromStdString(line) + QStringLiteral("\r\n");
        }
        const QString context =
            QStringLiteral("seed %1 (KORVENA_MONKEY_SEED=%1), click %2").arg(seed).arg(click);
        QVERIFY2(form2.isVisible(), qPrintable(context));
        QVERIFY2(output->Text() == expected, qPrintable(context));
        // Code reading the memo by property name must get the same text, CRLF included, where Qt's
        // own plainText would give bare LF.
        QVERIFY2(output->property("plainText").toString() == expected, qPrintable(context));
        for (plat::ComboBox* box : {robots, charset, cache}) {
            // After typed text the box's index must follow what it shows, including -1 when
            // nothing matches.
            QVERIFY2(box->currentIndex() == shown(box), qPrintable(context));
        }
        QCOMPARE(readout->text(), QString::number(bar->value()));
    }
}

int main(int argc, char** argv) {
    // The application object and its identity must be in place before the test builds its forms,
    // so main is written out instead of using QTEST_MAIN.
    plat::Application app(argc, argv);
    app.Initialize(korvena::Identity());
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
