/*
 * Loads the hardware catalogue into the current session's lists and answers look-ups over them by
 * maker. A load runs from an asset or a file to its text, then to an HWPattern, and finally to the
 * lists, one kind at a time. A failure at any of these steps that yields no text or no pattern
 * empties the catalogue, logs the reason and returns false. The maker look-ups return pointers and
 * views into the same lists, so they must come after a load and be dropped before the next one.
 */
#include "core/HardWareDB.h"

#include <string>
#include <system_error>

#include "core/GameSession.h"
#include "core/HWPattern.h"
#include "core/HWPatternReader.h"
#include "core/ItemDraw.h"
#include "core/ItemStack.h"
#include "core/JSON.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {

namespace {

// The catalogue of one run.
struct CatalogueLists {
    std::vector<PCCase> PCCases;
    std::vector<MotherBoard> motherBoards;
    std::vector<CPU> cpus;
    std::vector<VideoCard> videoCards;
    std::vector<RAM> RAMs;
    std::vector<HDD> HDDs;
    std::vector<SSD> SSDs;
    std::vector<PowerSupply> PowerSupplys;
    std::vector<Cooler> Coolers;
    std::vector<ThermalGrease> ThermalGreases;
    std::vector<OS> OSs;
    std::vector<OSProgram> OSPrograms;
};

// Asks for the current session on each call instead of keeping a reference, so a change of session
// is picked up by every accessor below.
CatalogueLists& Lists() {
    return GameSession::Current().Part<CatalogueLists>();
}

} // namespace

// This and the accessors after it hand out the live list, not a copy: a change made through the
// reference changes the session's catalogue.
std::vector<PCCase>& HardWareDB::PCCases() {
    return Lists().PCCases;
}
std::vector<MotherBoard>& HardWareDB::motherBoards() {
    return Lists().motherBoards;
}
std::vector<CPU>& HardWareDB::cpus() {
    return Lists().cpus;
}
std::vector<VideoCard>& HardWareDB::videoCards() {
    return Lists().videoCards;
}
std::vector<RAM>& HardWareDB::RAMs() {
    return Lists().RAMs;
}
std::vector<HDD>& HardWareDB::HDDs() {
    return Lists().HDDs;
}
std::vector<SSD>& HardWareDB::SSDs() {
    return Lists().SSDs;
}
std::vector<PowerSupply>& HardWareDB::PowerSupplys() {
    return Lists().PowerSupplys;
}
std::vector<Cooler>& HardWareDB::Coolers() {
    return Lists().Coolers;
}
std::vector<ThermalGrease>& HardWareDB::ThermalGreases() {
    return Lists().ThermalGreases;
}
std::vector<OS>& HardWareDB::OSs() {
    return Lists().OSs;
}
std::vector<OSProgram>& HardWareDB::OSPrograms() {
    return Lists().OSPrograms;
}

// Each kind's one way to its catalogue list.
std::vector<PCCase>& ItemKind<PCCase>::Catalogue() {
    return HardWareDB::PCCases();
}
std::vector<MotherBoard>& ItemKind<MotherBoard>::Catalogue() {
    return HardWareDB::motherBoards();
}
std::vector<CPU>& ItemKind<CPU>::Catalogue() {
    return HardWareDB::cpus();
}
std::vector<VideoCard>& ItemKind<VideoCard>::Catalogue() {
    return HardWareDB::videoCards();
}
std::vector<RAM>& ItemKind<RAM>::Catalogue() {
    return HardWareDB::RAMs();
}
std::vector<HDD>& ItemKind<HDD>::Catalogue() {
    return HardWareDB::HDDs();
}
std::vector<SSD>& ItemKind<SSD>::Catalogue() {
    return HardWareDB::SSDs();
}
std::vector<PowerSupply>& ItemKind<PowerSupply>::Catalogue() {
    return HardWareDB::PowerSupplys();
}
std::vector<Cooler>& ItemKind<Cooler>::Catalogue() {
    return HardWareDB::Coolers();
}
std::vector<ThermalGrease>& ItemKind<ThermalGrease>::Catalogue() {
    return HardWareDB::ThermalGreases();
}
std::vector<OS>& ItemKind<OS>::Catalogue() {
    return HardWareDB::OSs();
}
std::vector<OSProgram>& ItemKind<OSProgram>::Catalogue() {
    return HardWareDB::OSPrograms();
}

