#pragma once
// A PC offered in the player's own shop at an asking price, and how readily the shop's buyers take
// it; the shop's level comes from the player's own shop through OwnShopContext.
#include <array>
#include <cstdint>

#include "core/EnumMeta.h"
#include "core/Fields.h"
#include "core/PC.h"

namespace pcw {

enum class OwnShopProductAffordability : int32_t { Low, Medium, High };

template <> struct EnumTraits<OwnShopProductAffordability> {
    using E = OwnShopProductAffordability;
    static constexpr std::array<EnumMember<E>, 3> members{
        {{E::Low, "Low"}, {E::Medium, "Medium"}, {E::High, "High"}}};
};

// What the listing reads of the player: the level of the own shop. The player record installs its
// own; until then a shop of level 1 (a new shop) stands in.
class OwnShopContext {
public:
    virtual ~OwnShopContext() = default;
    virtual int32_t GetShopLevel() const = 0;

    // The installed context of the run, else the stand-in.
    static const OwnShopContext& Current();
    // Installs a context for the run that outlives its use; null goes back to the stand-in.
    static void SetCurrent(const OwnShopContext* context);
};

class BasicOwnShopContext final : public OwnShopContext {
public:
    explicit BasicOwnShopContext(int32_t level = 1) : shopLevel(level) {}
    int32_t GetShopLevel() const override { return shopLevel; }
    int32_t shopLevel;
};

struct PCLot {
    PC obj;
    float price = 0.0f; // dollars

    // (instant price / asking price)^5, raised with the shop's level.
    float GetLotAffordability() const;
    // The same for a PC of that instant price; an asking price of 0 or less (or not a number) is as
    // attractive as it gets.
    static float LotAffordability(float instantPrice, float askingPrice, int32_t shopLevel);
    // Above 0.5 High, above 0.1 Medium, else Low.
    static OwnShopProductAffordability AffordabilityClass(float affordability);

    PCW_FIELDS(PCLot, obj, price)
};

} // namespace pcw
