// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Drives the real windows offscreen: from the eight fields to
// the output window, the track bar, tips, focus, pointer and links.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QtTest>
#include <QtWidgets/qtwidgetsglobal.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/identity.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "opener_spy.h"
#include "platform/application.h"
#include "platform/combobox.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/trackbar.h"
#include "tags/reader.h"
#include "tags/tags.h"
#include "tests/expected.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A page that is slow to read, as on a network share or a failing disk:
// while a HeldRead is armed for it, every read() of that one file waits for
// the test's word (or for a generous limit, so that a window that froze on
// it gets going again and the test can say so). The program's own read()
// calls land here before the C library's.
namespace {

struct ReadGate {
    std::atomic<bool> armed{false};
    dev_t device = 0;
    ino_t inode = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    bool ranOut = false;
};
ReadGate gate;

bool IsHeld(int fd) {
    if (!gate.armed.load()) return false;
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_dev == gate.device && status.st_ino == gate.inode;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    if (IsHeld(fd)) {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.entered = true;
        gate.changed.notify_all();
        if (!gate.changed.wait_for(lock, std::chrono::seconds(30), [] { return gate.released; }))
            gate.ranOut = true;
    }
    return static_cast<ssize_t>(::syscall(SYS_read, fd, buffer, count));
}

namespace {

class HeldRead {
  public:
    explicit HeldRead(const QString& path) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) qFatal("no file to hold");
        const std::lock_guard<std::mutex> lock(gate.mutex);
        gate.device = status.st_dev;
        gate.inode = status.st_ino;
        gate.entered = gate.released = gate.ranOut = false;
        gate.armed = true;
    }
    ~HeldRead() {
        Release();
        gate.armed = false;
    }
    // Whether the read has begun, waiting for it as long as a read may take
    // to start.
    bool Entered() {
        std::unique_lock<std::mutex> lock(gate.mutex);
        return gate.changed.wait_for(lock, std::chrono::seconds(30), [] { return gate.entered; });
    }
    // Whether the read gave up waiting for Release(): then whoever read
    // waited all that time.
    bool RanOut() {
        const std::lock_guard<std::mutex> lock(gate.mutex);
        return gate.ranOut;
    }
    void Release() {
        const std::lock_guard<std::mutex> lock(gate.mutex);
        gate.released = true;
        gate.changed.notify_all();
    }
};

}  // namespace
#endif

namespace {

// One row of tests/announced.tsv: what a screen reader hears of a control.
struct Announced {
    // The object name by which the tests look the control up in the input window.
    QString control;
    // One of the words that kRoles in controlsAreAnnounced() turns into a Qt role; another word
    // fails that test.
    QString role;
    QString name;
    QString description;  // "-": not checked
};

// Reads the table from the resources built into the test program. Blank lines and lines starting
// with # are skipped. A missing table or a malformed row ends the whole run, since the rows feed
// several tests and a shorter list could pass unnoticed.
QList<Announced> AnnouncedControls() {
    QFile file(QStringLiteral(":/announced.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("announced.tsv is not built in");
    }
    QList<Announced> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList cells = line.split(u'\t');
        // The split keeps empty cells, so a row without a description still needs its third tab to
        // make four cells.
        if (cells.size() != 4) {
            qFatal("announced.tsv: %s", qPrintable(line));
        }
        rows.append({cells[0], cells[1], cells[2], cells[3]});
    }
    return rows;
}

// The window's hint, which describes the track bar.
QString WindowHint() {
    for (const Announced& row : AnnouncedControls()) {
        if (row.control == QLatin1String("TrackBar1")) {
            return row.description;
        }
    }
    // qFatal ends the program, so no value has to be returned here.
    qFatal("announced.tsv has no TrackBar1");
}

// Types any text as key presses, one character at a time; QTest::keyClicks
// takes Latin-1 only.
void Type(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units and must go out as one key press: for 🎃
        // length is 2, and the step at the end of the loop together with ++i passes both halves.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // No real key code is given; the widget takes the character from the event's text.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
        i += length - 1;
    }
}

template <class T>
T* Find(QWidget* form, const char* name) {
    // findChild matches both name and type, so a control of another class counts as missing.
    // Callers use the result without a null check, because the run ends here if there is none.
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no control %s", name);
    }
    return widget;
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
  public:
    // Only closingInputWindowEndsProgram() uses the application object; the reference has to stay
    // valid as long as the test object lives.
    explicit FormsTest(plat::Application& app) : app_(app) {}

  private slots:
    // Qt Test knows these two names and calls them around every test, and once for each row of a
    // test with data. Private slots run in the order they are declared, and a slot ending in _data
    // fills the table of the test with the same name.
    void init();
    void cleanup();

    void allEightFieldsReachTheOutput();
    void doneWithNothingFilledShowsEmptyOutput();
    void secondDoneReplacesFirst();
    void outputIsActivatedOnlyWhenItWasHidden();
    void typedTextThatIsNoEntryGivesNoLine();
    void nonLatinAndMultiLineDescriptionArriveIntact();
    void readoutFollowsTrackBarByKeys();
    void readoutFollowsTrackBarByMouse();
    void tipsOfLabelsAndTrackBar_data();
    void tipsOfLabelsAndTrackBar();
    void hoverShowsWindowHintOverCacheControlLabel();
    void focusStartsOnAuthorAndFollowsTabOrder();
    void pointerTurnsToHandOverDoneAndLinks();
    void controlsKeepTheirOwnPointer();
    void linksOpenTheirTargets_data();
    void linksOpenTheirTargets();
    void pressReleasedOutsideFiresNothing_data();
    void pressReleasedOutsideFiresNothing();
    void closingOutputHidesItAndKeepsText();
    void windowsOpenAtTheirPlacesAndSizes();
    void labelsFitLeftOfTheFields();
    void picturesSitAndDecodeAtTheirSizes();
    void controlsAreAnnounced_data();
    void controlsAreAnnounced();
    void doneIsPressedByItsKeyAndByScreenReader();
    void outputCannotBeUndoneAndCopiesItsLines();
    void outputBackgroundIsButtonFace();
    void closingInputWindowEndsProgram();
    void inputWindowKeepsItsSizeAfterDragAndMaximise();
    void tabInOutputMovesFocusAndWritesNothing();
    void dropDownRowsAreThirteenPixels();
    void eachEntryWritesItsValue_data();
    void eachEntryWritesItsValue();
    void qtCallsAnswerAsPlatformCalls();
    void windowsAndValuesAreAnnounced();
    void ctrlEnterRunsDoneFromEveryField_data();
    void ctrlEnterRunsDoneFromEveryField();
    void ctrlEnterInOpenListClosesItAndRunsDoneOnce();
    void keysOtherThanCtrlEnterLeaveDoneAlone();
    void droppedPageFillsFieldsAndDoneGivesItsLines();
    void ctrlOInOutputWindowAsksForAPage();
    void failedReadKeepsEveryField_data();
    void failedReadKeepsEveryField();
    void readIsUndoneInOneStepAndTypingDuringItWins();
    void badFileDroppedOnFilledWindowKeepsAllEight_data();
    void badFileDroppedOnFilledWindowKeepsAllEight();
    void pageDroppedOnAnyPartIsReadIntoAllEight_data();
    void pageDroppedOnAnyPartIsReadIntoAllEight();
    void textDraggedIntoAFieldGoesInAsText_data();
    void textDraggedIntoAFieldGoesInAsText();
    void webLinkDroppedWithAPageIsSaidUnread();
    void webLinkIsNotTakenAnywhere_data();
    void webLinkIsNotTakenAnywhere();
    void webLinkShowsNoDropPointer_data();
    void webLinkShowsNoDropPointer();
    void valuesThePageLacksAreEmptiedByTheRead();
    void windowAnswersWhileASlowPageIsRead();
    void pageChangedWhileReadIsRefused();
    void ctrlSWritesOnlyTheChangedElement_data();
    void ctrlSWritesOnlyTheChangedElement();
    void pageThatCannotBeWrittenStaysAsItWas_data();
    void pageThatCannotBeWrittenStaysAsItWas();
    void writeKeepsPermissionsAndLinks();
    void ctrlSWithNoPageAsksWhichPage();
    void threePagesDroppedOnAFieldShowWhatTheyShareAndCtrlSWritesEach();
    void ctrlOTakesSeveralPagesIntoOneWindow();
    void severalPagesHoldNoMoreThanTheLimitAndEachOnce();
    void onePageOfSeveralChangedOnDiskAsksToReadAllAgain();

  private:
    // All eight fields, each with something of the user's in it.
    void FillAll() {
        Type(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Моят автор"));
        Type(Find<QLineEdit>(Form1, "Edit3"), QStringLiteral("мои,думи"));
        Type(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("© мое"));
        Type(Find<plat::Memo>(Form1, "Memo1"), QStringLiteral("Моето описание"));
        Find<plat::ComboBox>(Form1, "ComboBox1")->SetItemIndex(1);
        Find<plat::ComboBox>(Form1, "ComboBox2")->SetItemIndex(2);
        Find<plat::ComboBox>(Form1, "ComboBox3")->SetItemIndex(3);
        Find<plat::TrackBar>(Form1, "TrackBar1")->setValue(21);
    }
    // What the eight fields hold, in the composer's order.
    QStringList Fields() const {
        return {QString::number(Find<plat::ComboBox>(Form1, "ComboBox2")->ItemIndex()),
                Find<QLineEdit>(Form1, "Edit3")->text(),
                Find<plat::Memo>(Form1, "Memo1")->Text(),
                QString::number(Find<plat::TrackBar>(Form1, "TrackBar1")->value()),
                QString::number(Find<plat::ComboBox>(Form1, "ComboBox1")->ItemIndex()),
                QString::number(Find<plat::ComboBox>(Form1, "ComboBox3")->ItemIndex()),
                Find<QLineEdit>(Form1, "Edit4")->text(),
                Find<QLineEdit>(Form1, "Edit1")->text()};
    }
    // A file dropped on the window as a file manager drops it.
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Form1, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form1, &drop);
    }
    // A drag let go over the middle of `control`, delivered as Qt delivers
    // it: to the widget there that takes drops, or its nearest parent that
    // does. Whether the window would take it; it is let go only then.
    bool DragOnto(QWidget* control, const QMimeData& data) {
        const QPoint at = control->mapTo(Form1, control->rect().center());
        QWidget* target = Form1->childAt(at);
        if (target == nullptr) target = Form1;
        while (!target->acceptDrops() && target != Form1) target = target->parentWidget();
        const QPoint local = target->mapFrom(Form1, at);
        QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    void ClickDone() {
        auto* done = Find<plat::Image>(Form1, "Image2");
        QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
    }
    QString Output() const { return Find<plat::Memo>(Form2, "Memo1")->Text(); }
    // Clicks the control with `workingDir` as the working directory, pressed
    // at one point and released at another, and returns what the desktop was
    // asked to open.
    QList<QUrl> Click(const QString& workingDir, const char* control, QPoint press,
                      QPoint release) {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(workingDir);
        OpenerSpy spy{"file", "http", "https"};
        ShowInput();
        QWidget* widget = Find<QWidget>(Form1, control);
        QTest::mousePress(widget, Qt::LeftButton, {}, press);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, release);
        QDir::setCurrent(previous);
        return spy.opened;
    }
    static bool Touch(const QString& path) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
    }
    void ShowInput() {
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    plat::Application& app_;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    // True while the two windows are the ones init() made, which cleanup() must delete. Windows
    // made through app_.CreateForm leave it false, so cleanup() keeps its hands off them.
    bool ownForms_ = false;
};

