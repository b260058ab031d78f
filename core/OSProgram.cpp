/*
 * Builds program records, derives the path of their desktop picture and finds them in the
 * catalogue by exact name and version.
 */
#include "core/OSProgram.h"

#include <utility>

namespace pcw {

using namespace item_detail;

OSProgram::OSProgram(float factoryPrice, int32_t iconIndex, Rarity rarity, std::string programName,
                     std::string version, LicenseDuration licDuration)
    : iconIndex(iconIndex), rarity(rarity), factoryPrice(factoryPrice), programName(std::move(programName)),
      version(std::move(version)), licDuration(licDuration) {}

std::string OSProgram::programSprite() const {
    return "Sprites/Inventory/ProgramIcons/" + programName;
}

std::optional<OSProgram> OSProgram::Find(std::string_view programName, std::string_view version) {
    return FindFirst(
        ItemKind<OSProgram>::Catalogue(),
        [&](const OSProgram& r) { return r.programName == programName && r.version == version; }, programName,
        version);
}

// The id goes into the copy, so a shared constant such as CHROME stays unchanged; a non-const
// record takes the other overload, which changes the record too.
OSProgram OSProgram::CreateHWHash(const HashTaken& taken) const {
    OSProgram copy = *this;
    copy.hwHash = NewItemHash(taken);
    return copy;
}

} // namespace pcw
