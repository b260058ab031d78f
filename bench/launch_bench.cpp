// What the game's own launch costs before the room stands: the sound the room asks for, reading
// the catalogue document (the shipped one and one ten times its size, made here the way the
// generator's --size option makes it) and the language file, each next to a plain simdjson parse of
// the same text, the floor of any reader that builds the DOM; and the data folder's databases a
// returning player's launch opens and closes.
//
//   vs_simdjson  the load's time over the plain parse's, both timed in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <simdjson.h>
#include <string>
#include <unistd.h>

#include "core/CatalogueCache.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/ItemKinds.h"
#include "core/JSON.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/CloudDatabase.h"
#include "shell/LanguagePreset.h"

namespace {

using namespace pcw;
using Clock = std::chrono::steady_clock;

// ---- sound --------------------------------------------------------------------------------------------

// All four standard clips, as the engine made them at every start.
void BM_SynthesiseStandardClips(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = engine::SynthesiseStandardClips();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_SynthesiseStandardClips)->Unit(benchmark::kMicrosecond);

// The music's samples, made when a backend that sounds them first plays it (in the window only).
void BM_MakeTheMusicsSamples(benchmark::State& state) {
    for (auto _ : state) {
        auto clip = engine::SynthesiseStandardClip("music");
        benchmark::DoNotOptimize(clip->Samples().data());
    }
}
BENCHMARK(BM_MakeTheMusicsSamples)->Unit(benchmark::kMicrosecond);

// The engine's sound up to the room's music clip: what a launch to the room pays for audio.
void BM_AudioUntilTheRoomsMusic(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::AudioSystem audio;
        benchmark::DoNotOptimize(audio.Clip("music"));
    }
}
BENCHMARK(BM_AudioUntilTheRoomsMusic)->Unit(benchmark::kMicrosecond);

// ---- the catalogue ---------------------------------------------------------------------------------------

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every list followed by times-1 numbered copies of itself, as scripts/gen-catalogue.py --size does.
template <class P> void Scale(std::vector<P>& list, int times) {
    const std::size_t n = list.size();
    list.reserve(n * static_cast<std::size_t>(times));
    for (int k = 2; k <= times; ++k)
        for (std::size_t i = 0; i < n; ++i) {
            P copy = list[i];
            if constexpr (requires { copy.obj.model; })
                copy.obj.model += " #" + std::to_string(k);
            else
                copy.obj.version += " #" + std::to_string(k);
            list.push_back(std::move(copy));
        }
}

