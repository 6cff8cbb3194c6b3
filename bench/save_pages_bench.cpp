// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// A site of 30 pages (about 20 KB each, as a small site's pages are: a head
// with the eight kinds and the usual others, a body of text, a menu and a
// footer) opened together, the Copyright changed, and one Ctrl+S: through
// the window's own reading and writing (each page read back, written beside
// itself, flushed and renamed over). Goal: the 30 within 1 s.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "forms/page_files.h"

namespace {

constexpr int kPages = 30;

QByteArray SitePage(int n) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n  <meta charset=\"utf-8\">\n"
        "  <title>Страница " +
        std::to_string(n) +
        " · Примерен сайт</title>\n"
        "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "  <meta name=\"keywords\" content=\"сайт, страница, пример\">\n"
        "  <meta name=\"description\" content=\"Страница " +
        std::to_string(n) +
        " от примерния сайт.\">\n"
        "  <meta name=\"robots\" content=\"index,follow\">\n"
        "  <meta name=\"revisit-after\" content=\"7 days\">\n"
        "  <meta name=\"Copyright\" content=\"© 2026 Пример\">\n"
        "  <meta name=\"Author\" content=\"Иван Петров\">\n"
        "  <meta property=\"og:title\" content=\"Страница " +
        std::to_string(n) +
        "\">\n  <meta property=\"og:type\" content=\"website\">\n"
        "  <link rel=\"stylesheet\" href=\"/css/site.css\">\n"
        "  <script src=\"/js/menu.js\" defer></script>\n</head>\n<body>\n"
        "<header><nav><ul>\n";
    for (int i = 0; i < 12; ++i)
        page += "  <li><a href=\"/razdel-" + std::to_string(i) + ".html\">Раздел " +
                std::to_string(i) + "</a></li>\n";
    page += "</ul></nav></header>\n<main>\n<h1>Страница " + std::to_string(n) + "</h1>\n";
    for (int i = 0; page.size() < 19000; ++i)
        page += "<p>Абзац " + std::to_string(i) +
                ": обикновен текст на български, с <a href=\"/statia-" + std::to_string(i) +
                ".html\">връзка</a>, <em>наклонени</em> и <strong>удебелени</strong> думи, "
                "какъвто има на всяка страница от сайт.</p>\n";
    page +=
        "</main>\n<footer><p>© 2026 Пример · <a href=\"/kontakti.html\">Контакти</a></p>"
        "</footer>\n</body>\n</html>\n";
    return QByteArray::fromStdString(page);
}

// The site's pages in `dir`; none when one cannot be written.
QStringList WriteSite(const QTemporaryDir& dir) {
    QStringList paths;
    for (int i = 0; i < kPages; ++i) {
        const QString path = dir.filePath(QStringLiteral("page-%1.html").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(SitePage(i)) < 0) return {};
        paths.append(path);
    }
    return paths;
}

// The 30 pages opened as the window opens them; each round one Ctrl+S with
// the Copyright changed (to one of two values in turn, so each round
// writes every page).
void BM_SaveThirtyPages(benchmark::State& state) {
    QTemporaryDir dir;
    const QStringList paths = WriteSite(dir);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the pages");
        return;
    }
    korvena::TFilesRead read = korvena::ReadPagesAt(paths);
    if (read.Pages.size() != kPages) {
        state.SkipWithError("the pages did not read");
        return;
    }
    std::vector<korvena::TTagRequest> reads;
    for (const auto& page : read.Pages) reads.push_back(page.Read);
    korvena::TTagRequest shown = korvena::CommonFields(reads).Request;
    qint64 bytes = 0;
    int round = 0;
    for (auto _ : state) {
        korvena::TTagRequest now = shown;
        now.CopyrightText = round++ % 2 == 0 ? "© 2027 Пример" : "© 2026 Пример";
        const std::vector<korvena::TFileSaved> saved = korvena::SavePagesAt(read.Pages, shown, now);
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (!saved[i].Written || saved[i].Changes == decltype(saved[i].Changes){}) {
                state.SkipWithError(saved[i].Message.c_str());
                return;
            }
            read.Pages[i].File = saved[i].File;
            read.Pages[i].Read = saved[i].Read;
            bytes += saved[i].File.Bytes.size();
        }
        shown = now;
    }
    state.SetBytesProcessed(bytes);
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_SaveThirtyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the same 30 together, for the whole Ctrl+O to Ctrl+S.
void BM_OpenThirtyPages(benchmark::State& state) {
    QTemporaryDir dir;
    const QStringList paths = WriteSite(dir);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the pages");
        return;
    }
    for (auto _ : state) {
        korvena::TFilesRead read = korvena::ReadPagesAt(paths);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_OpenThirtyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
