#pragma once
// The catalogue document: what the game knows of every item, one list of entries per kind. Read at
// start (general JSON form) into HardWareDB, which is what the game reads from then on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fields.h"
#include "core/HardWareDB.h"

namespace pcw {

struct ItemStack;

struct HWPattern {
    std::string version;
    int32_t bundleCode = 0;
    std::string changes;
    std::vector<PCCasePattern> pcCaseList;
    std::vector<MotherBoardPattern> motherBoardList;
    std::vector<CPUPattern> cpuList;
    std::vector<VideoCardPattern> videoCardList;
    std::vector<RAMPattern> ramList;
    std::vector<HDDPattern> hddList;
    std::vector<SSDPattern> ssdList;
    std::vector<PowerSupplyPattern> powerSupplyList;
    std::vector<CoolerPattern> coolerList;
    std::vector<ThermalGreasePattern> thermalGreaseList;
    std::vector<OSPattern> osList;
    std::vector<OSProgrammPattern> osPList;

    HWPattern() = default;
    HWPattern(std::string version, int32_t bundleCode, std::string changes,
              std::vector<PCCasePattern> pcCaseList, std::vector<MotherBoardPattern> motherBoardList,
              std::vector<CPUPattern> cpuList, std::vector<VideoCardPattern> videoCardList,
              std::vector<RAMPattern> ramList, std::vector<HDDPattern> hddList,
              std::vector<SSDPattern> ssdList, std::vector<PowerSupplyPattern> powerSupplyList,
              std::vector<CoolerPattern> coolerList, std::vector<ThermalGreasePattern> thermalGreaseList,
              std::vector<OSPattern> osList, std::vector<OSProgrammPattern> osPList);

    PCW_FIELDS(HWPattern, version, bundleCode, changes, pcCaseList, motherBoardList, cpuList, videoCardList,
               ramList, hddList, ssdList, powerSupplyList, coolerList, thermalGreaseList, osList, osPList)
    PCW_GENERAL_FORM_ONLY

    // The pattern in the general JSON form.
    std::string GetJson() const;
};

// The catalogue asset: the document "catalogue" among the game's assets (assets/catalogue.json).
class HardWareController {
public:
    static constexpr std::string_view kAssetPath = "catalogue";
    // The document's text; none (logged) when the asset is missing.
    static std::optional<std::string> GetJson();
};

// Loading a document into HardWareDB. Each reads the text in the general JSON form and hands it to
// LoadHWDB; a document that is missing or does not read as a catalogue is logged, leaves every list
// empty and gives false. Faulty members inside a readable document are logged and skipped by the
// reader, and the load goes on with the rest.
// The document read as a pattern, as LoadHWDBFromJson reads it; none when it does not read as one.
std::optional<HWPattern> ReadHWPattern(std::string_view json);
bool LoadHWDBFromJson(std::string_view json);
bool LoadHWDBFromFile(const std::filesystem::path& file);
// The game's own catalogue, from the assets; what the program calls once at start.
bool LoadHWDBFromAssets();

// A maker's catalogue hardware (core/ItemStack.h): the entries of the ten hardware lists whose
// manufacturer is exactly this text (letter case counts), in catalogue order, without the Exclusive
// ones. PCs and software stay empty.
ItemStack GetItemsStackByManufacturer(std::string_view manufacturer);

} // namespace pcw