void FormsTest::init() {
    Form1 = new TForm1();
    Form2 = new TForm2();
    ConnectForms(Form1, Form2);
    ownForms_ = true;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Runs after each test and is also called by closingInputWindowEndsProgram() in its middle.
// Clearing the pointers and the flag lets it run twice without deleting anything a second time.
void FormsTest::cleanup() {
    if (ownForms_) {
        delete Form1;
        delete Form2;
    }
    Form1 = nullptr;
    Form2 = nullptr;
    ownForms_ = false;
}

void FormsTest::allEightFieldsReachTheOutput() {
    ShowInput();
    Type(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Уеб Студио"));
    Type(Find<QLineEdit>(Form1, "Edit3"), QStringLiteral("мета,тагове"));
    Type(Find<plat::Memo>(Form1, "Memo1"), QStringLiteral("Сайт за \"мета\""));
    Type(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("© 2026"));
    // Charset typed in full; robots and Cache-Control picked with the arrow key.
    auto* charset = Find<plat::ComboBox>(Form1, "ComboBox2");
    // The box starts with a prompt in its edit line; selecting it makes the typed text replace it
    // instead of joining it.
    charset->lineEdit()->selectAll();
    // The leading blank is part of the entry, just as CharsetList spells it.
    Type(charset->lineEdit(), QStringLiteral(" shift_jis"));
    auto* robots = Find<plat::ComboBox>(Form1, "ComboBox1");
    robots->setFocus();
    // Nothing is picked at first, index -1, so three presses go through rows 0 and 1 to row 2, "
    // index,follow".
    for (int i = 0; i < 3; ++i) QTest::keyClick(robots, Qt::Key_Down);
    auto* cache = Find<plat::ComboBox>(Form1, "ComboBox3");
    cache->setFocus();
    QTest::keyClick(cache, Qt::Key_Down);
    auto* bar = Find<plat::TrackBar>(Form1, "TrackBar1");
    bar->setFocus();
    // Each press moves the bar one day from 0, which gives the "7 days" expected below.
    for (int i = 0; i < 7; ++i) QTest::keyClick(bar, Qt::Key_Right);

    ClickDone();

    QTRY_VERIFY(Form2->isVisible());
    // The lines stand in the order of ComposeTags, not in the order the fields were filled above.
    // Each ends in CR LF, the last one too, and the quotes typed into the description come out as
    // &quot;.
    const QString expected = QStringLiteral(
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">\r\n"
        "<META name=\"keywords\" content=\"мета,тагове\">\r\n"
        "<META name=\"description\" content=\"Сайт за &quot;мета&quot;\">\r\n"
        "<META name=\"revisit-after\" content=\"7 days\">\r\n"
        "<META name=\"robots\" content=\"index,follow\">\r\n"
        "<META HTTP-EQUIV=\"Cache-Control\" content=\"Public\">\r\n"
        "<META name=\"Copyright\" content=\"© 2026\">\r\n"
        "<META name=\"Author\" content=\"Уеб Студио\">\r\n");
    QCOMPARE(Output(), expected);
    // The input window keeps its values for the next request.
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Уеб Студио"));
}

// Covers the empty case of every field at once: no index picked, empty texts and 0 days. The
// window must still open, though there is no line to show.
void FormsTest::doneWithNothingFilledShowsEmptyOutput() {
    ShowInput();
    QVERIFY(!Form2->isVisible());
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Output(), QString());
}

void FormsTest::secondDoneReplacesFirst() {
    ShowInput();
    auto* author = Find<QLineEdit>(Form1, "Edit1");
    Type(author, QStringLiteral("първи"));
    ClickDone();
    // Text typed into the output box is lost on the next request as well.
    Type(Find<plat::Memo>(Form2, "Memo1"), QStringLiteral("бележка"));
    author->clear();
    Type(author, QStringLiteral("втори"));
    ClickDone();
    // Comparing the whole text shows three things together: the new line is there, the first
    // author is gone, and so is the note typed into the output.
    QCOMPARE(Output(), QStringLiteral("<META name=\"Author\" content=\"втори\">\r\n"));
}

// The first click opens the output window and must make it active. The second finds it open
// already and must leave the input window active, so that a user can go on changing fields and
// watch the result.
void FormsTest::outputIsActivatedOnlyWhenItWasHidden() {
    ShowInput();
    ClickDone();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    ShowInput();
    ClickDone();
    // Activating a window is done while it is asked for (offscreen, Win32);
    // what it sends back is delivered here.
    QCoreApplication::processEvents();
    QVERIFY(Form1->isActiveWindow());
    QVERIFY(Form2->isVisible());
}

void FormsTest::typedTextThatIsNoEntryGivesNoLine() {
    ShowInput();
    auto* charset = Find<plat::ComboBox>(Form1, "ComboBox2");
    // The prompt is plain text in the edit line and no entry of the list, hence the index -1
    // beside it.
    QCOMPARE(charset->currentText(), QStringLiteral("Изберете"));
    QCOMPARE(charset->ItemIndex(), -1);
    charset->lineEdit()->selectAll();
    Type(charset->lineEdit(), QStringLiteral("utf-8"));
    // An editable QComboBox by default adds the typed text to its list on Enter, so the count of 9
    // after this press is a real check.
    QTest::keyClick(charset->lineEdit(), Qt::Key_Return);
    QCOMPARE(charset->count(), 9);  // typing adds no entry
    QCOMPARE(charset->ItemIndex(), -1);
    ClickDone();
    QCOMPARE(Output(), QString());
}

// The description holds Cyrillic, Hebrew, Japanese and a character outside the basic plane, so a
// loss in any conversion between QString and UTF-8 on the way to the output would show.
void FormsTest::nonLatinAndMultiLineDescriptionArriveIntact() {
    ShowInput();
    auto* memo = Find<plat::Memo>(Form1, "Memo1");
    Type(memo, QStringLiteral("Първи ред"));
    // Enter in the memo must come out as CR LF, the separator that TTagRequest asks for between
    // the lines of a description.
    QTest::keyClick(memo, Qt::Key_Return);
    Type(memo, QStringLiteral("日本語 עברית 🎃"));
    QCOMPARE(memo->Text(), QStringLiteral("Първи ред\r\n日本語 עברית 🎃"));
    ClickDone();
    QCOMPARE(Output(), QStringLiteral("<META name=\"description\" content=\"Първи ред\r\n"
                                      "日本語 עברית 🎃\">\r\n"));
    QCOMPARE(Find<plat::Memo>(Form2, "Memo1")->blockCount(),
             3);  // two lines and the empty one after
}

void FormsTest::readoutFollowsTrackBarByKeys() {
    ShowInput();
    auto* bar = Find<plat::TrackBar>(Form1, "TrackBar1");
    auto* readout = Find<plat::Label>(Form1, "Label13");
    QCOMPARE(readout->text(), QStringLiteral("0"));
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(readout->text(), QStringLiteral("1"));
    // A page is two days: from 1 the readout goes to 3.
    QTest::keyClick(bar, Qt::Key_PageUp);
    QCOMPARE(readout->text(), QStringLiteral("3"));
    QTest::keyClick(bar, Qt::Key_End);
    QCOMPARE(readout->text(), QStringLiteral("60"));
    // The label was first laid out for "0". Had it kept that width, "60" would be cut to its first
    // digit, though the text itself compares equal.
    QVERIFY(readout->width() > readout->fontMetrics().horizontalAdvance(QStringLiteral("6")));
    // At the top of the range one more step must leave the value at 60.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 60);
    QTest::keyClick(bar, Qt::Key_Home);
    QCOMPARE(readout->text(), QStringLiteral("0"));
    ClickDone();
    QCOMPARE(Output(), QString());  // back at 0: no revisit line
}

// Tries the mouse in three ways, each starting where the one before left the thumb: a single click
// that pages once, a press held until the thumb arrives, and a drag to the end.
void FormsTest::readoutFollowsTrackBarByMouse() {
    ShowInput();
    auto* bar = Find<plat::TrackBar>(Form1, "TrackBar1");
    auto* readout = Find<plat::Label>(Form1, "Label13");
    // A click on the channel right of the thumb pages by 2.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->PositionOf(30), 8));
    QCOMPARE(readout->text(), QStringLiteral("2"));
    // Held down, the paging repeats until the thumb reaches the pointer.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->PositionOf(20), 8));
    // From 2 the paging needs nine more steps of 2 to land exactly on 20; a target at an odd day
    // could not be compared this way.
    QTRY_COMPARE(readout->text(), QStringLiteral("20"));
    // There the repeat stops, so the thumb cannot run past the pointer.
    struct Peek : plat::TrackBar {
        using QAbstractSlider::repeatAction;  // a pointer to QAbstractSlider's own member
    };
    // The value standing at 20 does not prove that the repeat has ended, so the slider's own
    // repeat action is read. The member is protected in QAbstractSlider, which is why Peek has to
    // expose it.
    QCOMPARE((bar->*&Peek::repeatAction)(), QAbstractSlider::SliderNoAction);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->PositionOf(20), 8));
    QCOMPARE(readout->text(), QStringLiteral("20"));
    // Dragging the thumb to the far end gives 60.
    const QPoint grab = bar->ThumbRect().center();
    // The thumb's place is asked for after the paging, because the press must land on the thumb
    // where it is now; beside it the press would page instead of dragging.
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    // The last pixel of the bar, with the height of the press kept, pulls the thumb as far right
    // as it goes.
    QTest::mouseMove(bar, QPoint(bar->width() - 1, grab.y()));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 1, grab.y()));
    QCOMPARE(readout->text(), QStringLiteral("60"));
    ClickDone();
    QCOMPARE(Output(), QStringLiteral("<META name=\"revisit-after\" content=\"60 days\">\r\n"));
}

