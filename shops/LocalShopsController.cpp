/*
 * Builds the run's table of maker shops and keeps it in the game session, outside the controller
 * object. Ensure makes a tagged object with the controller, Awake lets it stay only when no other
 * live one is there, and InitializeShops then fills the table and starts a restocking routine per
 * shop. Look-ups by maker name read that same table, so they find nothing before Awake has run.
 */
#include "shops/LocalShopsController.h"

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "room/WorldMapScene.h"

namespace pcw {

namespace {
struct LocalShopsRun {
    std::map<std::string, std::shared_ptr<LocalShop>> shops;
};
} // namespace

std::map<std::string, std::shared_ptr<LocalShop>>& LocalShopsController::localShops() {
    return GameSession::Current().Part<LocalShopsRun>().shops;
}

// The table keeps ownership. InitializeShops clears it, so a pointer held across a rebuild may
// dangle.
LocalShop* LocalShopsController::GetShopByManufacturer(const std::string& manufacturer) {
    auto& shops = localShops();
    if (auto it = shops.find(manufacturer); it != shops.end() && it->second) return it->second.get();
    engine::Log::Write("[Local Shops Controller] Shop <" + manufacturer + "> NOT FOUND!");
    return nullptr;
}

std::vector<LocalShopConfig> LocalShopsController::DefaultShopConfigs() {
    // Larger makers restock less often but hold more; the bound stays within the ten shelf boxes.
    std::vector<LocalShopConfig> out;
    const int limits[] = {9, 7, 8, 11, 10, 7, 11, 8, 11, 6, 6, 7, 8, 7, 6, 6, 6};
    const int periods[] = {900, 600, 720, 900, 900, 600, 900, 720, 900,
                           480, 480, 600, 720, 600, 480, 480, 480};
    const auto& makers = WorldMapMakers();
    // The modulo keeps both look-ups in range if the makers outnumber the 17 entries: maker 17
    // would wrap to entry 0, with 900 seconds and a limit of 9.
    for (std::size_t i = 0; i < makers.size(); ++i)
        out.push_back({makers[i], periods[i % std::size(periods)], limits[i % std::size(limits)]});
    return out;
}

void LocalShopsController::Ensure() {
    engine::Engine& engine = engine::Engine::Current();
    for (engine::GameObject* o : engine.FindAllWithTag(kTag))
        if (o->IsAlive() && !o->pendingDestroy()) return;
    engine::GameObject* o = engine::GameObject::Create(kObjectName);
    // The tag goes on before the component, so that Awake's count by tag includes this object.
    o->tag = kTag;
    o->AddComponent<LocalShopsController>();
}

void LocalShopsController::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    int live = 0;
    for (engine::GameObject* o : engine.FindAllWithTag(kTag))
        if (o->IsAlive() && !o->pendingDestroy()) ++live;
    // The count includes this object, so 2 means that another controller already lives; returning
    // here leaves its table untouched.
    if (live >= 2) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    engine.KeepAcrossScenes(gameObject());
    InitializeShops();
}

void LocalShopsController::InitializeShops() {
    auto& shops = localShops();
    shops.clear();
    // One pass over the catalogue for every shop's stock, not one per shop.
    const auto byMaker = ItemsByMaker();
    const ItemRefs none;
    for (const LocalShopConfig& c : shopConfigs) {
        if (shops.count(c.manufacturer)) continue; // one shop per maker name
        const auto found = byMaker.find(c.manufacturer);
        // A maker without catalogue items still gets a shop, with an empty stock list.
        auto shop =
            std::make_shared<LocalShop>(c.manufacturer, std::chrono::seconds(c.timeRestoringDelay),
                                        c.limitItemsCount, found == byMaker.end() ? none : found->second);
        shops[c.manufacturer] = shop;
        StartRoutine(LocalShop::RestoringProcess(shop));
    }
}

} // namespace pcw
