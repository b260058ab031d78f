/*
 * Keeps one maker's stock. Restore empties the offer lists, draws a random number of catalogue
 * entries and shelves them as priced copies, then calls the restore action if one is set. The
 * constructor stocks at once; RestoringProcess then repeats Restore on its timer, and a direct
 * call can renew the stock in between. Only the process stamps lastRestoringTime, which
 * RemainingTimeToRestore reads, so a direct Restore does not move the clock.
 */
#include "shops/LocalShop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/HWPattern.h"
#include "core/ItemCommon.h"
#include "core/ItemDraw.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "shell/GameController.h"

namespace pcw {

LocalShop::LocalShop(std::string manufacturer, std::chrono::seconds timeRestoringDelay, int limitItemsCount)
    : LocalShop(manufacturer, timeRestoringDelay, limitItemsCount, MakersItems(manufacturer)) {}

LocalShop::LocalShop(std::string manufacturer, std::chrono::seconds timeRestoringDelay, int limitItemsCount,
                     const ItemRefs& makersItems)
    : manufacturer(std::move(manufacturer)), timeRestoringDelay(timeRestoringDelay),
      limitItemsCount(limitItemsCount) {
    // No action can be set yet, so this first stocking calls nobody.
    Restore(makersItems);
}

void LocalShop::Restore() {
    Restore(MakersItems(manufacturer));
}

void LocalShop::Restore(const ItemRefs& makers) {
    ForEachKind<ShopKinds>([&](auto kind) { ProductsOf<KindType<decltype(kind)>>().clear(); });
    // The bound is exclusive: a limit of 1 or less always gives an empty stock.
    const int count =
        makers.ItemsCount() == 0 || limitItemsCount <= 1 ? 0 : Random::Shared().Int(0, limitItemsCount);
    // Drawn as pointers into the catalogue: only the items put on the shelf are copied.
    ItemRefs drawn;
    for (int i = 0; i < count; ++i)
        DrawRandomItem(makers, drawn);
    // Read once per restock and fixed into each price: with a factor of 0.9, a part of 100 is
    // offered at 90.
    const float factor = GameController::GetWorldShopDiscount();
    ForEachKind<ShopKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        for (const T* entry : ItemKind<T>::ListIn(drawn))
            ProductsOf<T>().emplace_back(entry->factoryPrice * factor, MakeOwnedItem(*entry));
    });
    if (restoreAction) {
        auto action = restoreAction; // the action may clear or replace itself
        action();
    }
}

LocalShop::Seconds LocalShop::RemainingTimeToRestore() const {
    const Seconds period = timeRestoringDelay;
    // With a period of 600, 45 seconds passed leave 555 and 700 leave 0; a clock set back by 30
    // gives 630, cut to 600.
    const Seconds passed = engine::Engine::Current().deviceClock().Now() - lastRestoringTime;
    return std::clamp(period - passed, Seconds(0), period);
}

std::size_t LocalShop::OffersCount() const {
    std::size_t n = 0;
    ForEachKind<ShopKinds>([&](auto kind) { n += ProductsOf<KindType<decltype(kind)>>().size(); });
    return n;
}

engine::Routine LocalShop::RestoringProcess(std::weak_ptr<LocalShop> weak) {
    for (;;) {
        double wait = 0;
        {
            // The strong pointer lives only in this block; held across the wait, it would keep a
            // dropped shop alive for the whole period.
            std::shared_ptr<LocalShop> shop = weak.lock();
            if (!shop) co_return;
            shop->lastRestoringTime = engine::Engine::Current().deviceClock().Now();
            // Whole seconds; at least one, so a bad period never spins within a frame.
            wait = static_cast<double>(std::max<int64_t>(1, shop->timeRestoringDelay.count()));
        }
        co_await engine::WaitRealSeconds(wait);
        std::shared_ptr<LocalShop> shop = weak.lock();
        if (!shop) co_return;
        shop->Restore();
    }
}

std::string ShopClockText(LocalShop::Seconds remaining) {
    // Fractions are cut, so 59.9 shows 00:59; 3725 gives 1:02:05.
    const long long total = std::max<long long>(0, static_cast<long long>(std::floor(remaining.count())));
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char text[32];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
    return text;
}

} // namespace pcw
