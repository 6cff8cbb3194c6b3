// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The open-file box of Ctrl+O, driven offscreen in a home folder of its own:
// once it has gone, whether a page was picked or not, the program has
// written no file there (Qt's box would keep its last folder and history).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/identity.h"
#include "forms/Unit1.h"
#include "platform/application.h"

namespace {

// Generous: an offscreen box opens in milliseconds.
constexpr int kWait = 30000;

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    return files;
}

}  // namespace

class OpenDialogTest : public QObject {
    Q_OBJECT

  public:
    OpenDialogTest(QString home, QString pages)
        : home_(std::move(home)), pages_(std::move(pages)) {}

  private slots:
    void initTestCase() {
        QFile page(pages_ + QStringLiteral("/страница.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><meta name=\"robots\" content=\"noindex\"></head></html>");
        form_.show();
    }

    // Ctrl+O reaches only the active window.
    void init() {
        form_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form_));
    }

    // The box opens on pages, so that a folder of pictures and scripts shows
    // the pages alone; any other file is one choice away.
    void offersPagesFirstThenAnyFile() {
        QTest::keyClick(&form_, Qt::Key_O, Qt::ControlModifier);
        QPointer<QFileDialog> box;
        QTRY_VERIFY_WITH_TIMEOUT(
            (box = form_.findChild<QFileDialog*>(QStringLiteral("OpenPage"))) && box->isVisible(),
            kWait);
        const QStringList offered = box->nameFilters();
        const QString shown = box->selectedNameFilter();
        box->reject();
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), kWait);
        QCOMPARE(offered, (QStringList{QStringLiteral("HTML страници (*.html *.htm)"),
                                       QStringLiteral("Всички файлове (*)")}));
        QCOMPARE(shown, offered.value(0));
    }

    void leavesNoFileBehind_data() {
        QTest::addColumn<bool>("pick");
        QTest::newRow("a page picked") << true;
        QTest::newRow("the box cancelled") << false;
    }

    void leavesNoFileBehind() {
        QFETCH(bool, pick);
        QTest::keyClick(&form_, Qt::Key_O, Qt::ControlModifier);
        QPointer<QFileDialog> box;
        QTRY_VERIFY_WITH_TIMEOUT(
            (box = form_.findChild<QFileDialog*>(QStringLiteral("OpenPage"))) && box->isVisible(),
            kWait);
        // A folder visited, so the box has a history to keep.
        box->setDirectory(pages_);
        if (pick) {
            box->selectFile(pages_ + QStringLiteral("/страница.html"));
            static_cast<QDialog*>(box.data())->accept();  // as the Open button does
            QPointer<QMessageBox> said;
            QTRY_VERIFY_WITH_TIMEOUT(
                (said = form_.findChild<QMessageBox*>(QStringLiteral("PageMessage"))), kWait);
            said->accept();
            QTRY_VERIFY_WITH_TIMEOUT(said.isNull(), kWait);
        } else {
            box->reject();
        }
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), kWait);
        const QStringList written = FilesUnder(home_);
        QVERIFY2(written.isEmpty(),
                 qPrintable(QStringLiteral("written: ") + written.join(QStringLiteral(", "))));
    }

  private:
    QString home_;
    QString pages_;
    TForm1 form_;
};

int main(int argc, char** argv) {
    // A home of the test's own, set before Qt reads where the user's files go.
    QTemporaryDir home;
    QTemporaryDir pages;
    if (!home.isValid() || !pages.isValid()) {
        qFatal("no temporary folder");
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        qunsetenv(name);
    }
    plat::Application app(argc, argv);
    app.Initialize(korvena::Identity());
    app.SetTitle(korvena::Title());
    OpenDialogTest test(home.path(), pages.path());
    return QTest::qExec(&test, argc, argv);
}

#include "open_dialog_test.moc"