namespace {

constexpr std::string_view kTag = "[HARDWARE DB] ";

// An entry whose record names no item (no obj in the document, or an empty one) is not an item: an OS
// without a name even means "no system installed".
template <class T> bool NamesAnItem(const T& item) {
    // Either name is enough: a record with a maker but no model is kept, and only one with both
    // empty is skipped.
    return !item.manufacturer.empty() || !item.model.empty();
}
// At an equal match a plain function is preferred to a template, so Fill picks this overload for
// systems and the next one for programs.
bool NamesAnItem(const OS& os) {
    return !os.osName.empty();
}
bool NamesAnItem(const OSProgram& program) {
    return !program.programName.empty();
}

// Moves the entries' records into the list, which drops its old ones and its spare room.
template <class Pattern, class T>
void Fill(std::vector<Pattern>& entries, std::vector<T>& list, std::size_t& skipped) {
    // Assigning a fresh vector destroys the old records, so any ItemRefs pointer or maker name
    // view taken from this list dangles from here on.
    list = std::vector<T>();
    // Reserves for the case where nothing is skipped, so the pushes never reallocate. With 10
    // entries of which 2 name nothing, the list ends with 8 records and room for at least 10.
    list.reserve(entries.size());
    for (Pattern& entry : entries) {
        if (NamesAnItem(entry.obj))
            list.push_back(std::move(entry.obj));
        else
            ++skipped;
    }
    // Releases this kind's moved-from entries before the next kind is filled, so the whole pattern
    // is not held until the end of the load.
    entries = std::vector<Pattern>();
}

void ClearCatalogue() {
    ForEachKind<CatalogueKinds>([](auto kind) { ItemKind<KindType<decltype(kind)>>::Catalogue().clear(); });
}

// Also drops what an earlier load left, so a failed reload ends with empty lists, not the old
// ones. It returns false so that a caller can report and leave in one statement.
bool NotLoaded(std::string_view why) {
    ClearCatalogue();
    engine::Log::Write(std::string(kTag) + "Catalogue not loaded, it stays empty: " + std::string(why));
    return false;
}

} // namespace

// The temporary copy binds to the moving overload, so this does not call itself and the caller's
// pattern keeps its entries.
void LoadHWDB(const HWPattern& pattern) {
    LoadHWDB(HWPattern(pattern));
}

void LoadHWDB(HWPattern&& pattern) {
    std::size_t skipped = 0;
    // Built as a plain string: a launch that opens no iostream builds no locale.
    std::string line = std::string(kTag) + "Catalogue loaded: ";
    const char* separator = "";
    // Fill has to run before the size is read, so the line reports the records kept, not the
    // entries in the document. Three cases and two motherboards give "3 cases, 2 motherboards" and
    // so on; the separator is empty only before the first kind.
    ForEachKind<CatalogueKinds>([&](auto kind) {
        using Kind = ItemKind<KindType<decltype(kind)>>;
        Fill(Kind::PatternIn(pattern), Kind::Catalogue(), skipped);
        line += separator;
        line += std::to_string(Kind::Catalogue().size());
        line += ' ';
        line += Kind::catalogueNoun;
        separator = ", ";
    });
    engine::Log::Write(line);
    if (skipped > 0)
        engine::Log::Write(std::string(kTag) + "Skipped " + std::to_string(skipped) +
                           " catalogue entries that name no item");
}

