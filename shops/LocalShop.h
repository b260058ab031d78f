#pragma once
// A maker's shop on the world map: a small random stock of the maker's hardware, each offer sold
// once, renewed on a fixed period of real time. The stock lives only in memory for the run.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HWValueTypes.h"
#include "core/ItemDraw.h"
#include "core/ItemKinds.h"
#include "core/ItemStack.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace pcw {

// The ten hardware kinds in the order of the shop's offer lists.
using ShopKinds =
    KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler, ThermalGrease>;

struct LocalShopConfig {
    std::string manufacturer;
    int32_t timeRestoringDelay = 600; // seconds
    int32_t limitItemsCount = 6;      // a stock holds 0 to limitItemsCount - 1 offers
};

class LocalShop {
public:
    using TimePoint = engine::DeviceClock::TimePoint;
    using Seconds = std::chrono::duration<double>;

    // Stores the three values and restocks at once.
    LocalShop(std::string manufacturer, std::chrono::seconds timeRestoringDelay, int limitItemsCount);
    // The same, stocked from the maker's items already gathered (ItemsByMaker, for many shops at once).
    LocalShop(std::string manufacturer, std::chrono::seconds timeRestoringDelay, int limitItemsCount,
              const ItemRefs& makersItems);

    std::string manufacturer;
    TimePoint lastRestoringTime{};
    std::chrono::seconds timeRestoringDelay;
    std::vector<HWProduct<PCCase>> pcCaseProducts;
    std::vector<HWProduct<MotherBoard>> mbProducts;
    std::vector<HWProduct<CPU>> cpuProducts;
    std::vector<HWProduct<RAM>> ramProducts;
    std::vector<HWProduct<VideoCard>> vcProducts;
    std::vector<HWProduct<HDD>> hddProducts;
    std::vector<HWProduct<SSD>> ssdProducts;
    std::vector<HWProduct<PowerSupply>> psProducts;
    std::vector<HWProduct<Cooler>> coolProducts;
    std::vector<HWProduct<ThermalGrease>> tgProducts;
    int limitItemsCount;
    std::function<void()> restoreAction;

    // A new stock, then the restore action.
    void Restore();
    void Restore(const ItemRefs& makersItems);
    // The period minus the time since lastRestoringTime on the device clock, kept within [0, the
    // period] (a clock set back never shows more than a whole period).
    Seconds RemainingTimeToRestore() const;
    void OnShopRestore(std::function<void()> action) { restoreAction = std::move(action); }
    void ClearAction() { restoreAction = nullptr; }

    template <class T> std::vector<HWProduct<T>>& ProductsOf();
    template <class T> const std::vector<HWProduct<T>>& ProductsOf() const {
        return const_cast<LocalShop*>(this)->ProductsOf<T>();
    }
    // Offers over the ten lists.
    std::size_t OffersCount() const;

    // The timer: sets lastRestoringTime, waits the whole seconds of the period in real time,
    // restocks, and again, for as long as the shop lives.
    static engine::Routine RestoringProcess(std::weak_ptr<LocalShop> shop);
};

template <class T> std::vector<HWProduct<T>>& LocalShop::ProductsOf() {
    if constexpr (std::is_same_v<T, PCCase>)
        return pcCaseProducts;
    else if constexpr (std::is_same_v<T, MotherBoard>)
        return mbProducts;
    else if constexpr (std::is_same_v<T, CPU>)
        return cpuProducts;
    else if constexpr (std::is_same_v<T, RAM>)
        return ramProducts;
    else if constexpr (std::is_same_v<T, VideoCard>)
        return vcProducts;
    else if constexpr (std::is_same_v<T, HDD>)
        return hddProducts;
    else if constexpr (std::is_same_v<T, SSD>)
        return ssdProducts;
    else if constexpr (std::is_same_v<T, PowerSupply>)
        return psProducts;
    else if constexpr (std::is_same_v<T, Cooler>)
        return coolProducts;
    else {
        static_assert(std::is_same_v<T, ThermalGrease>);
        return tgProducts;
    }
}

// The remaining time as the shop's clock shows it: "mm:ss", and "h:mm:ss" from an hour on.
std::string ShopClockText(LocalShop::Seconds remaining);

} // namespace pcw
