#include "core/HardWareDB.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/HWPattern.h"
#include "core/ItemStack.h"
#include "core/JSON.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {

std::vector<PCCase> HardWareDB::PCCases;
std::vector<MotherBoard> HardWareDB::motherBoards;
std::vector<CPU> HardWareDB::cpus;
std::vector<VideoCard> HardWareDB::videoCards;
std::vector<RAM> HardWareDB::RAMs;
std::vector<HDD> HardWareDB::HDDs;
std::vector<SSD> HardWareDB::SSDs;
std::vector<PowerSupply> HardWareDB::PowerSupplys;
std::vector<Cooler> HardWareDB::Coolers;
std::vector<ThermalGrease> HardWareDB::ThermalGreases;
std::vector<OS> HardWareDB::OSs;
std::vector<OSProgram> HardWareDB::OSPrograms;

namespace {

constexpr std::string_view kTag = "[HARDWARE DB] ";

// An entry whose record names no item (no obj in the document, or an empty one) is not an item: an OS
// without a name even means "no system installed".
template <class T> bool NamesAnItem(const T& item) {
    return !item.manufacturer.empty() || !item.model.empty();
}
bool NamesAnItem(const OS& os) {
    return !os.osName.empty();
}
bool NamesAnItem(const OSProgram& program) {
    return !program.programName.empty();
}

template <class Pattern, class T>
void Fill(const std::vector<Pattern>& entries, std::vector<T>& list, std::size_t& skipped) {
    list = std::vector<T>();
    list.reserve(entries.size());
    for (const Pattern& entry : entries) {
        if (NamesAnItem(entry.obj))
            list.push_back(entry.obj);
        else
            ++skipped;
    }
}

void ClearCatalogue() {
    HardWareDB::PCCases.clear();
    HardWareDB::motherBoards.clear();
    HardWareDB::cpus.clear();
    HardWareDB::videoCards.clear();
    HardWareDB::RAMs.clear();
    HardWareDB::HDDs.clear();
    HardWareDB::SSDs.clear();
    HardWareDB::PowerSupplys.clear();
    HardWareDB::Coolers.clear();
    HardWareDB::ThermalGreases.clear();
    HardWareDB::OSs.clear();
    HardWareDB::OSPrograms.clear();
}

bool NotLoaded(std::string_view why) {
    ClearCatalogue();
    engine::Log::Write(std::string(kTag) + "Catalogue not loaded, it stays empty: " + std::string(why));
    return false;
}

// Items of one maker in a catalogue list, in catalogue order, without the Exclusive ones.
template <class T>
void TakeMakersItems(const std::vector<T>& list, std::string_view maker, std::vector<T>& into) {
    for (const T& item : list)
        if (item.manufacturer == maker && item.rarity != Rarity::Exclusive) into.push_back(item);
}

} // namespace

void LoadHWDB(const HWPattern& pattern) {
    std::size_t skipped = 0;
    Fill(pattern.pcCaseList, HardWareDB::PCCases, skipped);
    Fill(pattern.motherBoardList, HardWareDB::motherBoards, skipped);
    Fill(pattern.cpuList, HardWareDB::cpus, skipped);
    Fill(pattern.videoCardList, HardWareDB::videoCards, skipped);
    Fill(pattern.ramList, HardWareDB::RAMs, skipped);
    Fill(pattern.hddList, HardWareDB::HDDs, skipped);
    Fill(pattern.ssdList, HardWareDB::SSDs, skipped);
    Fill(pattern.powerSupplyList, HardWareDB::PowerSupplys, skipped);
    Fill(pattern.coolerList, HardWareDB::Coolers, skipped);
    Fill(pattern.thermalGreaseList, HardWareDB::ThermalGreases, skipped);
    Fill(pattern.osList, HardWareDB::OSs, skipped);
    Fill(pattern.osPList, HardWareDB::OSPrograms, skipped);

    std::ostringstream line;
    line << kTag << "Catalogue loaded: " << HardWareDB::PCCases.size() << " cases, "
         << HardWareDB::motherBoards.size() << " motherboards, " << HardWareDB::cpus.size() << " processors, "
         << HardWareDB::videoCards.size() << " video cards, " << HardWareDB::RAMs.size() << " memory sticks, "
         << HardWareDB::HDDs.size() << " hard disks, " << HardWareDB::SSDs.size() << " SSDs, "
         << HardWareDB::PowerSupplys.size() << " power supplies, " << HardWareDB::Coolers.size()
         << " coolers, " << HardWareDB::ThermalGreases.size() << " thermal greases, "
         << HardWareDB::OSs.size() << " operating systems, " << HardWareDB::OSPrograms.size() << " programs";
    engine::Log::Write(line.str());
    if (skipped > 0)
        engine::Log::Write(std::string(kTag) + "Skipped " + std::to_string(skipped) +
                           " catalogue entries that name no item");
}

