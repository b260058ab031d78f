#pragma once
// A program for the simulated PC: from the catalogue, or one of the built-in free programs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct OSProgram {
    std::string hwHash;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    std::string programName;
    std::string version;
    LicenseDuration licDuration = LicenseDuration::M1;

    OSProgram() = default;
    OSProgram(float factoryPrice, int32_t iconIndex, Rarity rarity, std::string programName,
              std::string version, LicenseDuration licDuration);

    PCW_FIELDS(OSProgram, hwHash, iconIndex, rarity, rating, factoryPrice, programName, version, licDuration)

    // Built-in programs of the simulated desktop. Constants: take a copy to give one an id.
    static const OSProgram DRIVERPACK;
    static const OSProgram CCLEANER;
    static const OSProgram GEEKBENCH;
    static const OSProgram WALL;
    static const OSProgram CHROME;
    // The programs the desktop's installer offers: DRIVERPACK, CCLEANER, GEEKBENCH, WALL, CHROME.
    static const std::vector<OSProgram> InternetPrograms;

    // Name, a blank and version (a built-in program ends in a blank).
    std::string shortName() const { return programName + " " + version; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    // "Sprites/Inventory/ProgramIcons/" and the name: the desktop's picture of the program.
    std::string programSprite() const;
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::SoftwareSellPrice(factoryPrice); }
    OSProgram Copy() const { return *this; }
    static std::optional<OSProgram> Find(std::string_view programName, std::string_view version);
    // The catalogue's record of this program with this record's id; this record itself when the
    // catalogue has no such program.
    OSProgram Restore() const { return RestoreFromCatalogue(*this, Find(programName, version)); }
    // Gives this record a new id and returns a copy of it.
    OSProgram CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    // On a constant (a built-in program): a copy with a new id; the constant stays as it is.
    OSProgram CreateHWHash(const HashTaken& taken = {}) const;
};

inline const OSProgram OSProgram::DRIVERPACK{0.0f,         0,  Rarity::Ancient,
                                             "DRIVERPACK", "", LicenseDuration::INFINITY_};
inline const OSProgram OSProgram::CCLEANER{0.0f,       0,  Rarity::Ancient,
                                           "CCLEANER", "", LicenseDuration::INFINITY_};
inline const OSProgram OSProgram::GEEKBENCH{0.0f,        0,  Rarity::Ancient,
                                            "GEEKBENCH", "", LicenseDuration::INFINITY_};
inline const OSProgram OSProgram::WALL{0.0f, 0, Rarity::Ancient, "WALL", "", LicenseDuration::INFINITY_};
inline const OSProgram OSProgram::CHROME{0.0f, 0, Rarity::Ancient, "CHROME", "", LicenseDuration::INFINITY_};
inline const std::vector<OSProgram> OSProgram::InternetPrograms{
    OSProgram::DRIVERPACK, OSProgram::CCLEANER, OSProgram::GEEKBENCH, OSProgram::WALL, OSProgram::CHROME};

struct OSProgrammPattern {
    std::string model;
    OSProgram obj;

    PCW_FIELDS(OSProgrammPattern, model, obj)
};

} // namespace pcw