const std::string& CatalogueText(int times) {
    static std::string texts[11];
    std::string& text = texts[times];
    if (text.empty()) {
        text = ReadAll(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
        if (times > 1) {
            engine::Log::SetEcho(false);
            HWPattern p = JSON::From<HWPattern>(text).value_or(HWPattern());
            Scale(p.pcCaseList, times), Scale(p.motherBoardList, times), Scale(p.cpuList, times);
            Scale(p.videoCardList, times), Scale(p.ramList, times), Scale(p.hddList, times);
            Scale(p.ssdList, times), Scale(p.powerSupplyList, times), Scale(p.coolerList, times);
            Scale(p.thermalGreaseList, times), Scale(p.osList, times), Scale(p.osPList, times);
            text = JSON::To(p);
        }
    }
    return text;
}

std::size_t CatalogueEntries() {
    std::size_t n = 0;
    ForEachKind<CatalogueKinds>(
        [&](auto kind) { n += ItemKind<KindType<decltype(kind)>>::Catalogue().size(); });
    return n;
}

// Reading the document and filling the twelve lists, as the program does once at start.
void BM_LoadCatalogue(benchmark::State& state) {
    engine::Engine run; // the catalogue is the running engine's
    engine::Log::SetEcho(false);
    const std::string& text = CatalogueText(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    double loadSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!LoadHWDBFromJson(text)) state.SkipWithError("the catalogue did not load");
        const auto t1 = Clock::now();
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(doc);
        const auto t2 = Clock::now();
        const double load = std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += load;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(load);
    }
    const std::size_t entries = CatalogueEntries();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["text_bytes"] = static_cast<double>(text.size());
    if (floorSeconds > 0) state.counters["vs_simdjson"] = loadSeconds / floorSeconds;
    LoadHWDB(HWPattern());
}
BENCHMARK(BM_LoadCatalogue)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same lists filled from the launch cache's bytes (as a launch after the first reads them), timed
// against the document's read in the same iteration.
void BM_LoadCatalogueFromCache(benchmark::State& state) {
    engine::Engine run;
    engine::Log::SetEcho(false);
    const std::string& text = CatalogueText(static_cast<int>(state.range(0)));
    const CatalogueSource source{"catalogue.json", text.size(), 1, 2};
    const std::string bytes = EncodeCatalogueCache(source, *ReadHWPattern(text));
    double cacheSeconds = 0, documentSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::optional<HWPattern> pattern = DecodeCatalogueCache(bytes, source);
        if (!pattern) state.SkipWithError("the cache did not read");
        LoadHWDB(std::move(*pattern));
        const auto t1 = Clock::now();
        if (!LoadHWDBFromJson(text)) state.SkipWithError("the catalogue did not load");
        const auto t2 = Clock::now();
        const double cache = std::chrono::duration<double>(t1 - t0).count();
        cacheSeconds += cache;
        documentSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(cache);
    }
    state.counters["cache_bytes"] = static_cast<double>(bytes.size());
    state.counters["text_bytes"] = static_cast<double>(text.size());
    if (documentSeconds > 0) state.counters["vs_document"] = cacheSeconds / documentSeconds;
    LoadHWDB(HWPattern());
}
BENCHMARK(BM_LoadCatalogueFromCache)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the language file ---------------------------------------------------------------------------------

// The player's language file read into its dictionary, as the loading scene does once.
void BM_ReadLanguageFile(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string text = ReadAll(std::filesystem::path(PCW_SOURCE_ASSETS) / "lang" / "English.json");
    simdjson::dom::parser parser;
    double readSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto preset = LanguagePreset::Parse(text, "English");
        if (!preset) state.SkipWithError("the language file did not read");
        benchmark::DoNotOptimize(preset);
        const auto t1 = Clock::now();
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(doc);
        const auto t2 = Clock::now();
        const double read = std::chrono::duration<double>(t1 - t0).count();
        readSeconds += read;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    if (floorSeconds > 0) state.counters["vs_simdjson"] = readSeconds / floorSeconds;
}
BENCHMARK(BM_ReadLanguageFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the data folder's databases
// ---------------------------------------------------------------------------

// A returning player's data folder: the store holding a record, and the embedded cloud's file.
struct DataFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pcw-launch-bench-" + std::to_string(::getpid()));
    DataFolder() {
        std::filesystem::create_directories(dir);
        auto store = engine::OpenSqliteStore(dir / "store.db");
        store->SetString("User", std::string(4000, 'u'));
        store->SetString("UserHash", "bench");
        store->SetInt("ActiveLanguage", 0);
        std::string why;
        auto tree = platform::CloudTree::OpenFile(dir / "cloud.db");
        tree->Set({"Kestrix", "Users", "bench"},
                  platform::ParseCloudJson(R"({"level":3})", why).value_or(nullptr));
        tree->Flush();
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The store opened, read and closed with the embedded cloud's tree beside it: /0 the tree's file
// opened with the store (the launch before), /1 opened at the tree's first use, which a returning
// player's way to the room never makes. CPU time is the process's: the writer threads' included.
void BM_OpenTheDataFolder(benchmark::State& state) {
    engine::Log::SetEcho(false);
    DataFolder folder;
    const bool onFirstUse = state.range(0) == 1;
    for (auto _ : state) {
        auto store = engine::OpenSqliteStore(folder.dir / "store.db");
        benchmark::DoNotOptimize(store->GetString("User"));
        auto tree = onFirstUse ? platform::CloudTree::OpenFileOnFirstUse(folder.dir / "cloud.db")
                               : platform::CloudTree::OpenFile(folder.dir / "cloud.db");
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_OpenTheDataFolder)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