bool LoadHWDBFromJson(std::string_view json) {
    if (json.empty()) return NotLoaded("the document is empty");
    std::optional<HWPattern> pattern = JSON::From<HWPattern>(json);
    if (!pattern) return NotLoaded("the document does not read as a catalogue");
    LoadHWDB(*pattern);
    return true;
}

bool LoadHWDBFromFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return NotLoaded("no document at " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) return NotLoaded("cannot read " + file.string());
    return LoadHWDBFromJson(text.str());
}

bool LoadHWDBFromAssets() {
    std::optional<std::string> json = HardWareController::GetJson();
    if (!json)
        return NotLoaded("the asset \"" + std::string(HardWareController::kAssetPath) + "\" is missing");
    return LoadHWDBFromJson(*json);
}

std::optional<std::string> HardWareController::GetJson() {
    return engine::Resources::LoadJson(kAssetPath);
}

HWPattern::HWPattern(std::string version, int32_t bundleCode, std::string changes,
                     std::vector<PCCasePattern> pcCaseList, std::vector<MotherBoardPattern> motherBoardList,
                     std::vector<CPUPattern> cpuList, std::vector<VideoCardPattern> videoCardList,
                     std::vector<RAMPattern> ramList, std::vector<HDDPattern> hddList,
                     std::vector<SSDPattern> ssdList, std::vector<PowerSupplyPattern> powerSupplyList,
                     std::vector<CoolerPattern> coolerList,
                     std::vector<ThermalGreasePattern> thermalGreaseList, std::vector<OSPattern> osList,
                     std::vector<OSProgrammPattern> osPList)
    : version(std::move(version)), bundleCode(bundleCode), changes(std::move(changes)),
      pcCaseList(std::move(pcCaseList)), motherBoardList(std::move(motherBoardList)),
      cpuList(std::move(cpuList)), videoCardList(std::move(videoCardList)), ramList(std::move(ramList)),
      hddList(std::move(hddList)), ssdList(std::move(ssdList)), powerSupplyList(std::move(powerSupplyList)),
      coolerList(std::move(coolerList)), thermalGreaseList(std::move(thermalGreaseList)),
      osList(std::move(osList)), osPList(std::move(osPList)) {}

std::string HWPattern::GetJson() const {
    return JSON::To(*this);
}

ItemStack GetItemsStackByManufacturer(std::string_view manufacturer) {
    ItemStack stack;
    TakeMakersItems(HardWareDB::PCCases, manufacturer, stack.pcCase);
    TakeMakersItems(HardWareDB::motherBoards, manufacturer, stack.mb);
    TakeMakersItems(HardWareDB::cpus, manufacturer, stack.cpu);
    TakeMakersItems(HardWareDB::RAMs, manufacturer, stack.ram);
    TakeMakersItems(HardWareDB::videoCards, manufacturer, stack.vc);
    TakeMakersItems(HardWareDB::HDDs, manufacturer, stack.hdd);
    TakeMakersItems(HardWareDB::SSDs, manufacturer, stack.ssd);
    TakeMakersItems(HardWareDB::PowerSupplys, manufacturer, stack.ps);
    TakeMakersItems(HardWareDB::Coolers, manufacturer, stack.cool);
    TakeMakersItems(HardWareDB::ThermalGreases, manufacturer, stack.tg);
    return stack;
}

} // namespace pcw
