// Thousands of Done clicks with random Unicode in the fields, random picks
// and random closing of the output window; after each click the output must
// hold exactly the lines composed from what the fields hold.
// KORVENA_MONKEY_SEED repeats a run; the seed is printed on failure.
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"
#include "platform/trackbar.h"
#include "tags/tags.h"

namespace {

constexpr int kClicks = 3000;

class Monkey {
  public:
    explicit Monkey(quint32 seed) : random_(seed) {}

    int Below(int n) { return static_cast<int>(random_.bounded(n)); }

    QString Text() {
        QString text;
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
                return QString(QChar(u'e')) + QChar(char16_t(0x0300 + Below(0x70)));
            case 3:
                return QString::fromUcs4(U"\U0001F383\U0001F600\U0001F1E7\U0001F1EC");
            case 4:
                return QString(QChar(char16_t(Below(32))));  // controls, NUL, lone CR, LF
            case 5:
                return QStringLiteral("\r\n");
            case 6:
                return QString::fromUtf16(u"\u2028\u2029\uFDD0\uFEFF");
            case 7:
                return QString(1 + Below(Below(20) == 0 ? 40000 : 30), QChar(u'w'));  // long word
            case 8:
                return QStringLiteral("\"&quot;<>&");
            default:
                return QStringLiteral("a,b ");
        }
    }

    QRandomGenerator random_;
};

quint32 Seed() {
    const QByteArray fixed = qgetenv("KORVENA_MONKEY_SEED");
    return fixed.isEmpty() ? QRandomGenerator::system()->generate() : fixed.toUInt();
}

void Pick(Monkey& monkey, plat::ComboBox* box) {
    switch (monkey.Below(4)) {
        case 0:
            box->setCurrentIndex(monkey.Below(box->count() + 1) - 1);
            break;
        case 1:
            box->setEditText(monkey.Text());
            break;
        case 2:
            box->setEditText(box->itemText(monkey.Below(box->count())));
            break;
        default:
            break;  // left as it is
    }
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
    Form1 = &form1;
    Form2 = &form2;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    auto& ui = form1.ui;

    for (int click = 0; click < kClicks; ++click) {
        for (QLineEdit* edit : {ui.Edit1, ui.Edit3, ui.Edit4}) {
            if (monkey.Below(3) == 0) edit->setText(monkey.Text());
        }
        if (monkey.Below(3) == 0) ui.Memo1->SetText(monkey.Text());
        for (plat::ComboBox* box : {ui.ComboBox1, ui.ComboBox2, ui.ComboBox3}) Pick(monkey, box);
        if (monkey.Below(3) == 0) ui.TrackBar1->setValue(monkey.Below(61));
        if (monkey.Below(10) == 0) form2.close();

        QTest::mouseClick(ui.Image2, Qt::LeftButton, {}, QPoint(60, 16));

        korvena::TTagRequest fields;
        fields.CharsetIndex = ui.ComboBox2->ItemIndex();
        fields.KeywordsText = ui.Edit3->text().toStdString();
        fields.DescriptionText = ui.Memo1->Text().toStdString();
        fields.RevisitDays = ui.TrackBar1->value();
        fields.RobotsIndex = ui.ComboBox1->ItemIndex();
        fields.CacheControlIndex = ui.ComboBox3->ItemIndex();
        fields.CopyrightText = ui.Edit4->text().toStdString();
        fields.AuthorText = ui.Edit1->text().toStdString();
        QString expected;
        for (const std::string& line : korvena::ComposeTags(fields)) {
            expected += QString::fromStdString(line) + QStringLiteral("\r\n");
        }
        const QString context =
            QStringLiteral("seed %1 (KORVENA_MONKEY_SEED=%1), click %2").arg(seed).arg(click);
        QVERIFY2(form2.isVisible(), qPrintable(context));
        QVERIFY2(form2.ui.Memo1->Text() == expected, qPrintable(context));
        QCOMPARE(ui.Label13->text(), QString::number(ui.TrackBar1->value()));
    }
    Form1 = nullptr;
    Form2 = nullptr;
}

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    app.Initialize();
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