// A field's tip is its label's: the label that shows the name a screen
// reader gives the field (tests/announced.tsv) carries the field's
// description. The labels about the track bar and the lower boxes show the
// window's hint instead.
void FormsTest::tipsOfLabelsAndTrackBar_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    int fieldTips = 0;
    // Lives only as long as this function. The rows keep names and texts, not pointers, so they
    // stay usable after it is gone.
    const TForm1 window;  // the tests' own comes with each test, after this
    const auto labels = window.findChildren<QLabel*>();
    for (const Announced& row : AnnouncedControls()) {
        // Leaves out rows with no description to compare, and the track bar, which is added by
        // hand below with the window's hint.
        if (row.description.isEmpty() || row.description == QLatin1String("-") ||
            row.control == QLatin1String("TrackBar1")) {
            continue;
        }
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->text() == row.name; });
        // Must come before the iterator is used, as end() cannot be dereferenced.
        QVERIFY2(label != labels.end(), qPrintable("no label shows " + row.name));
        const QString name = (*label)->objectName();
        QTest::newRow(qPrintable(name)) << name << row.description;
        ++fieldTips;
    }
    // Guards the table itself: if rows were lost from announced.tsv, fewer tips would be tested
    // and the test would still pass.
    QCOMPARE(fieldTips, 5);
    for (const char* hinted : {"Label4", "Label5", "Label8", "Label9", "TrackBar1"}) {
        QTest::newRow(hinted) << hinted << WindowHint();
    }
    // An empty string as the expected tip checks that these controls, and the window itself, carry
    // none.
    for (const char* none :
         {"Label10", "Label11", "Label12", "Label13", "Label14", "Edit1", "Edit3", "Edit4", "Memo1",
          "ComboBox1", "ComboBox2", "ComboBox3", "Image1", "Image2", "Form1"}) {
        QTest::newRow(none) << none << QString();
    }
}

void FormsTest::tipsOfLabelsAndTrackBar() {
    QFETCH(QString, control);
    QFETCH(QString, tip);
    // findChild searches the descendants and not the window it is called on, so the row for the
    // window needs its own branch.
    QWidget* widget = control == QLatin1String("Form1") ? static_cast<QWidget*>(Form1)
                                                        : Form1->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->toolTip(), tip);
}

void FormsTest::hoverShowsWindowHintOverCacheControlLabel() {
    ShowInput();
    auto* label = Find<plat::Label>(Form1, "Label8");
    QTest::mouseMove(label, QPoint(5, 5));
    // A tip appears only after the pointer has rested for a moment, so the test has to wait for
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
    QCOMPARE(QToolTip::text(), WindowHint());
    // The tip belongs to the application and not to this window; left open it could still be
    // visible to a later test.
    QToolTip::hideText();
}

void FormsTest::focusStartsOnAuthorAndFollowsTabOrder() {
    ShowInput();
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(Form1, "Edit1"));
    // The eight stops in the order Tab visits them. The last one is the starting field again,
    // which shows that the round is closed and no other control takes the focus.
    const char* order[] = {"Edit3",     "Memo1",     "ComboBox1", "Edit4",
                           "ComboBox2", "TrackBar1", "ComboBox3", "Edit1"};
    for (const char* name : order) {
        // The key goes to whatever has the focus now, so one wrong stop shows at once and not at
        // the end of the round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // An editable box's line edit holds the focus on behalf of its box.
        if (focus != nullptr && qobject_cast<QComboBox*>(focus->parentWidget())) {
            focus = focus->parentWidget();
        }
        QCOMPARE(focus ? focus->objectName() : QString(), QString::fromLatin1(name));
    }
}

void FormsTest::pointerTurnsToHandOverDoneAndLinks() {
    ShowInput();
    // Reads the window's own cursor, which the labels and pictures show as theirs because they set
    // none.
    const auto pointer = [this] { return Form1->cursor().shape(); };
    const auto moveTo = [](QWidget* w) { QTest::mouseMove(w, QPoint(3, w->height() / 2)); };
    QCOMPARE(pointer(), Qt::ArrowCursor);
    // A real window system may deliver the moves later: wait for them.
    moveTo(Find<QWidget>(Form1, "Image2"));
    QTRY_COMPARE(pointer(), Qt::PointingHandCursor);
    // Another label has no handler: the hand stays until the pointer is over no control.
    moveTo(Find<QWidget>(Form1, "Label3"));
    QTRY_COMPARE(pointer(), Qt::PointingHandCursor);
    QTest::mouseMove(Form1, QPoint(150, 400));  // no control between Done and the links
    QTRY_COMPARE(pointer(), Qt::ArrowCursor);
    moveTo(Find<QWidget>(Form1, "Label11"));
    QTRY_COMPARE(pointer(), Qt::PointingHandCursor);
    QTest::mouseMove(Form1, QPoint(390, 428));  // the gap between the links
    QTRY_COMPARE(pointer(), Qt::ArrowCursor);
    moveTo(Find<QWidget>(Form1, "Label12"));
    QTRY_COMPARE(pointer(), Qt::PointingHandCursor);
    // Labels and pictures show the window's pointer; they set none of their own.
    QVERIFY(!Find<QWidget>(Form1, "Label12")->testAttribute(Qt::WA_SetCursor));
    QVERIFY(!Find<QWidget>(Form1, "Image2")->testAttribute(Qt::WA_SetCursor));
}

void FormsTest::controlsKeepTheirOwnPointer() {
    ShowInput();
    // Puts the hand on the window by force. A control without a cursor of its own would inherit
    // it, so each comparison below fails if the control's own setting is lost.
    Form1->SetPointer(Qt::PointingHandCursor);
    QCOMPARE(Find<QLineEdit>(Form1, "Edit3")->cursor().shape(), Qt::IBeamCursor);
    // A text area shows the cursor of its viewport, the inner widget that lies under the mouse, so
    // that one is asked.
    QCOMPARE(Find<plat::Memo>(Form1, "Memo1")->viewport()->cursor().shape(), Qt::IBeamCursor);
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "TrackBar1"}) {
        QWidget* control = Find<QWidget>(Form1, name);
        QVERIFY2(control->testAttribute(Qt::WA_SetCursor), name);
        QCOMPARE(control->cursor().shape(), Qt::ArrowCursor);
    }
}

// Where the help page is, and what each link then opens.
enum class Opens { Nothing, HelpHere, HelpInstalled, AuthorPage };

// The address the author link must open, chosen when the program is built. The help page matters
// only if no address was built in; then the link needs that page to exist, which is why the row
// for this link puts the page in the working folder.
static QUrl AuthorLink(const QString& helpPage) {
    if (QStringLiteral(KORVENA_AUTHOR_PAGE).isEmpty()) {
        QUrl about = QUrl::fromLocalFile(helpPage);
        about.setFragment(QStringLiteral(KORVENA_ABOUT_SECTION));
        return about;
    }
    return QUrl(QStringLiteral(KORVENA_AUTHOR_PAGE));
}

void FormsTest::linksOpenTheirTargets_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("helpHere");
    QTest::addColumn<bool>("helpInstalled");
    QTest::addColumn<Opens>("opens");
    QTest::newRow("help beside the working folder")
        << "Label11" << true << false << Opens::HelpHere;
    QTest::newRow("help beside both: the working folder's")
        << "Label11" << true << true << Opens::HelpHere;
    // Started from a desktop menu the working folder is the home folder: the
    // help installed beside the program is opened instead.
    QTest::newRow("help installed only") << "Label11" << false << true << Opens::HelpInstalled;
    QTest::newRow("help nowhere") << "Label11" << false << false << Opens::Nothing;
    // With no author address built in, the help page's licence section.
    QTest::newRow("author page") << "Label12" << true << false << Opens::AuthorPage;
}

void FormsTest::linksOpenTheirTargets() {
    QFETCH(QString, link);
    QFETCH(bool, helpHere);
    QFETCH(bool, helpInstalled);
    QFETCH(Opens, opens);
    QTemporaryDir here;
    // The expected address is compared as text, so it must be absolute.
    const QString page =
        QFileInfo(here.filePath(QStringLiteral("help/index.html"))).absoluteFilePath();
    // The place relative to the program's folder may contain steps such as "..", and cleanPath
    // removes them so that the same file gives the same address.
    const QString installed =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral(KORVENA_DATA_FROM_BIN "/help/index.html")));
    // Makes the page only when the row asks for it; when helpHere is false the condition holds
    // without touching the disk.
    QVERIFY(!helpHere || Touch(page));
    QVERIFY(!helpInstalled || Touch(installed));
    const QList<QUrl> opened = Click(here.path(), qPrintable(link), QPoint(5, 5), QPoint(5, 5));
    // This copy lies outside the temporary folder and would survive the test. It is removed before
    // the comparison, which leaves the function on failure; otherwise the row "help nowhere" would
    // find a page.
    QFile::remove(installed);
    const QList<QUrl> expected =
        opens == Opens::HelpHere        ? QList{QUrl::fromLocalFile(page)}
        : opens == Opens::HelpInstalled ? QList{QUrl::fromLocalFile(installed)}
        : opens == Opens::AuthorPage    ? QList{AuthorLink(page)}
                                        : QList<QUrl>{};
    QCOMPARE(opened, expected);
    // A link opens no window of ours, whatever it finds.
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
}

void FormsTest::pressReleasedOutsideFiresNothing_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : {"Image2", "Label11", "Label12"}) {
        QTest::newRow(control) << control;
    }
}

void FormsTest::pressReleasedOutsideFiresNothing() {
    // A user who pressed by mistake slides off before letting go.
    QFETCH(QString, control);
    QTemporaryDir here;
    // With the page in place a link that fired would have something to open, so an empty list
    // really means that nothing fired.
    QVERIFY(Touch(here.filePath(QStringLiteral("help/index.html"))));
    QSignalSpy composed(Form1, &TForm1::TagsComposed);
    const QWidget* widget = Find<QWidget>(Form1, qPrintable(control));
    const QPoint inside(5, 5);
    // One point beyond each side. Rows and columns count from 0, so x = -1 is the first column
    // left of the control and y = height() the first row below it.
    for (const QPoint outside : {QPoint(widget->width() + 5, 5), QPoint(5, -5), QPoint(-1, 5),
                                 QPoint(5, widget->height())}) {
        QVERIFY(Click(here.path(), qPrintable(control), inside, outside).isEmpty());
        QCOMPARE(composed.count(), 0);
    }
    QVERIFY(!Form2->isVisible());
    // Released where it was pressed, it fires.
    const bool opened = !Click(here.path(), qPrintable(control), inside, inside).isEmpty();
    // One check serves all three controls: the links answer by opening an address, the Done
    // picture by composing lines. It also shows that the silence above came from where the button
    // was let go and not from a control that ignores clicks.
    QVERIFY(opened || composed.count() == 1);
}

void FormsTest::closingOutputHidesItAndKeepsText() {
    ShowInput();
    Type(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("(c)"));
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Output(), QStringLiteral("<META name=\"Copyright\" content=\"(c)\">\r\n"));
    QVERIFY(Form1->isVisible());
}

void FormsTest::windowsOpenAtTheirPlacesAndSizes() {
    ShowInput();
    QCOMPARE(Form1->pos(), QPoint(253, 254));
    // A lower bound, because the window may grow to fit its contents when fonts or frames are
    // larger.
    QVERIFY(Form1->frameGeometry().width() >= 410);
    QVERIFY(Form1->frameGeometry().height() >= 470);
    // QRect::right() is the last column inside the rectangle, x + width - 1, so one is added to
    // get the width needed to show it.
    QVERIFY(Form1->minimumSize().width() >= Form1->childrenRect().right() + 1);
    QVERIFY(Form1->minimumSize().height() >= Form1->childrenRect().bottom() + 1);
    QCOMPARE(Form1->windowTitle(), korvena::Title());
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Form2->pos(), QPoint(142, 272));
    QCOMPARE(Form2->size(), QSize(475, 307));
    // Equal limits are what keep the user from resizing this window.
    QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
    QCOMPARE(Form2->windowTitle(),
             QStringLiteral("Копирайте тези тагове в HEAD частта на Вашата страница"));
    QCOMPARE(Find<plat::Memo>(Form2, "Memo1")->geometry(), QRect(0, 0, 473, 305));
    QCOMPARE(Form2->palette().color(QPalette::Window), Form2->palette().color(QPalette::Button));
    QCOMPARE(Form1->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(Find<QWidget>(Form1, "Label10")->font().pixelSize(), 12);
    QCOMPARE(Find<QWidget>(Form1, "Label13")->font().pixelSize(), 16);
    QCOMPARE(Form2->font().pixelSize(), 11);
}

