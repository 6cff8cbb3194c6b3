// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The platform layer's own services, without the windows: the JPEG decoder,
// the opener behind the links and Qt's translations.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

#include "app/identity.h"
#include "opener_spy.h"
#include "platform/application.h"
#include "platform/background.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/jpeg.h"
#include "platform/shell.h"
#include "tests/expected.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Makes an empty file and the folders above it; opening for writing is what creates it. The file
// closes as the QFile goes out of scope, so the code under test finds it closed.
bool Touch(const QString& path) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

}  // namespace

// QTest::qExec calls the slots in the order they are declared. A slot whose name ends in _data is
// not a test: it fills the table for the slot of the same name, which then runs once for each row.
// A new test has to be a private slot here, or qExec won't call it.
class PlatformTest : public QObject {
    Q_OBJECT
  private slots:
    void badPicturesDecodeToNothingAndDrawBlack();
    void openerTakesWebAddressesAndLocalFilesOnly();
    void qtTextsAreBulgarianOnAnyDesktop();
    void identityReachesQt();
    void windowsMoveTheLeastIntoTheWorkArea_data();
    void windowsMoveTheLeastIntoTheWorkArea();
    void firstFocusGoesToTheActiveControl();
    void autoSizeFollowsTheControls_data();
    void autoSizeFollowsTheControls();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void workThatThrowsHandsBackItsFailure();
    void closingMidWorkNeitherWaitsNorTakesTheResult();
};

void PlatformTest::badPicturesDecodeToNothingAndDrawBlack() {
    QFile banner(QStringLiteral(":/res/banner.jpg"));
    QVERIFY(banner.open(QIODevice::ReadOnly));
    const QByteArray good = banner.readAll();
    // The good picture has to decode first; without that, a decoder that refused everything would
    // pass the checks below.
    QCOMPARE(plat::DecodeJpeg(good).size(),
             QSize(expected::kBannerPicture.width, expected::kBannerPicture.height));
    // Nothing at all, plain text, a JPEG cut off after 20 bytes, and 4096 bytes of FF, the byte
    // that starts a JPEG marker, with no marker code ever following.
    const QByteArray bad[] = {QByteArray(), QByteArray("not a picture"), good.left(20),
                              QByteArray(4096, '\xff')};
    for (const QByteArray& data : bad) {
        QVERIFY(plat::DecodeJpeg(data).isNull());
    }

    plat::Image image;
    image.resize(30, 20);
    image.setPicture(QStringLiteral(":/res/missing.jpg"));
    const QImage shot = image.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(29, 19), QColor(Qt::black));
}

void PlatformTest::openerTakesWebAddressesAndLocalFilesOnly() {
    QTemporaryDir dir;
    const QString page =
        dir.filePath(QStringLiteral("page.html"));  // absolute, with a drive on Windows
    QVERIFY(Touch(page));
    struct Case {
        QString target;
        QUrl opened;  // empty: refused
    };
    const Case cases[] = {
        {QStringLiteral("https://x.example/a?b=1"),
         QUrl(QStringLiteral("https://x.example/a?b=1"))},
        {QStringLiteral("http://x.example"), QUrl(QStringLiteral("http://x.example"))},
        {page, QUrl::fromLocalFile(page)},
        {dir.filePath(QStringLiteral("missing.html")), QUrl()},
        {QStringLiteral("file://") + page, QUrl()},
        {QStringLiteral("javascript:alert(1)"), QUrl()},
        {QStringLiteral("https://"), QUrl()},
    };
    // The javascript scheme is caught too, though it must be refused: should it get through, the
    // spy records it and the failure shows in opened.
    OpenerSpy spy{"file", "http", "https", "javascript"};
    for (const Case& c : cases) {
        spy.opened.clear();
        QCOMPARE(plat::ShellOpen(c.target), !c.opened.isEmpty());
        QCOMPARE(spy.opened, c.opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{c.opened});
    }
}

void PlatformTest::qtTextsAreBulgarianOnAnyDesktop() {
    QTranslator bulgarian;
    QVERIFY(plat::LoadQtTranslations(bulgarian, QLocale(QLocale::Bulgarian, QLocale::Bulgaria)));
    const QString undo = bulgarian.translate("QLineEdit", "&Undo");
    QVERIFY(!undo.isEmpty());
    QVERIFY(undo != QLatin1String("&Undo"));
    QTranslator english;
    QVERIFY(!plat::LoadQtTranslations(english, QLocale(QLocale::C)));
    // The program speaks Bulgarian though the tests run in the C locale.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
}

