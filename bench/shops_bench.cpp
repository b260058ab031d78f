// The online shop over the game's catalogue: filling its largest category (a row and an offer per
// item, and the frame that clears the rows before), and one purchase of 99 pieces with its save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameRegistry.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/VideoCard.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/MainRoomScene.h"
#include "room/RoomMenus.h"
#include "shops/OnlineShopController.h"

namespace {

using namespace pcw;

// A headless engine with the main room loaded and the shop panel opened on top of it. The shop
// pointer stays null when the panel does not open or carries no OnlineShopController, so a
// benchmark must check it before use.
struct ShopRun {
    std::unique_ptr<engine::Engine> engine;
    OnlineShopController* shop = nullptr;

    ShopRun() {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->SetDevice(std::make_unique<engine::Device>());
        engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        RegisterGame(*engine);
        RegisterMainRoomScene(*engine);
        LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
        User u("Bench", 1);
        u.tutorialPassed = true;
        u.accountInfo->privacyPolicyAccepted = true;
        engine->store().SetInt(MainController::UpdateBonusKey(), 1);
        DataBaseController::SetLocalUser(std::move(u));
        engine->LoadSceneNow(MainController::kBuildIndex);
        // The room's first 60 frames run here, so that its start-up does not fall into the
        // measured loops.
        for (int i = 0; i < 60; ++i)
            engine->Step();
        if (engine::GameObject* panel = OpenRoomPanel(OnlineShopController::kTemplate))
            shop = panel->GetComponent<OnlineShopController>();
        engine->Step();
    }
};

void BM_FillVideoCards(benchmark::State& state) {
    ShopRun run;
    if (!run.shop) {
        state.SkipWithError("no shop");
        return;
    }
    for (auto _ : state) {
        // Step is timed together with the fill, because the rows that a new fill replaces are
        // cleared in that frame.
        run.shop->SelectCategory("VIDEOCARD");
        run.engine->Step();
    }
    // The size of the video card catalogue, not a count taken from the panel.
    state.counters["rows"] = static_cast<double>(HardWareDB::videoCards().size());
}
BENCHMARK(BM_FillVideoCards)->Unit(benchmark::kMillisecond);

void BM_Buy99VideoCards(benchmark::State& state) {
    ShopRun run;
    if (!run.shop || HardWareDB::videoCards().empty()) {
        state.SkipWithError("no shop");
        return;
    }
    const VideoCard& entry = HardWareDB::videoCards().front();
    // Made once from a copy of the catalogue entry, so each iteration buys the same offer.
    const HWProduct<VideoCard> offer(entry.factoryPrice, entry.Copy().Restore());
    // Taken once, so the loop relies on the local user staying the same object across purchases
    // and frames.
    User& user = *DataBaseController::localUser();
    for (auto _ : state) {
        // The reset is untimed. Without it the cards would pile up, 990 after ten purchases, and
        // each save would write more than the one before.
        state.PauseTiming();
        user.inventory->vc.clear();
        user.currency->USD(1e9);
        run.engine->Step(); // the runner takes one purchase a frame
        state.ResumeTiming();
        // done() is asked with no Step in between, so a purchase that needed a later frame would
        // also count as refused.
        if (!run.shop->Buy(offer, 99).done()) {
            state.SkipWithError("the purchase was refused");
            break;
        }
    }
}
BENCHMARK(BM_Buy99VideoCards)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
