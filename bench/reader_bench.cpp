// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader against a plain read of the same file: a typical page of
// 1 MiB (a head of META lines, a long body of paragraphs and links) and one
// at the reader's limit, read from a file to the filled request.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tags/reader.h"

namespace {

std::string MakePage(std::size_t size) {
    std::string page =
        "<!DOCTYPE html><html lang=bg><head><meta charset=utf-8><title>Страница</title>\n"
        "<meta name=\"keywords\" content=\"мета, тагове\">\n<meta name=\"description\" content=\"Описание\">\n"
        "<meta name=\"robots\" content=\"index,follow\">\n<meta name=\"Author\" content=\"Иван\">\n"
        "<link rel=stylesheet href=style.css></head><body>\n";
    for (int i = 0; page.size() < size; ++i) {
        page += "<div class=\"row\"><p>Параграф " + std::to_string(i) + " с <a href=\"/страница/" +
                std::to_string(i) + "\">връзка</a> и <b>удебелен</b> текст.</p></div>\n";
    }
    return page + "</body></html>\n";
}

std::filesystem::path PageFile(std::size_t size) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("korvena-bench-" + std::to_string(size) + ".html");
    if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << MakePage(size);
    return path;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_PlainRead(benchmark::State& state) {
    const auto path = PageFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = ReadFile(path);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadPage(benchmark::State& state) {
    const auto path = PageFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        korvena::TPageReading reading = korvena::ReadPage(ReadFile(path));
        if (!reading.Read) state.SkipWithError(reading.Message.c_str());
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr long kMiB = 1 << 20;
BENCHMARK(BM_PlainRead)->Arg(kMiB)->Arg(15 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPage)->Arg(kMiB)->Arg(15 * kMiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