void PlatformTest::identityReachesQt() {
    const plat::Identity identity = korvena::Identity();
    QCOMPARE(QCoreApplication::applicationVersion(), identity.version);
    QCOMPARE(QGuiApplication::desktopFileName(), identity.desktopId);
    QCOMPARE(QGuiApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    for (const auto& [family, substitutes] : identity.fontSubstitutes) {
        // Qt keeps family names in lower case.
        QCOMPARE(QFont::substitutes(family).join(u','), substitutes.join(u',').toLower());
    }
}

// The window is 410 by 470, so at (253, 254) it ends at 663 across and 724 down. Where an edge
// runs past the area, only that axis moves, and just far enough: with the bottom at 720 the top
// becomes 720 - 470 = 250; with the right edge at 600 the left becomes 600 - 410 = 190.
void PlatformTest::windowsMoveTheLeastIntoTheWorkArea_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QPoint>("expected");
    QTest::addRow("fits: designed place")
        << QRect(0, 0, 1024, 768) << QPoint(253, 254) << QPoint(253, 254);
    QTest::addRow("fits exactly") << QRect(0, 0, 663, 724) << QPoint(253, 254) << QPoint(253, 254);
    QTest::addRow("task bar below: up")
        << QRect(0, 0, 1366, 720) << QPoint(253, 254) << QPoint(253, 250);
    QTest::addRow("task bar right: left")
        << QRect(0, 0, 600, 768) << QPoint(253, 254) << QPoint(190, 254);
    QTest::addRow("panel above: down")
        << QRect(0, 300, 1366, 700) << QPoint(253, 254) << QPoint(253, 300);
    QTest::addRow("panel left: right")
        << QRect(300, 0, 1066, 768) << QPoint(253, 254) << QPoint(300, 254);
    QTest::addRow("area too small: top left")
        << QRect(10, 20, 300, 400) << QPoint(253, 254) << QPoint(10, 20);
    // The area doesn't start at 0: its right limit is 1366 + 1920 = 3286, so x stays, while y
    // becomes 1040 - 470 = 570.
    QTest::addRow("second screen")
        << QRect(1366, 0, 1920, 1040) << QPoint(1500, 800) << QPoint(1500, 570);
}

void PlatformTest::windowsMoveTheLeastIntoTheWorkArea() {
    QFETCH(QRect, area);
    QFETCH(QPoint, place);
    QFETCH(QPoint, expected);
    // The input window's outer size at 96 dpi.
    QCOMPARE(plat::PlaceInArea(place, QSize(410, 470), area), expected);
}

void PlatformTest::firstFocusGoesToTheActiveControl() {
    // The active control is not the first in the tab order: Qt alone would
    // focus the first.
    plat::Form form;
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    second->setObjectName(QStringLiteral("Second"));
    second->move(0, 30);
    form.setActiveControl(QStringLiteral("Second"));
    plat::FinishForm(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), second);
    // Qt passes over hidden controls when it gives the focus, so with the first one hidden the
    // check above would prove nothing.
    QVERIFY(first->isVisible());
}

void PlatformTest::autoSizeFollowsTheControls_data() {
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QSize>("outerMinimum");
    // The client size the controls give; -1 where the outer minimum, frame
    // included, decides instead.
    QTest::addColumn<QSize>("client");
    QTest::addRow("controls inside the minimum")
        << QRect(10, 10, 50, 40) << QSize(200, 150) << QSize(-1, -1);
    // The client area reaches to the far edges of the control, its offset counted in: 10 + 300 =
    // 310 and 20 + 250 = 270.
    QTest::addRow("controls beyond it")
        << QRect(10, 20, 300, 250) << QSize(200, 150) << QSize(310, 270);
    QTest::addRow("beyond it downwards")
        << QRect(0, 0, 50, 400) << QSize(200, 150) << QSize(-1, 400);
    QTest::addRow("beyond it rightwards")
        << QRect(0, 0, 400, 50) << QSize(200, 150) << QSize(400, -1);
}

void PlatformTest::autoSizeFollowsTheControls() {
    QFETCH(QRect, control);
    QFETCH(QSize, outerMinimum);
    QFETCH(QSize, client);
    plat::Form form;
    auto* child = new QWidget(&form);
    child->setGeometry(control);
    form.setOuterMinimumSize(outerMinimum);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The minimum is for the outer size while form.size() is the client area, so the frame has to
    // come off: if it were 4 wide, 200 would leave 196. It is measured after the window is
    // exposed, since the frame may not be known before.
    const QSize frame = form.frameGeometry().size() - form.size();
    const QSize expected(
        client.width() >= 0 ? client.width() : outerMinimum.width() - frame.width(),
        client.height() >= 0 ? client.height() : outerMinimum.height() - frame.height());
    QCOMPARE(form.size(), expected);
    // Auto-size: the only size the window may take.
    QCOMPARE(form.minimumSize(), expected);
    QCOMPARE(form.maximumSize(), expected);
}