void FormsTest::labelsFitLeftOfTheFields() {
    // Labels size themselves to their text in whatever font stands in for the
    // font the definition names; in the left column they must not run under the fields.
    for (const char* name : {"Label9", "Label2", "Label1", "Label4", "Label5", "Label6", "Label8",
                             "Label7", "Label3"}) {
        const QWidget* label = Find<QWidget>(Form1, name);
        QVERIFY2(label->geometry().right() < 112, name);
        QVERIFY2(label->height() <= 16, name);
    }
    const QWidget* readout = Find<QWidget>(Form1, "Label13");
    // The number and the label after it stand side by side, so a readout that grew too wide would
    // run into its neighbour.
    QVERIFY(readout->geometry().right() < Find<QWidget>(Form1, "Label14")->x());
}

void FormsTest::picturesSitAndDecodeAtTheirSizes() {
    // The expected sizes are plain structs without Qt types, so they are turned into Qt's here.
    const auto size = [](expected::Size s) { return QSize(s.width, s.height); };
    const auto place = [](expected::Rect r) { return QRect(r.x, r.y, r.width, r.height); };
    // Place and picture are checked apart because they differ: the Done place is 121 by 33 and its
    // drawing 120 by 35, so the last two rows are cut off.
    QCOMPARE(Find<plat::Image>(Form1, "Image1")->geometry(), place(expected::kBannerPlace));
    QCOMPARE(Find<plat::Image>(Form1, "Image2")->geometry(), place(expected::kDonePlace));
    QCOMPARE(Find<plat::Image>(Form1, "Image1")->decoded().size(), size(expected::kBannerPicture));
    QCOMPARE(Find<plat::Image>(Form1, "Image2")->decoded().size(), size(expected::kDonePicture));
    // Scaled screens get the picture drawn at their density (or the next
    // denser one), shown at the same size.
    struct Case {
        qreal screen;
        qreal picture;
    };
    for (const char* name : {"Image1", "Image2"}) {
        const auto* image = Find<plat::Image>(Form1, name);
        // A screen density between two drawings takes the denser one, as 1.25 takes 1.5 and 1.75
        // takes 2. Beyond the densest drawing there is nothing better, so 3 takes 2 as well.
        for (const Case c :
             {Case{1, 1}, Case{1.25, 1.5}, Case{1.5, 1.5}, Case{1.75, 2}, Case{2, 2}, Case{3, 2}}) {
            const QImage& picture = image->PictureFor(c.screen);
            QCOMPARE(picture.devicePixelRatio(), c.picture);
            // Pixel size divided by density must come to the 1x size, or the picture would change
            // its size on a scaled screen.
            QCOMPARE(picture.deviceIndependentSize().toSize(), image->decoded().size());
        }
    }
}

void FormsTest::controlsAreAnnounced_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    for (const Announced& row : AnnouncedControls()) {
        QTest::newRow(qPrintable(row.control))
            << row.control << row.role << row.name << row.description;
    }
}

void FormsTest::controlsAreAnnounced() {
    QFETCH(QString, control);
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    static const QHash<QString, QAccessible::Role> kRoles{
        {QStringLiteral("text"), QAccessible::EditableText},
        {QStringLiteral("combo box"), QAccessible::ComboBox},
        {QStringLiteral("slider"), QAccessible::Slider},
        {QStringLiteral("button"), QAccessible::Button},
        {QStringLiteral("link"), QAccessible::Link},
        {QStringLiteral("image"), QAccessible::Graphic},
    };
    // A misspelt role would otherwise be looked up as a default value and fail below with a
    // misleading message.
    QVERIFY2(kRoles.contains(role), qPrintable(role));
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(Find<QWidget>(Form1, qPrintable(control)));
    QVERIFY(item != nullptr);
    QCOMPARE(item->role(), kRoles.value(role));
    QCOMPARE(item->text(QAccessible::Name), name);
    // "-" skips the check, while an empty cell does not: then the control must have an empty
    // description.
    if (description != QLatin1String("-")) {
        QCOMPARE(item->text(QAccessible::Description), description);
        // What UI Automation gives Windows' screen readers as help text.
        QCOMPARE(item->text(QAccessible::Help), description);
    }
    const auto labels = item->relations(QAccessible::Label);
    switch (item->role()) {
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
            // Named by their label, which a screen reader can also reach.
            QVERIFY(!labels.isEmpty());
            QVERIFY(qobject_cast<QLabel*>(labels.first().first->object()) != nullptr);
            break;
        case QAccessible::Slider:
            // Known by its name alone: its two labels as labelled-by targets
            // come in no order.
            QVERIFY(labels.isEmpty());
            break;
        case QAccessible::Button:
        case QAccessible::Link:
            // Without an action interface a screen reader could name the control but not press it.
            QVERIFY(item->actionInterface() != nullptr);
            break;
        default:
            break;
    }
}

void FormsTest::doneIsPressedByItsKeyAndByScreenReader() {
    // The press carries its key, and the description says it.
    QAccessibleInterface* done =
        QAccessible::queryAccessibleInterface(Find<QWidget>(Form1, "Image2"));
    const QString press = QAccessibleActionInterface::pressAction();
    QCOMPARE(done->actionInterface()->keyBindingsForAction(press),
             QStringList{
                 // Key names differ between systems, so the expected text is made by the same
                 // conversion and not written out.
                 QKeySequence(QStringLiteral("Ctrl+Return")).toString(QKeySequence::NativeText)});
    QVERIFY(done->text(QAccessible::Description).endsWith(QStringLiteral("Ctrl+Enter")));
    QVERIFY(Find<QLabel>(Form1, "Label11")->property("shortcut").isNull());
    // A screen reader's press on the Done picture is a click.
    ShowInput();
    QAccessible::queryAccessibleInterface(Find<QWidget>(Form1, "Image2"))
        ->actionInterface()
        ->doAction(press);
    QTRY_VERIFY(Form2->isVisible());
}

void FormsTest::outputCannotBeUndoneAndCopiesItsLines() {
    ShowInput();
    // A lone CR, as text pasted from an old Mac file brings: shown as a mark,
    // copied as itself.
    Find<plat::Memo>(Form1, "Memo1")->SetText(QStringLiteral("първи\rвтори ред"));
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    const QString first = Output();
    Type(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("(c)"));
    ClickDone();
    const QString shown = Output();
    // Makes sure the second Done changed the text; otherwise undo would have nothing to go back to
    // and the check after it would prove nothing.
    QVERIFY(shown != first);
    QVERIFY(shown.contains(QStringLiteral("първи\rвтори ред")));
    auto* output = Find<plat::Memo>(Form2, "Memo1");
    output->setFocus();
    // Neither the second Done nor the marks are steps a user can undo.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(output, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(Output(), shown);
    // Empties the clipboard so that text from an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
    // The clipboard takes the system's line breaks; the lone CR stays.
    QCOMPARE(QApplication::clipboard()->text(),
             QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FormsTest::outputBackgroundIsButtonFace() {
    // Button face and window colour differ on many desktops; the output
    // window takes the button face's, as the system's dialogs do.
    const QPalette previous = QApplication::palette();
    // The two colours are made different on purpose; on a desktop where they are equal, a window
    // using the wrong one would look right.
    QPalette desktop = previous;
    desktop.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
    desktop.setColor(QPalette::Window, QColor(0xff, 0xff, 0xff));
    QApplication::setPalette(desktop);
    TForm2 output;
    // The palette is shared by the whole process and is put back before any comparison, since a
    // failing one leaves the function at once. It also means the window must keep the colour it
    // took when it was built.
    QApplication::setPalette(previous);
    QCOMPARE(output.palette().color(QPalette::Window), QColor(0xd4, 0xd0, 0xc8));
    // A window that does not fill its background would leave the right palette colour unseen.
    QVERIFY(output.autoFillBackground());
    // The input window stays black whatever the desktop's colours.
    QApplication::setPalette(desktop);
    TForm1 input;
    QApplication::setPalette(previous);
    QCOMPARE(input.palette().color(QPalette::Window), QColor(Qt::black));
}

void FormsTest::closingInputWindowEndsProgram() {
    // Deletes the windows made by init() first, so that the two created through the application
    // are the only ones open when it decides whether to end.
    cleanup();
    Form1 = app_.CreateForm<TForm1>();
    Form2 = app_.CreateForm<TForm2>();
    bool outputWasOpen = false;
    // Runs as soon as Run() has started its event loop; closing the window earlier would test
    // something else. Run() returns before outputWasOpen goes out of scope, so the reference stays
    // valid.
    QTimer::singleShot(0, [this, &outputWasOpen] {
        Form2->ShowTags({"<META name=\"Author\" content=\"x\">"});
        outputWasOpen = Form2->isVisible();
        Form1->close();
    });
    // If closing the window does not end the program, Run() would block for good. After five
    // seconds this ends the loop with 2, and the comparison with 0 fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(5000);
    QCOMPARE(app_.Run(), 0);
    // The program has to end even though a second window is still open, so the test makes sure
    // that one really was.
    QVERIFY(outputWasOpen);
    // ownForms_ has been false since the call of cleanup() above, so these two windows are not
    // deleted here; the pointers are only dropped.
    Form1 = nullptr;
    Form2 = nullptr;
}

void FormsTest::inputWindowKeepsItsSizeAfterDragAndMaximise() {
    ShowInput();
    // The size depends on the fonts at hand, so it is measured and not written as a number.
    const QSize fitted = Form1->size();
    QVERIFY(fitted.width() >= Form1->childrenRect().right() + 1);
    QVERIFY(fitted.height() >= Form1->childrenRect().bottom() + 1);
    Form1->resize(508, 545);  // what a drag on the corner asks for
    QCoreApplication::processEvents();
    QCOMPARE(Form1->size(), fitted);
    Form1->showMaximized();
    // The window system may answer later, so the test waits for the maximised state to be gone
    // before it compares sizes.
    QTRY_VERIFY(!(Form1->windowState() & Qt::WindowMaximized));
    QCOMPARE(Form1->size(), fitted);
    QVERIFY(Form1->isVisible());
}

void FormsTest::tabInOutputMovesFocusAndWritesNothing() {
    ShowInput();
    ClickDone();
    // Tab moves the focus only in an active window, so the output must have become active first.
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    auto* memo = Find<plat::Memo>(Form2, "Memo1");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->Text(), QString());
    QVERIFY(memo->tabChangesFocus());
    QVERIFY(Find<plat::Memo>(Form1, "Memo1")->tabChangesFocus());
}

void FormsTest::dropDownRowsAreThirteenPixels() {
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
        auto* box = Find<plat::ComboBox>(Form1, name);
        // The list must be open before its rows are measured, since a hidden view may not have
        // laid them out yet.
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        for (int row = 0; row < box->count(); ++row) {
            QCOMPARE(box->view()->visualRect(box->model()->index(row, 0)).height(), 13);
        }
        box->hidePopup();
    }
}

