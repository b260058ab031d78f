/*
 * Builds an operating system record, leaving id, icon and rating at their defaults, and looks one
 * up in the catalogue, where name and version must both match exactly.
 */
#include "core/OS.h"

#include <utility>

namespace pcw {

using namespace item_detail;

OS::OS(float factoryPrice, Rarity rarity, std::string osName, std::string version, OSArchitecture arc,
       LicenseDuration licDuration)
    : rarity(rarity), factoryPrice(factoryPrice), osName(std::move(osName)), version(std::move(version)),
      arc(arc), licDuration(licDuration) {}

std::optional<OS> OS::Find(std::string_view osName, std::string_view version) {
    return FindFirst(
        ItemKind<OS>::Catalogue(), [&](const OS& r) { return r.osName == osName && r.version == version; },
        osName, version);
}

} // namespace pcw