void PlatformTest::onlyRegularFilesAreOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<plat::PathKind>("kind");
    QTest::newRow("file") << QStringLiteral("стара.html") << plat::PathKind::File;
    QTest::newRow("missing") << QStringLiteral("няма.html") << plat::PathKind::Missing;
    QTest::newRow("folder") << QStringLiteral("папка") << plat::PathKind::Folder;
#ifndef Q_OS_WIN
    QTest::newRow("fifo") << QStringLiteral("канал") << plat::PathKind::Pipe;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << plat::PathKind::Device;
#endif
}

// Opened straight away, as when a pipe takes a file's place after the
// check: a pipe with no writer must not hold the open.
void PlatformTest::onlyRegularFilesAreOpened() {
    QFETCH(QString, name);
    QFETCH(plat::PathKind, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(name);
    // A name with a leading slash is a device the system already has, so nothing is made for it.
    // The missing file matches no branch either, and its path stays without a file.
    if (name.startsWith(QLatin1Char('/'))) {
        path = name;
    } else if (kind == plat::PathKind::File) {
        QVERIFY(Touch(path));
    } else if (kind == plat::PathKind::Folder) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    }
#ifndef Q_OS_WIN
    if (kind == plat::PathKind::Pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    QCOMPARE(plat::KindOfPath(path), kind);
    QFile file;
    QCOMPARE(plat::OpenRegularFile(path, file), kind);
    QCOMPARE(file.isOpen(), kind == plat::PathKind::File);
}

void PlatformTest::workThatThrowsHandsBackItsFailure() {
    plat::Background background;
    QStringList got;
    // Runs from this thread's event loop, so got needs no lock; QTRY_COMPARE below keeps that loop
    // turning until the result is in.
    const auto done = [&](QString result) { got << result; };
    background.Run<QString>([]() -> QString { throw std::bad_alloc(); }, done,
                            QStringLiteral("failed"));
    QTRY_COMPARE(got, QStringList{QStringLiteral("failed")});
    QVERIFY(!background.Busy());
    // The same object runs again after a failure. Another exception type and another text show
    // that more than bad_alloc is caught and that the first failure isn't handed over twice.
    background.Run<QString>([]() -> QString { throw std::out_of_range("substr"); }, done,
                            QStringLiteral("again"));
    QTRY_COMPARE(got.size(), 2);
    QCOMPARE(got.last(), QStringLiteral("again"));
    background.Run<QString>([] { return QStringLiteral("read"); }, done, QStringLiteral("failed"));
    QTRY_COMPARE(got.last(), QStringLiteral("read"));
}

// The work is held until its owner is gone: an owner that waited for it
// would wait for as long as the work is held (a generous limit, then the
// work gives up and the test fails).
void PlatformTest::closingMidWorkNeitherWaitsNorTakesTheResult() {
    // Guarded by its mutex: the work sets started and ended, the test sets open. It is shared,
    // since the work can outlive this function if a check returns early.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false, started = false, ended = false;
    };
    auto gate = std::make_shared<Gate>();
    auto token = std::make_shared<int>(0);
    // Tells when the work is gone without keeping it alive: once the test lets go of its own
    // token, only the work's closure still holds one.
    const std::weak_ptr<int> workGone = token;
    bool taken = false;
    {
        auto background = std::make_unique<plat::Background>();
        background->Run<int>(
            [gate, token] {
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->started = true;
                gate->opened.notify_all();
                // Lets go of the mutex while it waits, which is how the test gets in. The
                // condition is looked at first, so a notice given early isn't lost.
                gate->opened.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; });
                gate->ended = true;
                return 1;
            },
            [&taken](int) { taken = true; }, 0);
        token.reset();
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Without this the owner might be gone before the work began, and nothing would be closed
        // mid-work.
        gate->opened.wait(lock, [&] { return gate->started; });
        // Must come before the reset: an owner that waited for the work would otherwise wait for
        // ever, as the work needs this mutex to return from its wait.
        lock.unlock();
        background.reset();
        lock.lock();
        QVERIFY2(!gate->ended, "the owner waited for the work");
        gate->open = true;
        gate->opened.notify_all();
    }
    // Once the worker has let go of everything it held, its result was
    // either posted or dropped: any posted call would run now.
    QTRY_VERIFY(workGone.expired());
    QCoreApplication::processEvents();
    QVERIFY(!taken);
}

// The application object comes first, as the widgets and the event loop in the tests need it.
// Initialize has to run before the tests, which check the identity it was given. The exit code is
// what qExec returns, 0 when no test failed.
int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    app.Initialize(korvena::Identity());
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_test.moc"