void FormsTest::eachEntryWritesItsValue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    // The values come from tests/expected.h and not from the lists in tags/tags.h; built from the
    // program's own lists the rows would change along with a mistake in them.
    const auto add = [](const char* box, std::span<const std::string_view> values,
                        const QString& pattern) {
        for (int row = 0; row < static_cast<int>(values.size()); ++row) {
            // A string_view need not end in a zero byte, so its length is passed on explicitly
            // below.
            const std::string_view value = values[static_cast<std::size_t>(row)];
            QTest::addRow("%s %d", box, row)
                << box << row
                << pattern.arg(
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        }
    };
    add("ComboBox2", expected::kCharsets,
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">"));
    add("ComboBox1", expected::kRobots, QStringLiteral("<META name=\"robots\" content=\"%1\">"));
    add("ComboBox3", expected::kCacheControl,
        QStringLiteral("<META HTTP-EQUIV=\"Cache-Control\" content=\"%1\">"));
}

void FormsTest::eachEntryWritesItsValue() {
    QFETCH(QString, box);
    QFETCH(int, row);
    QFETCH(QString, line);
    auto* combo = Find<plat::ComboBox>(Form1, qPrintable(box));
    // Picked the way a user does: open the list, move to the row, Enter.
    combo->setFocus();
    // From index -1 it takes row + 1 presses to reach a row: one press for row 0, three for row 2.
    for (int i = 0; i <= row; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QCOMPARE(combo->currentIndex(), row);
    ClickDone();
    // The whole output is one line, which also shows that picking in one box leaves the other two
    // empty.
    QCOMPARE(Output(), line + QStringLiteral("\r\n"));
}

void FormsTest::qtCallsAnswerAsPlatformCalls() {
    auto* memo = Find<plat::Memo>(Form1, "Memo1");
    const QString text = QStringLiteral("a\rb\r\nc");
    // Through a plain QObject*, as Qt's own code and a designer file reach it.
    QObject* object = memo;
    // Goes through Qt's property system, so it works only if the class offers the property by this
    // name with its own setter. The text mixes a lone CR with a CR LF, and both must come back
    // unchanged.
    QVERIFY(object->setProperty("plainText", text));
    QCOMPARE(memo->Text(), text);
    memo->SetText(QStringLiteral("x\ny"));
    QCOMPARE(object->property("plainText").toString(), QStringLiteral("x\ny"));

    ShowInput();
    auto* box = Find<plat::ComboBox>(Form1, "ComboBox2");
    // Index 3 is " iso-8859-5", the entry that is typed in full further down.
    box->setCurrentIndex(3);
    QCOMPARE(box->ItemIndex(), 3);
    // Typing over a pick: the box no longer holds that entry, by either call.
    box->lineEdit()->selectAll();
    Type(box->lineEdit(), QStringLiteral("utf-8"));
    QCOMPARE(box->currentText(), QStringLiteral("utf-8"));
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->ItemIndex(), -1);
    // Typing an entry in full picks it.
    box->lineEdit()->selectAll();
    Type(box->lineEdit(), QStringLiteral(" iso-8859-5"));
    QCOMPARE(box->currentIndex(), 3);
    QCOMPARE(box->ItemIndex(), 3);
    // The entry has 11 characters with its leading blank, so the caret stands after the last one:
    // picking the entry while the user types must not move it.
    QCOMPARE(box->lineEdit()->cursorPosition(), 11);
}

void FormsTest::windowsAndValuesAreAnnounced() {
    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(Form1);
    QCOMPARE(input->role(), QAccessible::Window);
    QCOMPARE(input->text(QAccessible::Name), korvena::Title());
    QCOMPARE(QAccessible::queryAccessibleInterface(Form2)->role(), QAccessible::Window);
    // The days follow the bar in what it says.
    auto* bar = Find<plat::TrackBar>(Form1, "TrackBar1");
    // The value is set directly, without a key or the mouse, and both spoken texts have to follow
    // it.
    bar->setValue(7);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(slider->text(QAccessible::Name),
             QStringLiteral("През колко дни правите update: 7 дни"));
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("7 дни"));
    // The output text is named by its window's caption.
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(Form2, "Memo1"))
                 ->text(QAccessible::Name),
             Form2->windowTitle());
}

void FormsTest::ctrlEnterRunsDoneFromEveryField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* field :
         {"Edit1", "Edit3", "Memo1", "ComboBox1", "Edit4", "ComboBox2", "TrackBar1", "ComboBox3"}) {
        // Key and modifiers are stored as int and turned back into Qt's types by the test. The
        // keypad's Enter is a key code of its own and arrives with the keypad modifier, so a
        // shortcut for Return alone would miss it.
        QTest::addRow("%s Return", field)
            << field << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::addRow("%s keypad Enter", field)
            << field << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
    }
}

void FormsTest::ctrlEnterRunsDoneFromEveryField() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ShowInput();
    Type(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Автор"));
    Type(Find<plat::Memo>(Form1, "Memo1"), QStringLiteral("два реда"));
    // Created after the typing, so it counts only what the key press sets off.
    QSignalSpy done(Form1, &TForm1::TagsComposed);
    QWidget* widget = Find<QWidget>(Form1, qPrintable(field));
    widget->setFocus();
    // An editable box hands the focus to its edit line, so the key is sent to the widget that
    // really holds it, as a keyboard would do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one: a key handled by both the field and the window would run Done twice.
    QCOMPARE(done.count(), 1);
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Output(), QStringLiteral("<META name=\"description\" content=\"два реда\">\r\n"
                                      "<META name=\"Author\" content=\"Автор\">\r\n"));
    // The key went to Done, not to the field: no line break in the memo.
    QCOMPARE(Find<plat::Memo>(Form1, "Memo1")->Text(), QStringLiteral("два реда"));
}

void FormsTest::ctrlEnterInOpenListClosesItAndRunsDoneOnce() {
    ShowInput();
    auto* robots = Find<plat::ComboBox>(Form1, "ComboBox1");
    robots->setFocus();
    robots->showPopup();
    QTRY_VERIFY(robots->view()->isVisible());
    QSignalSpy done(Form1, &TForm1::TagsComposed);
    // Down moves the highlight in the open list; Ctrl+Enter, like a click
    // on Done, closes the list without picking it.
    QTest::keyClick(robots->view(), Qt::Key_Down);
    // An open list takes the keyboard itself, so the key has to go to the view and not to the box.
    QTest::keyClick(robots->view(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(done.count(), 1);
    QTRY_VERIFY(!robots->view()->isVisible());
    // The highlight had moved to an entry, yet nothing may be picked; this is also why the output
    // below is empty.
    QCOMPARE(robots->ItemIndex(), -1);
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Output(), QString());
}

void FormsTest::keysOtherThanCtrlEnterLeaveDoneAlone() {
    ShowInput();
    QSignalSpy done(Form1, &TForm1::TagsComposed);
    auto* memo = Find<plat::Memo>(Form1, "Memo1");
    Type(memo, QStringLiteral("а"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->Text(), QStringLiteral("а\r\n"));  // Enter alone: a new line
    for (const char* field : {"Edit1", "Edit3", "ComboBox1"}) {
        // Enter alone, with Shift and with Alt are tried because each could be mistaken for the
        // shortcut if the modifiers were not compared exactly.
        QTest::keyClick(Find<QWidget>(Form1, field), Qt::Key_Return);
        QTest::keyClick(Find<QWidget>(Form1, field), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(Find<QWidget>(Form1, field), Qt::Key_Return, Qt::AltModifier);
    }
    QCOMPARE(done.count(), 0);
    // A held key repeats its press; only the first runs Done.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // The last argument marks the press as a repeat. QTest::keyClick has no such setting, so the
    // events are built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(Find<QWidget>(Form1, "Edit1"), &first);
    QApplication::sendEvent(Find<QWidget>(Form1, "Edit1"), &repeat);
    QApplication::sendEvent(Find<QWidget>(Form1, "Edit1"), &repeat);
    QCOMPARE(done.count(), 1);
    // In the output window the key is the output's own business.
    QTRY_VERIFY(Form2->isVisible());
    QTest::keyClick(Find<QWidget>(Form2, "Memo1"), Qt::Key_Return, Qt::ControlModifier);
    // Still 1 from the presses above: the shortcut belongs to the input window and does not reach
    // across to this one.
    QCOMPARE(done.count(), 1);
    // Done still takes no focus.
    QCOMPARE(Find<QWidget>(Form1, "Image2")->focusPolicy(), Qt::NoFocus);
}

// The message a read or a write ends with, once it is shown; closed after,
// by `answer` where the box asks a question.
static void PageMessage(QWidget* form, QString& text, const QString& name = QStringLiteral("PageMessage"),
                        QMessageBox::StandardButton answer = QMessageBox::NoButton) {
    QMessageBox* box = nullptr;
    // A big page is read off the window's thread: wait for the box itself.
    QTRY_VERIFY_WITH_TIMEOUT((box = form->findChild<QMessageBox*>(name)) != nullptr, 30000);
    // Shown where the user sees it, not only made.
    const QRect screen = box->screen()->geometry();
    QVERIFY2(box->isVisible() && !box->size().isEmpty(), "the message was never shown");
    QVERIFY2(screen.contains(box->frameGeometry()),
             qPrintable(QStringLiteral("the message stands at %1,%2 %3x%4, off the screen")
                            .arg(box->x())
                            .arg(box->y())
                            .arg(box->width())
                            .arg(box->height())));
    text = box->text();
    if (answer != QMessageBox::NoButton) {
        QVERIFY(box->button(answer) != nullptr);
        box->button(answer)->click();
    } else {
        box->close();
    }
    delete box;
}

static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write would make the reader fail for the wrong reason, so the count is compared.
    QCOMPARE(file.write(bytes), bytes.size());
}

void FormsTest::droppedPageFillsFieldsAndDoneGivesItsLines() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("стара.html"));
    // windows-1251, as many older Bulgarian pages are saved.
    Write(path, QByteArray("<html><head><meta http-equiv=Content-Type content='text/html; charset=windows-1251'>"
                           "<meta name=Author content='\xC8\xE2\xE0\xED'><meta name=robots content=noindex>"
                           "<meta name=revisit-after content='14 days'></head><body></body></html>"));
    ShowInput();
    // Lines of the fields before the page: the read takes them away, as
    // they are not the page's.
    Find<QLineEdit>(Form1, "Edit1")->setText(QStringLiteral("по-рано"));
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QVERIFY(!Output().isEmpty());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &drop);
    QString said;
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("„стара.html“")) && said.contains(QStringLiteral("windows-1251")),
             qPrintable(said));
    QCOMPARE(Output(), QString());
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Output(), QStringLiteral(
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
        "<META name=\"revisit-after\" content=\"14 days\">\r\n"
        "<META name=\"robots\" content=\"noindex\">\r\n"
        "<META name=\"Author\" content=\"Иван\">\r\n"));
}

