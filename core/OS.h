#pragma once
// An operating system. A record with no name is "no system installed", the state a PC's software holds
// before installation and after removal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct OS {
    std::string hwHash;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    std::string osName;
    std::string version;
    OSArchitecture arc = OSArchitecture::X86;
    LicenseDuration licDuration = LicenseDuration::M1;

    OS() = default;
    OS(float factoryPrice, Rarity rarity, std::string osName, std::string version, OSArchitecture arc,
       LicenseDuration licDuration);

    PCW_FIELDS(OS, hwHash, iconIndex, rarity, rating, factoryPrice, osName, version, arc, licDuration)

    // The free system any simulated PC can download. Constant: take a copy to give it an id.
    static const OS LINUX;

    // Name, a blank and version.
    std::string shortName() const { return osName + " " + version; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::SoftwareSellPrice(factoryPrice); }
    OS Copy() const { return *this; }
    static std::optional<OS> Find(std::string_view osName, std::string_view version);
    // The catalogue's record of this system with this record's id; this record itself when the
    // catalogue has no such system.
    OS Restore() const { return RestoreFromCatalogue(*this, Find(osName, version)); }
    OS& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }

    bool IsNull() const { return osName.empty(); }
    bool IsOSInstalled() const { return !osName.empty(); }
};

inline const OS OS::LINUX{0.0f,     Rarity::Ancient,     "LINUX",
                          "UBUNTU", OSArchitecture::X64, LicenseDuration::INFINITY_};

struct OSPattern {
    std::string model;
    OS obj;

    PCW_FIELDS(OSPattern, model, obj)
};

} // namespace pcw
