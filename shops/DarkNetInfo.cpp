/*
 * Keeps the market's record: reads it from the key-value store, fills it with random offers and
 * writes it back as JSON. Begin puts the stored record, or a new one, into the session's live
 * record, then starts a routine that tops the offers up to the limit. The rest works on that one
 * live record through localDarkNetInfo. Changes last only once Save runs: AddItem does so itself,
 * DrawOffer and ClearDelivery do not.
 */
#include "shops/DarkNetInfo.h"

#include <string>
#include <vector>

#include "core/GameDateTime.h"
#include "core/GameSession.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/JSON.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace pcw {
namespace {

constexpr std::string_view kTag = "[DARK NET] ";

// The nine kinds the dark net sells (hard disks never: their draw yields an SSD).
using DarkNetKinds =
    KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, SSD, PowerSupply, Cooler, ThermalGrease>;

struct DarkNetRun {
    DarkNetInfo live;
};

// A date member written by an older save as a device culture's text: read it as that, now local.
void ReadOlderDates(std::string_view text, DarkNetInfo& info) {
    engine::JsonDocument doc;
    if (!doc.Parse(text) || doc.Root().Kind() != engine::JsonKind::Object) return;
    for (auto [key, value] : doc.Root().Members()) {
        DateTime* target = key == "DestinationStartTime" ? &info.DestinationStartTime
                           : key == "DestinationTime"    ? &info.DestinationTime
                                                         : nullptr;
        if (!target || value.Kind() != engine::JsonKind::String) continue;
        GameDateTime stored;
        stored.value = std::string(value.GetString());
        // ISO text stays as JSON::From read it. Only other text is retried, and if that fails too
        // the member keeps its value.
        if (DateTime::ParseIso8601(stored.value)) continue;
        if (auto older = stored.TryToDateTime()) *target = LocalTimeOf(*older);
    }
}

} // namespace

DateTime DarkNetNow() {
    return LocalTimeOf(GameDateTime::DeviceNow());
}

// The second date copies the first so both hold the same moment, which needs DestinationStartTime
// declared before DestinationTime.
DarkNetInfo::DarkNetInfo() : DestinationStartTime(DarkNetNow()), DestinationTime(DestinationStartTime) {}

void DarkNetInfo::Save() const {
    engine::Engine::Current().store().SetString(std::string(kKey), JSON::To(*this));
}

DarkNetInfo DarkNetInfo::Load() {
    engine::KeyValueStore& store = engine::Engine::Current().store();
    const std::string key(kKey);
    if (store.HasKey(key)) {
        const std::string text = store.GetString(key);
        if (std::optional<DarkNetInfo> stored = JSON::From<DarkNetInfo>(text)) {
            ReadOlderDates(text, *stored);
            return std::move(*stored);
        }
        // Kept as it was, so nothing of it is lost by the new start that replaces it.
        store.SetString(std::string(kUnreadableKey), text);
        engine::Log::Write(std::string(kTag) + "The stored market does not read (\"" +
                           engine::Excerpt(text, 40) + "\"); kept under \"" + std::string(kUnreadableKey) +
                           "\", starting anew");
    }
    DarkNetInfo fresh;
    fresh.AddItem();
    return fresh;
}

bool DarkNetInfo::IsOffered(Rarity rarity) {
    return rarity == Rarity::UnReal || rarity == Rarity::Exclusive || rarity == Rarity::Santa ||
           rarity == Rarity::Innovation;
}

// Adds one random offer of the category to the given stack, without saving. Returns false, with
// the stack unchanged, when no catalogue entry of that kind has an offered rarity.
bool DarkNetInfo::DrawOffer(ItemStack& offers, const HWCategory& category) {
    // Hard disks are never offered: their category yields an SSD.
    const HWCategory& sold = category == HWCategory::HDD ? HWCategory::SSD : category;
    bool added = false;
    ForEachKind<DarkNetKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        // The visit cannot be broken off from inside the lambda, so kinds after the match return
        // here.
        if (added || *ItemKind<T>::category != sold) return;
        std::vector<const T*> candidates;
        for (const T& entry : ItemKind<T>::Catalogue())
            if (IsOffered(entry.rarity)) candidates.push_back(&entry);
        if (candidates.empty()) {
            engine::Log::Write(std::string(kTag) + "No " + sold.name +
                               " of a dark-net rarity; the pass is skipped");
            return;
        }
        std::vector<T>& list = ItemKind<T>::ListIn(offers);
        const T& picked = *candidates[Random::Shared().Index(candidates.size())];
        // The callback reports whether a hash is already taken, looking only at offers of the same
        // kind.
        list.push_back(MakeOwnedItem(picked, [&list](const std::string& hash) {
            for (const T& offer : list)
                if (offer.hwHash == hash) return true;
            return false;
        }));
        added = true;
    });
    return added;
}

bool DarkNetInfo::AddItem() {
    if (!DrawOffer(availableItems, HWCategory::GetRandomCategory())) return false;
    Save();
    return true;
}

std::size_t DarkNetInfo::OffersCount() const {
    return OwnedItemsCount(availableItems);
}

// Leaves both dates as they are; the caller has to Save.
void DarkNetInfo::ClearDelivery() {
    ItemIsPending = false;
    pendingItem = ItemStack();
}

DarkNetInfo& DarkNetHandler::localDarkNetInfo() {
    return GameSession::Current().Part<DarkNetRun>().live;
}

// Works once per handler: a second run would reload over unsaved changes and start a second refill
// routine.
void DarkNetHandler::Begin() {
    if (begun_) return;
    begun_ = true;
    DarkNetInfo& live = localDarkNetInfo();
    live = DarkNetInfo::Load();
    // Stores converted dates in the current form, and a new record even when its first draw added
    // nothing.
    live.Save();
    StartRoutine(DarkNetProcessor());
}

engine::Routine DarkNetHandler::DarkNetProcessor() {
    for (;;) {
        DarkNetInfo& live = localDarkNetInfo();
        // At most one offer per pass, the first without waiting: a new record with one offer can
        // get its second right away. A failed draw simply waits for the next pass.
        if (live.OffersCount() < DarkNetInfo::kOffersLimit) live.AddItem();
        co_await engine::WaitSeconds(kRefillSeconds);
    }
}

} // namespace pcw