void FormsTest::ctrlOInOutputWindowAsksForAPage() {
#if !KORVENA_READER || !QT_CONFIG(filedialog)
    QSKIP("this build has no page reader, or asks the system for the file");
#else
    ShowInput();
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTest::keyClick(Form2, Qt::Key_O, Qt::ControlModifier);
    QPointer<QFileDialog> box;
    QTRY_VERIFY((box = Form1->findChild<QFileDialog*>(QStringLiteral("OpenPage"))) && box->isVisible());
    box->reject();
    QTRY_VERIFY(box.isNull());
#endif
}

void FormsTest::failedReadKeepsEveryField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << QStringLiteral("няма.html") << QByteArray() << QStringLiteral("не съществува");
    QTest::newRow("folder") << QStringLiteral("папка") << QByteArray() << QStringLiteral("е папка");
    QTest::newRow("empty") << QStringLiteral("празна.html") << QByteArray("") << QStringLiteral("празен");
    QTest::newRow("picture") << QStringLiteral("снимка.html") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)
                             << QStringLiteral("картина (JPEG)");
    QTest::newRow("too large") << QStringLiteral("голяма.html")
                               << QByteArray(static_cast<qsizetype>(korvena::kPageLimit) + 1, ' ')
                               << QStringLiteral("128 MiB");
}

void FormsTest::failedReadKeepsEveryField() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The name decides what is prepared: the folder is made, a name beginning with "няма" stays
    // missing, and the rest are written as files. Renaming a row in the table can change its case
    // here.
    if (name == QStringLiteral("папка")) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (!name.startsWith(QStringLiteral("няма"))) {
        Write(path, bytes);
    }
    ShowInput();
    Type(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Моят автор"));
    // Row 1 is " index". Together with the author this gives the test a value in a text field and
    // one in a box that a failed read could wipe.
    Find<plat::ComboBox>(Form1, "ComboBox1")->SetItemIndex(1);
    // Calls the reading directly, without the drop events; the answer comes in the same message
    // box.
    Form1->OpenPage(path);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(said), qPrintable(message));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Моят автор"));
    QCOMPARE(Find<plat::ComboBox>(Form1, "ComboBox1")->ItemIndex(), 1);
}

void FormsTest::readIsUndoneInOneStepAndTypingDuringItWins() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("пълна.html"));
    Write(path,
          QByteArray("<meta charset=windows-1251><meta name=keywords content=k>"
                     "<meta name=description content=d><meta name=revisit-after content=7>"
                     "<meta name=robots content=none><meta http-equiv=cache-control content=public>"
                     "<meta name=copyright content=c><meta name=author content=a>"));
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    const QStringList page{"0", "k", "d", "7", "5", "0", "c", "a"};
    auto* author = Find<QLineEdit>(Form1, "Edit1");
    author->setFocus();

    // A whole read, and one Ctrl+Z takes all eight back.
    Form1->OpenPage(path);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Fields(), page);
    QTest::keyClick(author, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Fields(), typed);

    // The result comes only through the window's event loop, so typing
    // before it runs is typing while the page is read.
    Form1->OpenPage(path);
    Type(author, QStringLiteral(" и още"));
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QStringList expected = page;
    expected[7] = QStringLiteral("Моят автор и още");
    QCOMPARE(Fields(), expected);
    QVERIFY2(message.contains(QStringLiteral("Полето Author запази написаното от вас")),
             qPrintable(message));
    // Undone, the read gives back the rest; the typing stays.
    auto* keywords = Find<QLineEdit>(Form1, "Edit3");
    keywords->setFocus();
    QTest::keyClick(keywords, Qt::Key_Z, Qt::ControlModifier);
    expected = typed;
    expected[7] = QStringLiteral("Моят автор и още");
    QCOMPARE(Fields(), expected);
}

// Each row a file a user may drop by mistake, and what the message names.
void FormsTest::badFileDroppedOnFilledWindowKeepsAllEight_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("binary") << QStringLiteral("програма.html")
                            << QByteArray(
                                   "\x7F"
                                   "ELF\2\1\1\0\0\0",
                                   10)
                            << QStringLiteral("NUL");
    QTest::newRow("png") << QStringLiteral("снимка.png")
                         << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                         << QStringLiteral("картина (PNG)");
    QTest::newRow("truncated") << QStringLiteral("недописана.html")
                               << QByteArray(
                                      "<html><head><meta name=author content=\"\xD0\x98\xD0\xB2")
                               << QStringLiteral("„недописана.html“ изглежда недописана");
    QTest::newRow("no value of ours")
        << QStringLiteral("социална.html")
        << QByteArray(
               "<meta charset=utf-8><meta name=viewport content=width=device-width>"
               "<meta property=og:title content=t><meta name=robots content=noarchive>")
        << QStringLiteral("няма стойност за нито едно от осемте полета");
    QTest::newRow("short riff") << QStringLiteral("звук.wav") << QByteArray("RIFF\0\0", 6)
                                << QStringLiteral("NUL");
#ifndef Q_OS_WIN
    QTest::newRow("fifo") << QStringLiteral("канал") << QByteArray()
                          << QStringLiteral("„канал“ е именуван канал");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray()
                            << QStringLiteral("„zero“ е устройство");
#endif
}

void FormsTest::badFileDroppedOnFilledWindowKeepsAllEight() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QString path = dir.filePath(name);
#ifndef Q_OS_WIN
    if (name.startsWith(QLatin1Char('/'))) {
        path = name;
    } else if (name == QStringLiteral("канал")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else
#endif
    {
        Write(path, bytes);
    }
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    Drop(path);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(said), qPrintable(message));
    QCOMPARE(Fields(), typed);
}

// Addresses as a file manager or a browser offers them: as a list, and as
// text for programs that take only text (which a field would type in).
static std::unique_ptr<QMimeData> FileDrag(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    QStringList text;
    for (const QUrl& url : urls) text.append(url.toString());
    data->setText(text.join(QLatin1Char('\n')));
    data->setUrls(urls);
    return data;
}

// The seven fields and the banner, each a place a page may be let go on.
static void AddDropPlaces() {
    QTest::addColumn<QString>("control");
    for (const char* control :
         {"ComboBox2", "Edit3", "Memo1", "ComboBox1", "ComboBox3", "Edit4", "Edit1", "Image1"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

static const QByteArray kDroppedPage(
    "<html><head><meta charset=utf-8><meta name=Author content='\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD'>"
    "<meta name=keywords content='стари,думи'></head><body></body></html>");

void FormsTest::pageDroppedOnAnyPartIsReadIntoAllEight_data() { AddDropPlaces(); }

void FormsTest::pageDroppedOnAnyPartIsReadIntoAllEight() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QFETCH(QString, control);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("страница.html"));
    Write(path, kDroppedPage);
    ShowInput();
    FillAll();
    QVERIFY(DragOnto(Find<QWidget>(Form1, qPrintable(control)),
                     *FileDrag({QUrl::fromLocalFile(path)})));
    QString said;
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("„страница.html“")), qPrintable(said));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Иван"));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit3")->text(), QStringLiteral("стари,думи"));
    for (const QString& field : Fields())
        QVERIFY2(!field.contains(QStringLiteral("file:")), qPrintable(field));
    for (auto* box : Form1->findChildren<plat::ComboBox*>())
        QVERIFY2(!box->currentText().contains(QStringLiteral("file:")),
                 qPrintable(box->currentText()));
}

void FormsTest::textDraggedIntoAFieldGoesInAsText_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : {"Edit1", "Edit3", "Edit4", "Memo1"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

void FormsTest::textDraggedIntoAFieldGoesInAsText() {
    QFETCH(QString, control);
    ShowInput();
    QMimeData data;
    data.setText(QStringLiteral("влачено"));
    QVERIFY(DragOnto(Find<QWidget>(Form1, qPrintable(control)), data));
    const QStringList fields = Fields();
    QVERIFY2(std::any_of(fields.begin(), fields.end(),
                         [](const QString& f) { return f.contains(QStringLiteral("влачено")); }),
             qPrintable(fields.join(QLatin1Char('|'))));
    QVERIFY(Form1->findChild<QMessageBox*>(QStringLiteral("PageMessage")) == nullptr);
}

// A web link dragged along with a page: the page is read as a page alone,
// and the message says the link was not.
void FormsTest::webLinkDroppedWithAPageIsSaidUnread() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("първа.html"));
    Write(first, kDroppedPage);
    ShowInput();
    FillAll();
    QVERIFY(DragOnto(Find<QWidget>(Form1, "Edit4"),
                     *FileDrag({QUrl(QStringLiteral("https://example.org/")),
                                QUrl::fromLocalFile(first)})));
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(QStringLiteral("„първа.html“")) &&
                 message.contains(QStringLiteral("Другият пуснат адрес не е файл")),
             qPrintable(message));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Иван"));
}

void FormsTest::webLinkIsNotTakenAnywhere_data() { AddDropPlaces(); }

void FormsTest::webLinkIsNotTakenAnywhere() {
    QFETCH(QString, control);
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    const auto link = FileDrag({QUrl(QStringLiteral("https://example.org/страница.html"))});
    QVERIFY(!DragOnto(Find<QWidget>(Form1, qPrintable(control)), *link));
    QCOMPARE(Fields(), typed);
}

// The pointer a drag shows is settled as it enters and moves, long before
// it is let go: a link must show "no drop" there, over every part.
void FormsTest::webLinkShowsNoDropPointer_data() { AddDropPlaces(); }

void FormsTest::webLinkShowsNoDropPointer() {
    QFETCH(QString, control);
    ShowInput();
    const auto link = FileDrag({QUrl(QStringLiteral("https://example.org/страница.html"))});
    auto* over = Find<QWidget>(Form1, qPrintable(control));
    const QPoint at = over->mapTo(Form1, over->rect().center());
    QWidget* target = Form1->childAt(at);
    if (target == nullptr) target = Form1;
    while (!target->acceptDrops() && target != Form1) target = target->parentWidget();
    const QPoint local = target->mapFrom(Form1, at);
    QDragEnterEvent enter(local, Qt::CopyAction, link.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY2(!enter.isAccepted(), "a web link is offered a drop as it enters");
    QDragMoveEvent move(local, Qt::CopyAction, link.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QVERIFY2(!move.isAccepted(), "a web link is offered a drop as it moves");
}

// A read sets all eight fields: what the page does not say is emptied, not
// left as typed, or Done would give the page lines it never had.
void FormsTest::valuesThePageLacksAreEmptiedByTheRead() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("без-автор.html"));
    Write(path, "<meta name=keywords content='само,думи'>");
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    Form1->OpenPage(path);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Fields(), (QStringList{"-1", "само,думи", "", "0", "-1", "-1", "", ""}));
    ClickDone();
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Output(), QStringLiteral("<META name=\"keywords\" content=\"само,думи\">\r\n"));
    // Ctrl+Z brings the author and the rest back.
    QTest::keyClick(Find<QLineEdit>(Form1, "Edit3"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Fields(), typed);
}

