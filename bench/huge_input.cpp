// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Done -> output window painted, for one huge description. One case per
// process, so the peak memory belongs to that case:
//   huge_input <bytes> <line|lines>
// Prints one line of key=value figures.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/identity.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"
#include "platform/memo.h"

namespace {

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string MakeDescription(std::size_t bytes, bool shortLines) {
    const std::string words = "описание на сайта за търсачките ";
    std::string text;
    text.reserve(bytes + 100);
    std::size_t column = 0;
    while (text.size() < bytes) {
        if (shortLines && column >= 78) {
            text += "\r\n";
            column = 0;
            continue;
        }
        text += words[text.size() % words.size()];
        ++column;
    }
    // Cut on a character boundary: drop a trailing multi-byte character
    // that may be incomplete.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80) != 0) {
        text.pop_back();
    }
    return text;
}

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: huge_input <bytes> <line|lines>\n");
        return 2;
    }
    const std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
    const bool shortLines = std::string(argv[2]) == "lines";

    int qtArgc = 1;
    plat::Application app(qtArgc, argv);
    app.Initialize(korvena::Identity());
    TForm1* Form1 = app.CreateForm<TForm1>();
    TForm2* Form2 = app.CreateForm<TForm2>();
    QObject::connect(Form1, &TForm1::TagsComposed, Form2, &TForm2::ShowTags);
    auto* input = Form1->findChild<plat::Memo*>(QStringLiteral("Memo1"));
    auto* done = Form1->findChild<QWidget*>(QStringLiteral("Image2"));
    auto* output = Form2->findChild<plat::Memo*>(QStringLiteral("Memo1"));
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        return 1;
    }
    const long baseKiB = PeakRssKiB();

    {
        const std::string description = MakeDescription(bytes, shortLines);
        input->SetText(QString::fromStdString(description));
    }
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(60, 16));
    Form2->repaint();
    const double doneMs = Ms(timer);

    // The window answers again: a key typed into the output box shows.
    timer.restart();
    QTest::keyClick(output, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(output, Qt::Key_X);
    Form2->repaint();
    const double typeMs = Ms(timer);

    const long peakKiB = PeakRssKiB();
    // Nothing dropped: the output holds the whole description line.
    const QString description = QString::fromStdString(MakeDescription(bytes, shortLines));
    const bool whole = output->Text().indexOf(QStringLiteral("content=\"") + description +
                                              QStringLiteral("\">\r\n")) > 0;

    std::printf(
        "bytes=%zu shape=%s done_ms=%.1f type_ms=%.1f base_mib=%.1f peak_mib=%.1f "
        "growth_per_input=%.2f whole=%s\n",
        bytes, shortLines ? "lines" : "line", doneMs, typeMs, baseKiB / 1024.0, peakKiB / 1024.0,
        static_cast<double>(peakKiB - baseKiB) * 1024.0 / static_cast<double>(bytes),
        whole ? "yes" : "no");
    return whole ? 0 : 1;
}
