#include "core/OS.h"

#include <utility>

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

OS::OS(float factoryPrice, Rarity rarity, std::string osName, std::string version, OSArchitecture arc,
       LicenseDuration licDuration)
    : rarity(rarity), factoryPrice(factoryPrice), osName(std::move(osName)), version(std::move(version)),
      arc(arc), licDuration(licDuration) {}

std::string OS::shortName() const {
    return osName + " " + version;
}

std::string OS::iconSprite() const {
    return IconPath("OS", iconIndex, osName);
}

engine::Color OS::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float OS::GetPrice() const {
    return SoftwareSellPrice(factoryPrice);
}

std::optional<OS> OS::Find(std::string_view osName, std::string_view version) {
    return FindFirst(
        HardWareDB::OSs, [&](const OS& r) { return r.osName == osName && r.version == version; }, osName,
        version);
}

OS OS::Restore() const {
    auto found = Find(osName, version);
    if (!found) return *this;
    found->hwHash = hwHash;
    return std::move(*found);
}

OS& OS::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

} // namespace pcw