// A page that takes long to read (a network share) leaves the window
// answering: it repaints and takes typing, and what is typed stays.
void FormsTest::windowAnswersWhileASlowPageIsRead() {
#if !KORVENA_READER || !defined(__linux__)
    QSKIP("this build has no page reader, or no way here to slow a read");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("бавна.html"));
    Write(path, kDroppedPage);
    ShowInput();
    auto* keywords = Find<QLineEdit>(Form1, "Edit3");
    {
        HeldRead held(path);
        Form1->OpenPage(path);
        QVERIFY2(held.Entered(), "the page was never read");
        QVERIFY2(!held.RanOut(), "the window stood still until the read gave up");
        int painted = 0;
        struct PaintCount : QObject {
            int* count;
            explicit PaintCount(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++*count;
                return false;
            }
        } counter(&painted);
        keywords->installEventFilter(&counter);
        keywords->setFocus();
        Type(keywords, QStringLiteral("набрано"));
        QTRY_VERIFY2_WITH_TIMEOUT(painted > 0, "the window drew nothing while the page was read",
                                  30000);
        keywords->removeEventFilter(&counter);
        QVERIFY(Form1->findChild<QMessageBox*>(QStringLiteral("PageMessage")) == nullptr);
    }
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Иван"));
    QCOMPARE(keywords->text(), QStringLiteral("набрано"));
    QVERIFY2(message.contains(QStringLiteral("Полето keywords запази")), qPrintable(message));
#endif
}

// A page saved again while it is read (an editor's autosave) is not read
// half old, half new: the user is told, and every field stays.
void FormsTest::pageChangedWhileReadIsRefused() {
#if !KORVENA_READER || !defined(__linux__)
    QSKIP("this build has no page reader, or no way here to slow a read");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("пише-се.html"));
    Write(path, kDroppedPage);
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    {
        HeldRead held(path);
        Drop(path);
        QVERIFY2(held.Entered(), "the page was never read");
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("<meta name=copyright content='добавено'>");
    }
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(QStringLiteral("„пише-се.html“ се промени, докато се четеше")),
             qPrintable(message));
    QCOMPARE(Fields(), typed);
#endif
}

// A page as hand-written pages are: its own quotes and case, lines no
// field holds (robots "noindex, nofollow", charset utf-8), a viewport.
static const QByteArray kHandWritten(
    "<!DOCTYPE html>\n<html><head>\n  <meta charset='utf-8'>\n"
    "  <META NAME=robots CONTENT=\"noindex, nofollow\">\n"
    "  <meta content='Иван' name=\"Author\" />\n"
    "  <meta name=viewport content=\"width=device-width\">\n"
    "</head><body><p>Текст &amp; още</p></body></html>\n");

static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Every name in the folder: a temporary file left beside a page, a backup.
static QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

static void Replace(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
}

void FormsTest::ctrlSWritesOnlyTheChangedElement_data() {
    QTest::addColumn<bool>("fromOutput");
    QTest::newRow("input window") << false;
    QTest::newRow("output window") << true;
}

// The author changed and Ctrl+S: the page gets the composer's Author line in
// place of its own and not one other byte changes; a second Ctrl+S has
// nothing to write and says so.
void FormsTest::ctrlSWritesOnlyTheChangedElement() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#else
    QFETCH(bool, fromOutput);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ръчна.html"));
    Write(path, kHandWritten);
    ShowInput();
    Form1->OpenPage(path);
    QString said;
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Ctrl+S")), qPrintable(said));
    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Мария"));
    QWidget* where = Form1;
    if (fromOutput) {
        ClickDone();
        QTRY_VERIFY(Form2->isVisible());
        Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        where = Form2;
    }
    QTest::keyClick(where, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("„ръчна.html“")) && said.contains(QStringLiteral("Author")),
             qPrintable(said));
    QByteArray expected = kHandWritten;
    expected.replace("<meta content='Иван' name=\"Author\" />", "<META name=\"Author\" content=\"Мария\">");
    QCOMPARE(ReadAll(path), expected);
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("ръчна.html")});
    where->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(where));
    QTest::keyClick(where, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Нищо за записване")), qPrintable(said));
    QCOMPARE(ReadAll(path), expected);
#endif
}

void FormsTest::pageThatCannotBeWrittenStaysAsItWas_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    QTest::newRow("changed on disk") << "changed" << QStringLiteral("се промени на диска");
    QTest::newRow("read-only page") << "read-only" << QStringLiteral("само за четене");
    QTest::newRow("read-only folder") << "read-only folder" << QStringLiteral("само за четене");
    QTest::newRow("folder gone") << "gone" << QStringLiteral("Папката на „страница.html“ вече я няма");
    // On a disk of its own that tests/small_disk_test.sh mounts; skipped elsewhere.
    QTest::newRow("disk full") << "full" << QStringLiteral("Няма място на диска за „страница.html“");
    QTest::newRow("no file entries left") << "no entries" << QStringLiteral("„страница.html“ не можа да се запише");
}

#if KORVENA_READER && !defined(Q_OS_WIN)
// Fills the disk `folder` is on: its space, or its file entries.
static void FillDisk(const QString& folder, bool entries) {
    for (int i = 0;; ++i) {
        QFile filler(QStringLiteral("%1/запълване-%2").arg(folder).arg(i));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        if (entries) continue;
        const QByteArray block(1 << 16, 'x');
        while (filler.write(block) == block.size()) {
        }
        // What the last block left, a byte at a time.
        while (filler.write("x", 1) == 1) {
        }
        return;
    }
}
#endif

// Whatever stands in the way, the page and its folder stay as they were
// (no temporary file left), the fields keep what the user typed, and the
// message says why; a page changed on disk is offered to be read again.
void FormsTest::pageThatCannotBeWrittenStaysAsItWas() {
#if !KORVENA_READER || defined(Q_OS_WIN)
    QSKIP("this build has no page reader, or no POSIX permissions");
#else
    QFETCH(QString, how);
    QFETCH(QString, said);
    const bool onSmallDisk = how == QStringLiteral("full") || how == QStringLiteral("no entries");
    const QString smallDisk = qEnvironmentVariable("KORVENA_SMALL_DISK");
    if (onSmallDisk && smallDisk.isEmpty()) QSKIP("needs a small disk of its own (tests/small_disk_test.sh)");
    QTemporaryDir dir = onSmallDisk ? QTemporaryDir(smallDisk + QStringLiteral("/XXXXXX")) : QTemporaryDir();
    const QString folder = dir.filePath(QStringLiteral("сайт"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/страница.html");
    Write(path, kHandWritten);
    ShowInput();
    Form1->OpenPage(path);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Мария"));
    const QStringList typed = Fields();
    QByteArray onDisk = kHandWritten;
    if (how == QStringLiteral("changed")) {
        // The same size, so only the time and the bytes tell.
        onDisk.replace("Текст", "Тукст");
        Write(path, onDisk);
    } else if (how == QStringLiteral("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    } else if (how == QStringLiteral("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (onSmallDisk) {
        FillDisk(dir.path(), how == QStringLiteral("no entries"));
    } else {
        QVERIFY(QDir().rename(folder, dir.filePath(QStringLiteral("преместен"))));
    }
    const QString left = how == QStringLiteral("gone") ? dir.filePath(QStringLiteral("преместен")) : folder;
    const QStringList before = Entries(dir.path()) + Entries(left);
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    const bool changed = how == QStringLiteral("changed");
    PageMessage(Form1, message, changed ? QStringLiteral("PageQuestion") : QStringLiteral("PageMessage"),
                changed ? QMessageBox::Yes : QMessageBox::NoButton);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(said) && message.contains(QStringLiteral("не е записана")), qPrintable(message));
    QCOMPARE(ReadAll(left + QStringLiteral("/страница.html")), onDisk);
    QCOMPARE(Entries(dir.path()) + Entries(left), before);
    QCOMPARE(Fields(), typed);
    if (changed) {
        // Yes reads the page as it now is.
        PageMessage(Form1, message);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(message.contains(QStringLiteral("„страница.html“")), qPrintable(message));
    }
#endif
}

// Through a symbolic link the file it leads to is written and the link
// stays a link; the page keeps its permissions.
void FormsTest::writeKeepsPermissionsAndLinks() {
#if !KORVENA_READER || defined(Q_OS_WIN)
    QSKIP("this build has no page reader, or no symbolic links");
#else
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("истински"))));
    const QString page = dir.filePath(QStringLiteral("истински/страница.html"));
    const QString link = dir.filePath(QStringLiteral("връзка.html"));
    Write(page, kHandWritten);
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(page, permissions));
    QVERIFY(QFile::link(QStringLiteral("истински/страница.html"), link));
    ShowInput();
    Form1->OpenPage(link);
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("© 2027"));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(QStringLiteral("Copyright")), qPrintable(message));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(page).absoluteFilePath());
    QVERIFY2(ReadAll(page).contains("<META name=\"Copyright\" content=\"© 2027\">"), ReadAll(page).constData());
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(page).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0640u);
    QCOMPARE(Entries(dir.filePath(QStringLiteral("истински"))), QStringList{QStringLiteral("страница.html")});
#endif
}

// With no page read, Ctrl+S asks which page: the fields with a value go in
// and nothing the page states is taken out; the fields then show the rest.
void FormsTest::ctrlSWithNoPageAsksWhichPage() {
#if !KORVENA_READER || !QT_CONFIG(filedialog)
    QSKIP("this build has no page reader, or asks the system for the file");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("чужда.html"));
    Write(path, "<html><head>\n<meta name=keywords content='стари,думи'>\n</head></html>\n");
    ShowInput();
    Type(Find<QLineEdit>(Form1, "Edit1"), QStringLiteral("Мария"));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    QPointer<QFileDialog> box;
    QTRY_VERIFY((box = Form1->findChild<QFileDialog*>(QStringLiteral("OpenPage"))) && box->isVisible());
    box->selectFile(path);
    static_cast<QDialog*>(box.data())->accept();
    QString message;
    PageMessage(Form1, message);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(QStringLiteral("„чужда.html“")), qPrintable(message));
    QCOMPARE(ReadAll(path), QByteArray("<html><head>\n<meta name=keywords content='стари,думи'>\n"
                                       "<META name=\"Author\" content=\"Мария\">\n</head></html>\n"));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit3")->text(), QStringLiteral("стари,думи"));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->text(), QStringLiteral("Мария"));
#endif
}

// Three pages of one site, each written its own way: UTF-8 with LF, a
// windows-1251 one with CR LF, and one the user may not write.
static const QByteArray kSitePageA(
    "<html><head>\n<meta charset=utf-8>\n<meta name=Author content='Иван'>\n"
    "<meta name=keywords content='общи,думи'>\n<meta name=copyright content='© 2026'>\n"
    "<meta name=revisit-after content='7 days'>\n<meta name=robots content=index>\n"
    "</head><body>А</body></html>\n");
