// Log lines into the log file: lines of many causes (each written and escaped; the file is flushed a
// few times a second, not per line) and a flood of one cause (held back after the first few).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"

namespace {

struct LogFile {
    LogFile() : path(std::filesystem::temp_directory_path() / "pcw-log-bench.log") {
        engine::Log::SetEcho(false);
        engine::Log::SetFile(path);
    }
    ~LogFile() {
        engine::Log::SetFile({});
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::filesystem::path path;
};

// A different cause each line: letters, not digits, tell them apart.
std::string Word(size_t i) {
    std::string w;
    do {
        w += static_cast<char>('a' + i % 26);
        i /= 26;
    } while (i);
    return w;
}

void BM_LogLinesOfManyCauses(benchmark::State& state) {
    LogFile file;
    size_t i = 0;
    for (auto _ : state)
        engine::Log::Write("[BENCH] cause " + Word(i++) + " with some text after it, as log lines have");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLinesOfManyCauses);

void BM_LogFloodOfOneCause(benchmark::State& state) {
    LogFile file;
    size_t i = 0;
    for (auto _ : state)
        engine::Log::Write("[JSON DESERIALIZING ERROR] member 'inventory.pc[" + std::to_string(i++) +
                           "]': expected an object, found an integer; JSON: 0");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogFloodOfOneCause);

void BM_LogEscapedBytes(benchmark::State& state) {
    const std::string raw = "answer \x01\x02\xff\xfe caf\xc3\xa9 \n tail";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Escaped(raw));
}
BENCHMARK(BM_LogEscapedBytes);

} // namespace

BENCHMARK_MAIN();
