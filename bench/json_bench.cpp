// The general JSON form on a stock of 2,000 items of fifteen fields, next to nlohmann/json doing the
// same record on the same text, and next to the floors: memcpy of the text, and (for readers) a plain
// simdjson DOM parse of it, which any reader built on that parser pays first.
//
//   items_per_second  items written or read (2,000 an iteration), the measure to compare;
//   bytes_per_second  on our sample text for every benchmark, whatever text a writer makes;
//   x_memcpy          the benchmark's time over memcpy's of the sample text;
//   x_simdjson        a reader's time over the plain parse's;
//   text_bytes        the text the benchmark wrote (or read).
// Each iteration times its own operation and then the floors, so the ratios hold when the machine's
// speed drifts during the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <simdjson.h>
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

constexpr int64_t kItems = 2000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The floors, timed right after each iteration of the benchmark that reports against them, so a
// ratio compares times taken at the same moment of the run.
struct Floors {
    std::string copy = std::string(SampleText().size(), '\0');
    simdjson::dom::parser parser;
    double memcpySeconds = 0;
    double parseSeconds = 0;

    void Memcpy() {
        const std::string& src = SampleText();
        const auto t0 = Clock::now();
        std::memcpy(copy.data(), src.data(), src.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        memcpySeconds += Seconds(t0, Clock::now());
    }
    void Parse() {
        const auto t0 = Clock::now();
        simdjson::dom::element doc;
        auto err = parser.parse(SampleText()).get(doc);
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(doc);
        parseSeconds += Seconds(t0, Clock::now());
    }
};

// Every benchmark handles the same 2,000 items, so bytes are counted on the one sample text (a
// writer's own, longer text would flatter it), and the ratios are times over the floors' times.
void Report(benchmark::State& state, double seconds, const Floors& floors, std::size_t ownBytes) {
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SampleText().size()));
    state.counters["text_bytes"] = static_cast<double>(ownBytes);
    if (floors.memcpySeconds > 0) state.counters["x_memcpy"] = seconds / floors.memcpySeconds;
    if (floors.parseSeconds > 0) state.counters["x_simdjson"] = seconds / floors.parseSeconds;
}

// Runs op once per iteration, timed by hand, then the floors; the reported time is op's alone.
template <class Op> void Measure(benchmark::State& state, bool reader, Op op) {
    Floors floors;
    double seconds = 0;
    std::size_t bytes = SampleText().size();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bytes = op();
        const double s = Seconds(t0, Clock::now());
        seconds += s;
        state.SetIterationTime(s);
        floors.Memcpy();
        if (reader) floors.Parse();
    }
    Report(state, seconds, floors, bytes);
}

void BM_Memcpy(benchmark::State& state) {
    std::string dst(SampleText().size(), '\0');
    Measure(state, false, [&] {
        std::memcpy(dst.data(), SampleText().data(), SampleText().size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        return dst.size();
    });
}
BENCHMARK(BM_Memcpy)->UseManualTime();

// The reader's floor: simdjson's DOM parse of the text with a reused parser, no record built.
void BM_SimdjsonParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    Measure(state, true, [&] {
        simdjson::dom::element doc;
        if (parser.parse(SampleText()).get(doc)) state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(doc);
        return SampleText().size();
    });
}
BENCHMARK(BM_SimdjsonParse)->UseManualTime();

void BM_OursWrite(benchmark::State& state) {
    const Stock& stock = SampleStock();
    Measure(state, false, [&] {
        std::string text = pcw::JSON::To(stock);
        benchmark::DoNotOptimize(text.data());
        return text.size();
    });
}
BENCHMARK(BM_OursWrite)->UseManualTime();

void BM_OursRead(benchmark::State& state) {
    Measure(state, true, [&] {
        auto stock = pcw::JSON::From<Stock>(SampleText());
        if (!stock || stock->items.size() != kItems) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(stock->items.data());
        return SampleText().size();
    });
}
BENCHMARK(BM_OursRead)->UseManualTime();

#ifdef PCW_HAVE_NLOHMANN
void BM_NlohmannWrite(benchmark::State& state) {
    const Stock& stock = SampleStock();
    Measure(state, false, [&] {
        std::string text = nlohmann::json(stock).dump();
        benchmark::DoNotOptimize(text.data());
        return text.size();
    });
}
BENCHMARK(BM_NlohmannWrite)->UseManualTime();

// The same text as ours reads.
void BM_NlohmannRead(benchmark::State& state) {
    Measure(state, true, [&] {
        Stock stock = nlohmann::json::parse(SampleText()).get<Stock>();
        if (stock.items.size() != kItems) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(stock.items.data());
        return SampleText().size();
    });
}
BENCHMARK(BM_NlohmannRead)->UseManualTime();
#endif

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("sample_bytes", std::to_string(SampleText().size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