static const QByteArray kSitePageB(
    "<html><head>\r\n<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\r\n"
    "<META NAME=\"Author\" CONTENT=\"\xCC\xE0\xF0\xE8\xFF\">\r\n"
    "<META NAME=\"Keywords\" CONTENT=\"\xEE\xE1\xF9\xE8,\xE4\xF3\xEC\xE8\">\r\n"
    "<meta content=\"\xA9 2026\" name=\"Copyright\">\r\n"
    "<meta name=revisit-after content=\"7 days\">\r\n<meta name=robots content=noindex>\r\n"
    "</head><body>\xC1</body></html>\r\n");
static const QByteArray kSitePageC(
    "<html><head>\n<meta charset=utf-8>\n<meta name=keywords content='общи,думи'>\n"
    "<meta name=description content='Трета'>\n<meta name=copyright content='© 2026'>\n"
    "<meta name=revisit-after content='14 days'>\n<meta name=robots content=index>\n"
    "</head><body>В</body></html>\n");

// Dropped on a field over a window the user had filled: every field shows
// what the three pages state alike and "‹различни›" where they differ (an
// unreadable file of the drop is named). Copyright changed and Ctrl+S: each
// page gets only that element, in its own encoding and line ends; the
// read-only one stays byte for byte and the message names it; the fields
// then show what the pages state. Ctrl+Z still undoes the read.
void FormsTest::threePagesDroppedOnAFieldShowWhatTheyShareAndCtrlSWritesEach() {
#if !KORVENA_READER || defined(Q_OS_WIN)
    QSKIP("this build has no page reader, or no POSIX permissions");
#else
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("а.html")), b = dir.filePath(QStringLiteral("б.html")),
                  c = dir.filePath(QStringLiteral("в.html")), png = dir.filePath(QStringLiteral("снимка.png"));
    Write(a, kSitePageA);
    Write(b, kSitePageB);
    Write(c, kSitePageC);
    Write(png, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    QVERIFY(QFile::setPermissions(c, QFile::ReadOwner | QFile::ReadGroup));
    ShowInput();
    FillAll();
    const QStringList typed = Fields();
    QVERIFY(DragOnto(Find<QWidget>(Form1, "Memo1"),
                     *FileDrag({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(png),
                                QUrl::fromLocalFile(c)})));
    QString said;
    PageMessage(Form1, said, QStringLiteral("PageMessage"));
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Прочетени са 3 страници")) &&
                 said.contains(QStringLiteral("„снимка.png“")) && said.contains(QStringLiteral("Author")),
             qPrintable(said));
    const QString differing = QStringLiteral("‹различни›");
    // charset, keywords, description, days, robots, Cache-Control, Copyright, Author.
    QCOMPARE(Fields(), (QStringList{"-1", "общи,думи", "", "0", "-1", "-1", "© 2026", ""}));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->placeholderText(), differing);
    QCOMPARE(Find<plat::Memo>(Form1, "Memo1")->placeholderText(), differing);
    QCOMPARE(Find<plat::ComboBox>(Form1, "ComboBox2")->currentText(), differing);
    QCOMPARE(Find<plat::ComboBox>(Form1, "ComboBox1")->currentText(), differing);
    QCOMPARE(Find<plat::Label>(Form1, "Label13")->text(), QStringLiteral("–"));
    QVERIFY(Find<plat::TrackBar>(Form1, "TrackBar1")->accessibleDescription().startsWith(differing));
    QVERIFY(Find<plat::ComboBox>(Form1, "ComboBox3")->currentText() != differing);
    QCOMPARE(Find<QLineEdit>(Form1, "Edit3")->placeholderText(), QString());
    QCOMPARE(Find<QLineEdit>(Form1, "Edit4")->placeholderText(), QString());
    QVERIFY2(Find<QLineEdit>(Form1, "Edit1")->accessibleDescription().startsWith(differing),
             qPrintable(Find<QLineEdit>(Form1, "Edit1")->accessibleDescription()));
    QVERIFY(!Find<QLineEdit>(Form1, "Edit4")->accessibleDescription().contains(differing));

    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("© 2027"));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Записани са 2 страници от 3")) &&
                 said.contains(QStringLiteral("Copyright")) && said.contains(QStringLiteral("„в.html“")) &&
                 said.contains(QStringLiteral("само за четене")),
             qPrintable(said));
    QByteArray expectedA = kSitePageA;
    expectedA.replace("<meta name=copyright content='© 2026'>", "<META name=\"Copyright\" content=\"© 2027\">");
    QCOMPARE(ReadAll(a), expectedA);
    QByteArray expectedB = kSitePageB;
    expectedB.replace("<meta content=\"\xA9 2026\" name=\"Copyright\">",
                      "<META name=\"Copyright\" content=\"\xA9 2027\">");
    QCOMPARE(ReadAll(b), expectedB);
    QCOMPARE(ReadAll(c), kSitePageC);
    QCOMPARE(Entries(dir.path()), (QStringList{"а.html", "б.html", "в.html", "снимка.png"}));
    // What the pages now state: the read-only one still says © 2026.
    QCOMPARE(Fields(), (QStringList{"-1", "общи,думи", "", "0", "-1", "-1", "", ""}));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit4")->placeholderText(), differing);
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->placeholderText(), differing);

    // Ctrl+Z: what the user had before the read, but for the Copyright they
    // changed since; and no stand-in left.
    ShowInput();
    Find<QLineEdit>(Form1, "Edit3")->setFocus();
    QTest::keyClick(Find<QLineEdit>(Form1, "Edit3"), Qt::Key_Z, Qt::ControlModifier);
    QStringList expected = typed;
    expected[6] = QString();
    QCOMPARE(Fields(), expected);
    for (const char* edit : {"Edit1", "Edit3", "Edit4"})
        QCOMPARE(Find<QLineEdit>(Form1, edit)->placeholderText(), QString());
    QCOMPARE(Find<plat::Memo>(Form1, "Memo1")->placeholderText(), QString());
    QCOMPARE(Find<plat::Label>(Form1, "Label13")->text(), QStringLiteral("21"));
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner);
#endif
}

// Ctrl+O with two pages picked together: both are read into this window,
// and a field where they agree is written into both.
void FormsTest::ctrlOTakesSeveralPagesIntoOneWindow() {
#if !KORVENA_READER || !QT_CONFIG(filedialog)
    QSKIP("this build has no page reader, or asks the system for the files");
#else
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("а.html")), kSitePageA);
    Write(dir.filePath(QStringLiteral("в.html")), kSitePageC);
    ShowInput();
    QTest::keyClick(Form1, Qt::Key_O, Qt::ControlModifier);
    QPointer<QFileDialog> box;
    QTRY_VERIFY((box = Form1->findChild<QFileDialog*>(QStringLiteral("OpenPage"))) && box->isVisible());
    box->setDirectory(dir.path());
    // Picked as a user picks them: a click on one, a Ctrl+click on the other.
    auto* list = box->findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(list != nullptr);
    QModelIndex first, second;
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()) == 2, 30000);
    for (int i = 0; i < 2; ++i) {
        const QModelIndex index = list->model()->index(i, 0, list->rootIndex());
        (index.data().toString() == QStringLiteral("а.html") ? first : second) = index;
    }
    QVERIFY(first.isValid() && second.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(second).center());
    QCOMPARE(box->selectedFiles().size(), 2);
    static_cast<QDialog*>(box.data())->accept();
    QString said;
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Прочетени са 2 страници")), qPrintable(said));
    QCOMPARE(Find<QLineEdit>(Form1, "Edit1")->placeholderText(), QStringLiteral("‹различни›"));
    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit3"), QStringLiteral("нови"));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Записани са 2 страници")), qPrintable(said));
    for (const auto& [file, page] : {std::pair{"а.html", kSitePageA}, std::pair{"в.html", kSitePageC}}) {
        QByteArray expected = page;
        expected.replace("<meta name=keywords content='общи,думи'>", "<META name=\"keywords\" content=\"нови\">");
        QCOMPARE(ReadAll(dir.filePath(QString::fromUtf8(file))), expected);
    }
#endif
}

// The pages held together stay within the limit: the page that would pass
// it is not read, and says so; a page named twice is read once.
void FormsTest::severalPagesHoldNoMoreThanTheLimitAndEachOnce() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#else
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("а.html")), b = dir.filePath(QStringLiteral("б.html")),
                  c = dir.filePath(QStringLiteral("в.html"));
    Write(a, kSitePageA);
    Write(b, kSitePageB);
    Write(c, kSitePageC);
    const std::size_t limit = std::size_t(kSitePageA.size() + kSitePageB.size());
    const korvena::TFilesRead read = korvena::ReadPagesAt({a, b, a, c}, limit);
    QCOMPARE(read.Pages.size(), std::size_t{2});
    QCOMPARE(read.Pages[1].Path, b);
    QCOMPARE(read.NotRead.size(), std::size_t{1});
    const QString why = QString::fromStdString(read.NotRead[0].Why);
    QVERIFY2(why.startsWith(QStringLiteral("„в.html“ не е прочетена")), qPrintable(why));
#endif
}

// Of two pages, one changed on disk after the read: the other is written,
// the changed one is left as it now is, and the message asks to read them
// all again; Yes reads both.
void FormsTest::onePageOfSeveralChangedOnDiskAsksToReadAllAgain() {
#if !KORVENA_READER
    QSKIP("this build has no page reader");
#else
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("а.html")), c = dir.filePath(QStringLiteral("в.html"));
    Write(a, kSitePageA);
    Write(c, kSitePageC);
    ShowInput();
    Form1->OpenPages({a, c});
    QString said;
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QByteArray onDisk = kSitePageC;
    onDisk.replace("<body>В", "<body>Г");
    Write(c, onDisk);
    ShowInput();
    Replace(Find<QLineEdit>(Form1, "Edit4"), QStringLiteral("© 2027"));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
    PageMessage(Form1, said, QStringLiteral("PageQuestion"), QMessageBox::Yes);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Записана е 1 страница от 2")) &&
                 said.contains(QStringLiteral("„в.html“ се промени на диска")) &&
                 said.endsWith(QStringLiteral("Да прочета ли всички страници отново?")),
             qPrintable(said));
    QByteArray expectedA = kSitePageA;
    expectedA.replace("<meta name=copyright content='© 2026'>", "<META name=\"Copyright\" content=\"© 2027\">");
    QCOMPARE(ReadAll(a), expectedA);
    QCOMPARE(ReadAll(c), onDisk);
    PageMessage(Form1, said);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(said.contains(QStringLiteral("Прочетени са 2 страници")), qPrintable(said));
#endif
}

// Written by hand and not with QTEST_MAIN, because the tests need the program's own application
// object. It must exist before any window and outlive the test object that refers to it, so it is
// declared first.
int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    app.Initialize(korvena::Identity());
    // Set before the tests run, as they compare the input window's caption with this same title.
    app.SetTitle(korvena::Title());
    FormsTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "forms_test.moc"
