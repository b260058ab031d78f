// Taking items out of a large inventory by hash: 3,000 of 30,000 video cards (and a tenth of other
// sizes), tested with CanWithdraw and taken with WithdrawItems, next to the floor of one pass that
// moves every entry of the list once.
//
//   vs_one_pass  the call's time over the floor's, both timed in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/ItemHashesStack.h"
#include "player/Inventory.h"

namespace {

using namespace pcw;
using Clock = std::chrono::steady_clock;

Inventory Cards(int count) {
    Inventory inv;
    inv.vc.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        VideoCard card;
        card.manufacturer = "AVIDIA";
        card.model = "Card " + std::to_string(i % 50);
        card.hwHash = "h" + std::to_string(i);
        inv.vc.push_back(std::move(card));
    }
    return inv;
}

// Every tenth card, from the back of the list forward: each one found late.
ItemHashesStack EveryTenth(int count) {
    ItemHashesStack h;
    for (int i = count - 1; i >= 0; i -= 10)
        h.vc.push_back("h" + std::to_string(i));
    return h;
}

// The floor: every entry of the list moved once.
double OnePass(Inventory& inv) {
    const auto t0 = Clock::now();
    std::vector<VideoCard> moved;
    moved.reserve(inv.vc.size());
    for (VideoCard& v : inv.vc)
        moved.push_back(std::move(v));
    inv.vc = std::move(moved);
    benchmark::DoNotOptimize(inv.vc.data());
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_WithdrawItems(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ItemHashesStack hashes = EveryTenth(count);
    double callSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Inventory inv = Cards(count);
        floorSeconds += OnePass(inv);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ItemStack taken = inv.WithdrawItems(hashes);
        callSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (taken.vc.size() != hashes.vc.size()) state.SkipWithError("took the wrong count");
        benchmark::DoNotOptimize(taken.vc.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hashes.vc.size()));
    if (floorSeconds > 0) state.counters["vs_one_pass"] = callSeconds / floorSeconds;
}
BENCHMARK(BM_WithdrawItems)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_CanWithdraw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ItemHashesStack hashes = EveryTenth(count);
    Inventory inv = Cards(count);
    double callSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!inv.CanWithdraw(hashes)) state.SkipWithError("should be withdrawable");
        callSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        floorSeconds += OnePass(inv);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hashes.vc.size()));
    if (floorSeconds > 0) state.counters["vs_one_pass"] = callSeconds / floorSeconds;
}
BENCHMARK(BM_CanWithdraw)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
