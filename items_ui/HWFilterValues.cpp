/*
 * Collects the distinct texts that the catalogue's items show under their filter keys and keeps
 * the result in the current session's state. The room's start step just sets a flag; the next read
 * through hwFilters() clears it and builds the table. GenerateHWFilters builds at once and clears
 * the flag too, so a pending start doesn't cause a second build. KeysOf reads through hwFilters(),
 * so HasFilters and NewFilter can also set off the pending build.
 */
#include "items_ui/HWFilterValues.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "core/EnumController.h"
#include "core/EnumMeta.h"
#include "core/GameSession.h"
#include "core/HardWareDB.h"
#include "room/MainRoomHooks.h"

namespace pcw {
namespace {

// Held per session, so the mark and the table it refers to stay together. While due is set, the
// table may still hold the previous build; hwFilters() replaces it before handing it out.
struct FilterTableState {
    std::optional<HWFilterTable> table;
    bool due = false; // the room started since the last build: built at the next look
};

// A value without a member name gives an empty text instead of failing.
std::string MemberName(RAMType type) {
    const auto name = EnumMemberName(type);
    return name ? std::string(*name) : std::string();
}

// The entry of one category, made with its keys when the category's first item is met.
class CategoryValues {
public:
    // Adds nothing to the table yet. The table, the category and the characters behind the key
    // views are referred to, not copied, so they must outlive this object.
    CategoryValues(HWFilterTable& table, const HWCategory& category,
                   std::initializer_list<std::string_view> keys)
        : table_(table), category_(&category), keys_(keys) {}

    // Appends the value to the key (the key's position in the category's keys) unless it is there.
    void Add(std::size_t key, std::string value) {
        // The key isn't range-checked: it must be below the number of keys given to the
        // constructor.
        std::vector<std::string>& values = Entry()[key].second;
        // A linear search keeps the order of first appearance: adding A, B, A leaves A, B. A
        // sorted set would lose that order.
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(std::move(value));
    }

private:
    // Runs from Add, so a category without items gets no entry and KeysOf later answers null for
    // it.
    HWFilterKeyTable& Entry() {
        if (index_ < 0) {
            // Taken before the append, so it is the new entry's place: with two entries already
            // there it becomes 2.
            index_ = static_cast<int>(table_.size());
            HWFilterKeyTable keys;
            // The keys are all made together with empty lists, so positions are valid whichever
            // key is added first.
            for (std::string_view key : keys_)
                keys.emplace_back(std::string(key), std::vector<std::string>{});
            table_.emplace_back(category_, std::move(keys));
        }
        return table_[static_cast<std::size_t>(index_)].second;
    }

