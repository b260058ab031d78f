#pragma once
// The dark net's lasting state: the offers (rare hardware, each a fresh catalogue copy with a hash of
// its own) and the one delivery under way, stored whole under the local key "DarkNet" after every
// change. The dates are the device's local time with its offset; texts of older saves in a device
// culture's form are read too. The refill service keeps the offers topped up to ten while the market
// panel is open.
#include <cstddef>
#include <string_view>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HWCategory.h"
#include "core/ItemStack.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace pcw {

struct DarkNetInfo {
    static constexpr std::string_view kKey = "DarkNet";
    // Where a stored text that reads as no record at all is kept, untouched, before a new start.
    static constexpr std::string_view kUnreadableKey = "DarkNetUnreadable";
    // The refill tops the offers up to this many.
    static constexpr std::size_t kOffersLimit = 10;

    ItemStack availableItems;
    bool ItemIsPending = false;
    bool DestinationImproved = false;
    bool DestinationFaster = false;
    DateTime DestinationStartTime; // device-clock local time of the purchase
    DateTime DestinationTime;      // when the delivery ends, by arrival or by loss
    bool DestinationCompleted = false;
    ItemStack pendingItem;

    // Both dates now; no offers, no delivery.
    DarkNetInfo();

    void Save() const;
    // The stored record; without one, a new record with one offer (stored).
    static DarkNetInfo Load();
    // Draws one offer, appends it and saves; false (nothing added, nothing saved) when the drawn
    // category has no catalogue entry of a dark-net rarity.
    bool AddItem();
    // Offers over all thirteen lists.
    std::size_t OffersCount() const;
    // Ends the delivery: nothing pending. The dates and the other flags keep their last values.
    void ClearDelivery();

    // The only rarities the dark net offers.
    static bool IsOffered(Rarity rarity);
    // Appends to `offers` one fresh copy of a catalogue entry of the category's kind (an SSD for "HDD")
    // whose rarity the dark net offers, with wear 100 and a hash no offer of its kind holds.
    static bool DrawOffer(ItemStack& offers, const HWCategory& category);

    PCW_FIELDS(DarkNetInfo, availableItems, ItemIsPending, DestinationImproved, DestinationFaster,
               DestinationStartTime, DestinationTime, DestinationCompleted, pendingItem)
    PCW_GENERAL_FORM_ONLY
};

// The device clock's now as local time.
DateTime DarkNetNow();

// The refill service, on the market panel: when it starts, the live record becomes the stored one
// (saved at once) and the refill runs, one pass at once and then every three seconds of game time,
// adding an offer while there are nine or fewer.
class DarkNetHandler : public engine::Behaviour {
public:
    static constexpr double kRefillSeconds = 3;

    // The live record, one per run; every change to it is followed by Save.
    static DarkNetInfo& localDarkNetInfo();

    // Loads the live record and starts the refill, once; the panel calls it before it shows anything.
    void Begin();
    void Start() override { Begin(); }
    engine::Routine DarkNetProcessor();

private:
    bool begun_ = false;
};

} // namespace pcw
