// The general JSON form on a stock of 2,000 items of fifteen fields, next to memcpy of the same bytes
// and next to nlohmann/json doing the same record.
//
//   vs_memcpy  throughput as a fraction of memcpy of the same text, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/JSON.h"

#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
#define PCW_HAVE_NLOHMANN 1
#endif

namespace {

enum class Rarity { Common, Uncommon, Rare, Epic, Legendary };
enum class Socket { S1, S2, S3, S4, S5 };

} // namespace

template <> struct pcw::EnumTraits<Rarity> {
    static constexpr std::array<EnumMember<Rarity>, 5> members{{{Rarity::Common, "Common"},
                                                                {Rarity::Uncommon, "Uncommon"},
                                                                {Rarity::Rare, "Rare"},
                                                                {Rarity::Epic, "Epic"},
                                                                {Rarity::Legendary, "Legendary"}}};
};
template <> struct pcw::EnumTraits<Socket> {
    static constexpr std::array<EnumMember<Socket>, 5> members{
        {{Socket::S1, "S1"}, {Socket::S2, "S2"}, {Socket::S3, "S3"}, {Socket::S4, "S4"}, {Socket::S5, "S5"}}};
};

namespace {

struct Item {
    std::string hwHash;
    std::string manufacturer;
    std::string model;
    Rarity rarity = Rarity::Common;
    int rating = 0;
    float factoryPrice = 0;
    float wear = 100;
    Socket socket = Socket::S1;
    int countCores = 0;
    float frequency = 0;
    bool unlocked = false;
    int tdp = 0;
    std::vector<int> ramTypes;
    float cacheMB = 0;
    int iconNumber = 0;
    PCW_FIELDS(Item, hwHash, manufacturer, model, rarity, rating, factoryPrice, wear, socket, countCores,
               frequency, unlocked, tdp, ramTypes, cacheMB, iconNumber)
};

struct Stock {
    std::vector<Item> items;
    PCW_FIELDS(Stock, items)
};

#ifdef PCW_HAVE_NLOHMANN
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Item, hwHash, manufacturer, model, rarity, rating,
                                                factoryPrice, wear, socket, countCores, frequency, unlocked,
                                                tdp, ramTypes, cacheMB, iconNumber)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Stock, items)
#endif

const Stock& SampleStock() {
    static const Stock stock = [] {
        std::mt19937 rng(42);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const char* makers[] = {"Voltra", "Nexcore", "Brightline", "Quorra", "Helix Micro"};
        Stock s;
        for (int i = 0; i < 2000; ++i) {
            Item it;
            for (int c = 0; c < 5; ++c)
                it.hwHash += static_cast<char>('a' + pick(0, 25));
            it.manufacturer = makers[pick(0, 4)];
            it.model = "Model " + std::to_string(pick(100, 9999)) + (pick(0, 1) ? "X" : " Pro");
            it.rarity = static_cast<Rarity>(pick(0, 4));
            it.rating = pick(1, 100);
            it.factoryPrice = static_cast<float>(pick(1000, 99999)) / 100.0f;
            it.wear = static_cast<float>(pick(0, 100));
            it.socket = static_cast<Socket>(pick(0, 4));
            it.countCores = pick(2, 32);
            it.frequency = static_cast<float>(pick(1800, 5800)) / 1000.0f;
            it.unlocked = pick(0, 1) == 1;
            it.tdp = pick(35, 250);
            it.ramTypes = {pick(2, 3), pick(4, 5)};
            it.cacheMB = static_cast<float>(pick(1, 128)) / 4.0f;
            it.iconNumber = pick(0, 40);
            s.items.push_back(std::move(it));
        }
        return s;
    }();
    return stock;
}

const std::string& SampleText() {
    static const std::string text = pcw::JSON::To(SampleStock());
    return text;
}

double gMemcpyBytesPerSecond = 0;
using Clock = std::chrono::steady_clock;

// Throughput on `bytes` per iteration, and its fraction of memcpy's (the loop is timed here too, since
// the library's own time is not visible to counters).
void Report(benchmark::State& state, std::size_t bytes, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto total = static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes);
    state.SetBytesProcessed(total);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
    if (gMemcpyBytesPerSecond > 0 && seconds > 0)
        state.counters["vs_memcpy"] = static_cast<double>(total) / seconds / gMemcpyBytesPerSecond;
}

void BM_Memcpy(benchmark::State& state) {
    const std::string& src = SampleText();
    std::string dst(src.size(), '\0');
    const auto start = Clock::now();
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    Report(state, src.size(), start);
}
BENCHMARK(BM_Memcpy);

void BM_OursWrite(benchmark::State& state) {
    const Stock& stock = SampleStock();
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        std::string text = pcw::JSON::To(stock);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, bytes, start);
}
BENCHMARK(BM_OursWrite);

void BM_OursRead(benchmark::State& state) {
    const std::string& text = SampleText();
    const auto start = Clock::now();
    for (auto _ : state) {
        auto stock = pcw::JSON::From<Stock>(text);
        if (!stock || stock->items.size() != 2000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(stock->items.data());
    }
    Report(state, text.size(), start);
}
BENCHMARK(BM_OursRead);

#ifdef PCW_HAVE_NLOHMANN
void BM_NlohmannWrite(benchmark::State& state) {
    const Stock& stock = SampleStock();
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        std::string text = nlohmann::json(stock).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, bytes, start);
}
BENCHMARK(BM_NlohmannWrite);

void BM_NlohmannRead(benchmark::State& state) {
    const std::string& text = SampleText();
    const auto start = Clock::now();
    for (auto _ : state) {
        Stock stock = nlohmann::json::parse(text).get<Stock>();
        if (stock.items.size() != 2000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(stock.items.data());
    }
    Report(state, text.size(), start);
}
BENCHMARK(BM_NlohmannRead);
#endif

// memcpy of the sample text, timed once before the benchmarks so each can report against it.
double MeasureMemcpy() {
    const std::string& src = SampleText();
    std::string dst(src.size(), '\0');
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const int reps = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < reps; ++i) {
            std::memcpy(dst.data(), src.data(), src.size());
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        best = std::max(best, static_cast<double>(src.size()) * reps / s);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    gMemcpyBytesPerSecond = MeasureMemcpy();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("sample_bytes", std::to_string(SampleText().size()));
    benchmark::AddCustomContext("memcpy_MB_per_s", std::to_string(gMemcpyBytesPerSecond / 1e6));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