    HWFilterTable& table_;
    const HWCategory* category_;
    std::vector<std::string_view> keys_;
    int index_ = -1; // the entry's place in the table; the table grows, so no pointer is kept
};

} // namespace

// Returns the session's own state, not a copy: a later build changes what the reference shows.
const std::optional<HWFilterTable>& HWFilterValues::hwFilters() {
    FilterTableState& state = GameSession::Current().Part<FilterTableState>();
    if (state.due) {
        state.due = false;
        state.table = Build();
    }
    return state.table;
}

// The numbers passed to Add are positions in the key list of the same CategoryValues. Inserting or
// moving a key there means renumbering the Add calls below it, or values land under the wrong key.
HWFilterTable HWFilterValues::Build() {
    HWFilterTable table;
    using F = HWFilter;

    CategoryValues boards(table, HWCategory::MB, {F::MANUFACTURER, F::SOCKET, F::RAMTYPE, F::CHIPSET});
    for (const MotherBoard& mb : HardWareDB::motherBoards()) {
        boards.Add(0, mb.manufacturer);
        boards.Add(1, EnumController::EnumToString(mb.socket));
        // RAM types go through MemberName here and for the memory modules below, so one type reads
        // the same in both categories.
        boards.Add(2, MemberName(mb.ramType.value));
        boards.Add(3, EnumController::EnumToString(mb.chipset));
    }
    CategoryValues cpus(table, HWCategory::CPU, {F::MANUFACTURER, F::SOCKET, F::COUNTCORES, F::IGPU});
    for (const CPU& cpu : HardWareDB::cpus()) {
        cpus.Add(0, cpu.manufacturer);
        cpus.Add(1, EnumController::EnumToString(cpu.socket));
        // Counts stay in catalogue order, unsorted: 8, 4, 8, 6 gives "8", "4", "6".
        cpus.Add(2, std::to_string(cpu.countOfCores));
        cpus.Add(3, EnumController::EnumToString(cpu.integratedGPU));
    }
    CategoryValues rams(table, HWCategory::RAM, {F::MANUFACTURER, F::RAMTYPE, F::MEMORYSIZE});
    for (const RAM& ram : HardWareDB::RAMs()) {
        rams.Add(0, ram.manufacturer);
        rams.Add(1, MemberName(ram.ramType));
        rams.Add(2, ram.sizeOfRAM.ToString());
    }
    CategoryValues cards(table, HWCategory::VC, {F::MANUFACTURER, F::MEMORYSIZE, F::POWERCONNECTORS});
    for (const VideoCard& vc : HardWareDB::videoCards()) {
        cards.Add(0, vc.manufacturer);
        cards.Add(1, vc.memorySize.ToString());
        // The connector kind, not the card's wattage.
        cards.Add(2, EnumController::EnumToString(vc.vcPower));
    }
    CategoryValues drives(table, HWCategory::DRIVES, {F::MANUFACTURER, F::MEMORYSIZE});
    for (const HDD& hdd : HardWareDB::HDDs()) {
        drives.Add(0, hdd.manufacturer);
        drives.Add(1, hdd.size.ToString());
    }
    // Fills the same entry as the hard drives: a maker or size found in both lists appears once,
    // at the place the hard drives gave it.
    for (const SSD& ssd : HardWareDB::SSDs()) {
        drives.Add(0, ssd.manufacturer);
        drives.Add(1, ssd.size.ToString());
    }
    CategoryValues supplies(table, HWCategory::PS, {F::MANUFACTURER, F::POWER});
    for (const PowerSupply& ps : HardWareDB::PowerSupplys()) {
        supplies.Add(0, ps.manufacturer);
        supplies.Add(1, std::to_string(ps.power));
    }
    CategoryValues coolers(table, HWCategory::COOLER, {F::MANUFACTURER, F::COOLERTYPE, F::MAXCOOLINGTDP});
    for (const Cooler& cooler : HardWareDB::Coolers()) {
        coolers.Add(0, cooler.manufacturer);
        coolers.Add(1, EnumController::EnumToString(cooler.coolerType));
        coolers.Add(2, std::to_string(cooler.maxCoolTDP));
    }
    CategoryValues cases(table, HWCategory::PCCase, {F::MANUFACTURER, F::FORMFACTOR});
    for (const PCCase& pcCase : HardWareDB::PCCases()) {
        cases.Add(0, pcCase.manufacturer);
        // One case can add several form factors; a case with an empty list adds just its
        // manufacturer.
        for (FormFactor ff : pcCase.suppff)
            cases.Add(1, EnumController::EnumToString(ff));
    }
    return table;
}

void HWFilterValues::GenerateHWFilters() {
    FilterTableState& state = GameSession::Current().Part<FilterTableState>();
    state.due = false;
    state.table = Build();
}

const HWFilterKeyTable* HWFilterValues::KeysOf(const HWCategory& category) {
    const std::optional<HWFilterTable>& table = hwFilters();
    // The table's categories are compared by address, so a category object made elsewhere must
    // first be mapped to the fixed one by its name; its own address would match nothing.
    const HWCategory* fixed = HWCategory::FindByName(category.name);
    if (!table || !fixed) return nullptr;
    for (const auto& [key, keys] : *table)
        if (key == fixed) return &keys;
    return nullptr;
}

void HWFilterValues::Register(engine::Engine&) {
    // Most runs never open a filter: the room's start only marks the table due.
    MainRoomHooks::AddStartStep("filters",
                                [] { GameSession::Current().Part<FilterTableState>().due = true; });
}

HWFilter HWFilterValues::NewFilter(const HWCategory& category) {
    HWFilter filter;
    if (const HWFilterKeyTable* keys = KeysOf(category))
        for (const auto& [key, values] : *keys)
            filter.filters.emplace_back(key);
    return filter;
}

} // namespace pcw
