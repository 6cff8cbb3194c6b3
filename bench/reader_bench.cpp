// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader against a plain read of the same file: a typical page of
// 1 MiB (a head of META lines, a long body of paragraphs and links), one of
// 15 MiB, and a dense one (a short element and its text, over and over),
// read from a file to the filled request. Then the writer on the 1 MiB
// page, in UTF-8 and in windows-1251, beside one copy of its bytes: its
// goal is the read's time plus that copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "tags/decode.h"
#include "tags/reader.h"
#include "tags/writer.h"

namespace {

std::string MakePage(std::size_t size, bool dense = false) {
    std::string page =
        "<!DOCTYPE html><html lang=bg><head><meta charset=utf-8><title>Страница</title>\n"
        "<meta name=\"keywords\" content=\"мета, тагове\">\n<meta name=\"description\" "
        "content=\"Описание\">\n"
        "<meta name=\"robots\" content=\"index,follow\">\n<meta name=\"Author\" content=\"Иван\">\n"
        "<link rel=stylesheet href=style.css></head><body>\n";
    while (dense && page.size() < size) page += "<span class=c>ab</span>";
    for (int i = 0; page.size() < size; ++i) {
        page += "<div class=\"row\"><p>Параграф " + std::to_string(i) + " с <a href=\"/страница/" +
                std::to_string(i) + "\">връзка</a> и <b>удебелен</b> текст.</p></div>\n";
    }
    return page + "</body></html>\n";
}

std::filesystem::path PageFile(std::size_t size, bool dense = false) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("korvena-bench-" + std::string{dense ? "dense-" : ""} + std::to_string(size) + ".html");
    if (!std::filesystem::exists(path))
        std::ofstream(path, std::ios::binary) << MakePage(size, dense);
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
    const auto path = PageFile(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        korvena::TPageReading reading = korvena::ReadPage(ReadFile(path));
        if (!reading.Read) state.SkipWithError(reading.Message.c_str());
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The page in windows-1251: its Cyrillic is all А..я.
std::string Windows1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xD0 || c == 0xD1) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            const int point = ((c & 0x1F) << 6) | (next & 0x3F);
            out += static_cast<char>(0xC0 + (point - 0x410));
        } else {
            out += static_cast<char>(c);
        }
    }
    const std::size_t at = out.find("charset=utf-8");
    return out.replace(at, 13, "charset=windows-1251");
}

// The page in shift_jis, by the platform's encoder (its Cyrillic is in
// shift_jis too).
std::string ShiftJis(const std::string& utf8) {
    std::string out = korvena::PlatformEncode("shift_jis", utf8).value_or(std::string{});
    const std::size_t at = out.find("charset=utf-8");
    return at == std::string::npos ? out : out.replace(at, 13, "charset=shift_jis");
}

void BM_CopyPage(benchmark::State& state) {
    const std::string bytes = MakePage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The read a shift_jis page's write is held against.
void BM_ReadShiftJis(benchmark::State& state) {
    const std::string bytes = ShiftJis(MakePage(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        korvena::TPageReading reading = korvena::ReadPage(bytes);
        if (!reading.Read) state.SkipWithError(reading.Message.c_str());
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}

// The author changed, a copyright added: one element rewritten, one line in.
void BM_WritePage(benchmark::State& state) {
    std::string bytes = MakePage(static_cast<std::size_t>(state.range(0)));
    if (state.range(1) == 1) bytes = Windows1251(bytes);
    if (state.range(1) == 2) bytes = ShiftJis(bytes);
    const korvena::TPageReading reading = korvena::ReadPage(bytes);
    korvena::TTagRequest now = reading.Request;
    now.AuthorText = "Мария Иванова";
    now.CopyrightText = "© 2027";
    for (auto _ : state) {
        korvena::TPageWriting writing = korvena::WritePage(bytes, reading.Request, now);
        if (!writing.Written || writing.Edits.size() != 2)
            state.SkipWithError(writing.Message.c_str());
        benchmark::DoNotOptimize(writing);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}

constexpr long kMiB = 1 << 20;

// Decoding alone, 15 MiB of text with markup: a single-byte table against
// the platform's decoder.
void BM_Decode(benchmark::State& state, std::string_view encoding, std::string_view unit) {
    std::string bytes;
    while (bytes.size() < 15 * kMiB) bytes += unit;
    for (auto _ : state) {
        std::size_t replaced = 0;
        std::optional<std::string> text = korvena::Decode(encoding, bytes, replaced);
        if (!text) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Decode, windows_1251, "windows-1251",
                  "<p>\xCF\xE0\xF0\xE0\xE3\xF0\xE0\xF4 \xF1 <a href=x>text</a></p>\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, shift_jis, "shift_jis",
                  "<p>\x93\xFA\x96{\x8C\xEA \x84I\x84r <a href=x>text</a></p>\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, iso_2022_jp, "iso-2022-jp",
                  "<p>\x1B$BF|K\\8l\x1B(B <a href=x>text</a></p>\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(kMiB)->Arg(15 * kMiB)->Unit(benchmark::kMillisecond);
// The second number: 1 for the dense page.
BENCHMARK(BM_ReadPage)
    ->Args({kMiB, 0})
    ->Args({kMiB, 1})
    ->Args({15 * kMiB, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPage)->Arg(kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadShiftJis)->Arg(kMiB)->Unit(benchmark::kMillisecond);
// The second number: 0 UTF-8, 1 windows-1251, 2 shift_jis.
BENCHMARK(BM_WritePage)
    ->Args({kMiB, 0})
    ->Args({kMiB, 1})
    ->Args({kMiB, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
