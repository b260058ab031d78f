#include "core/OSProgram.h"

#include <utility>

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

OSProgram::OSProgram(float factoryPrice, int32_t iconIndex, Rarity rarity, std::string programName,
                     std::string version, LicenseDuration licDuration)
    : iconIndex(iconIndex), rarity(rarity), factoryPrice(factoryPrice), programName(std::move(programName)),
      version(std::move(version)), licDuration(licDuration) {}

std::string OSProgram::shortName() const {
    return programName + " " + version;
}

std::string OSProgram::iconSprite() const {
    return IconPath("OS", iconIndex, programName);
}

std::string OSProgram::programSprite() const {
    return "Sprites/Inventory/ProgramIcons/" + programName;
}

engine::Color OSProgram::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float OSProgram::GetPrice() const {
    return SoftwareSellPrice(factoryPrice);
}

std::optional<OSProgram> OSProgram::Find(std::string_view programName, std::string_view version) {
    return FindFirst(
        HardWareDB::OSPrograms,
        [&](const OSProgram& r) { return r.programName == programName && r.version == version; }, programName,
        version);
}

OSProgram OSProgram::Restore() const {
    auto found = Find(programName, version);
    if (!found) return *this;
    found->hwHash = hwHash;
    return std::move(*found);
}

OSProgram OSProgram::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

OSProgram OSProgram::CreateHWHash(const HashTaken& taken) const {
    OSProgram copy = *this;
    copy.hwHash = NewItemHash(taken);
    return copy;
}

} // namespace pcw