// None means that the text is empty or does not read as JSON. When the reader answers ReadWhole,
// the pattern built so far is dropped and the text is parsed again in one go; otherwise the
// pattern filled in parts is the result.
std::optional<HWPattern> ReadHWPattern(std::string_view json) {
    if (json.empty()) return std::nullopt;
    HWPattern pattern;
    const PartsRead parts = ReadHWPatternInParts(json, pattern);
    if (parts == PartsRead::NotJson) return std::nullopt;
    if (parts == PartsRead::ReadWhole) return JSON::From<HWPattern>(json);
    return pattern;
}

bool LoadHWDBFromJson(std::string_view json) {
    // ReadHWPattern refuses an empty text too; testing it here gives the log a more exact reason.
    if (json.empty()) return NotLoaded("the document is empty");
    std::optional<HWPattern> pattern = ReadHWPattern(json);
    if (!pattern) return NotLoaded("the document does not read as a catalogue");
    LoadHWDB(std::move(*pattern));
    return true;
}

bool LoadHWDBFromFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing, so an
    // unreachable path ends as a missing document.
    if (!std::filesystem::is_regular_file(file, ec)) return NotLoaded("no document at " + file.string());
    std::optional<std::string> text = engine::Resources::ReadFile(file);
    if (!text) return NotLoaded("cannot read " + file.string());
    return LoadHWDBFromJson(*text);
}

bool LoadHWDBFromAssets() {
    std::optional<std::string> json = HardWareController::GetJson();
    if (!json)
        return NotLoaded("the asset \"" + std::string(HardWareController::kAssetPath) + "\" is missing");
    return LoadHWDBFromJson(*json);
}

std::optional<std::string> HardWareController::GetJson() {
    // Read once at start and parsed at once: not kept among the cached texts.
    return engine::Resources::ReadJson(kAssetPath);
}

// Each argument is taken by value and moved into its member, so a caller that passes temporaries
// copies no list. Inside the initialisers the bare name means the parameter, not the member.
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

namespace {
// Every hardware item a shop may stock, in catalogue order, to `into(item)`'s list.
template <class Into> void ForEachStockable(const Into& into) {
    // `into` returns the bundle to add to, or null to pass the item over. It is asked only after
    // the rarity test, so an Exclusive item never reaches it.
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        // ItemRefs has no lists for systems and programs; the compile-time test keeps ListIn from
        // being instantiated for them.
        if constexpr (ItemKind<T>::hardware)
            for (const T& item : ItemKind<T>::Catalogue())
                if (item.rarity != Rarity::Exclusive)
                    if (ItemRefs* refs = into(item)) ItemKind<T>::ListIn(*refs).push_back(&item);
    });
}
} // namespace

// An unknown maker gives empty lists. The comparison is exact, letter case included.
ItemRefs MakersItems(std::string_view manufacturer) {
    ItemRefs refs;
    ForEachStockable([&](const auto& item) { return item.manufacturer == manufacturer ? &refs : nullptr; });
    return refs;
}

std::unordered_map<std::string_view, ItemRefs> ItemsByMaker() {
    std::unordered_map<std::string_view, ItemRefs> makers;
    // Indexing creates a maker's entry at its first stockable item, so a maker with nothing but
    // Exclusive items gets no key. The key views the name inside that first record.
    ForEachStockable([&](const auto& item) { return &makers[item.manufacturer]; });
    return makers;
}

// Copies what MakersItems points at, so the stack stays valid after the catalogue is loaded again.
// The records are copied as they stand: no fresh id is drawn here.
ItemStack GetItemsStackByManufacturer(std::string_view manufacturer) {
    const ItemRefs refs = MakersItems(manufacturer);
    ItemStack stack;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        if constexpr (ItemKind<T>::hardware)
            for (const T* item : ItemKind<T>::ListIn(refs))
                ItemKind<T>::ListIn(stack).push_back(*item);
    });
    return stack;
}

} // namespace pcw
