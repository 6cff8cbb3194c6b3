// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// ComposeTags throughput on large descriptions, beside a plain copy of the
// same bytes so the ratio is read from one run on one machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "tags/tags.h"

namespace {

std::string MakeDescription(std::size_t bytes) {
    // Cyrillic words with a quote now and then, CR LF every ~80 bytes.
    const std::string piece = "Описание на сайта \"Корвена\", ред за търсачките.\r\n";
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) {
        text += piece;
    }
    text.resize(bytes);
    return text;
}

void BM_ComposeTags(benchmark::State& state) {
    korvena::TTagRequest request;
    request.CharsetIndex = 0;
    request.KeywordsText = "мета,тагове";
    request.DescriptionText = MakeDescription(static_cast<std::size_t>(state.range(0)));
    request.RevisitDays = 7;
    request.AuthorText = "Web Studio";
    for (auto _ : state) {
        auto lines = korvena::ComposeTags(request);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Memcpy(benchmark::State& state) {
    const std::string source = MakeDescription(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh buffer each time, as ComposeTags allocates its lines.
        std::string copy(source.size(), '\0');
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1024 * kKiB;

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(kKiB)->Arg(kMiB)->Arg(64 * kMiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeTags)->Arg(kKiB)->Arg(kMiB)->Arg(64 * kMiB)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
