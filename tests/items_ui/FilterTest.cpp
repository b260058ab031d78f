/*
 * Checks the filter table built from the hardware lists, the panel that offers its values, and the
 * filters that come out of it. The lists in HardWareDB are shared state: a test fills or loads
 * them first, then GenerateHWFilters or the room's start derives the table, and only then can a
 * panel or a new filter be made from it. Picks travel from the dropdowns through Apply to the
 * callback, and the last test sets the same kind of picks directly and counts the items that pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "engine/ui/Dropdown.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "items_ui/InventoryController.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Disk;
using pc_samples::Flash;
using pc_samples::Stick;

// The fixture opens no room by itself, so a test can fill the hardware lists before anything
// builds a table from them.
struct FilterTest : room_test::RoomFixture {
    // A small catalogue: two boards of one maker, one CPU, sticks whose sizes read alike as amounts
    // but not as texts, a hard disk and SSDs of a shared maker, a cooler, two cases; no cards, no
    // supplies.
    void FillFixtureCatalogue() {
        MotherBoard a = pc_samples::Board();
        // The second board is a copy, so it shares every field with the first except the three set
        // below. The list then repeats the first board, which must not repeat any value in the
        // table.
        MotherBoard b = a;
        b.socket = Socket::AM4;
        b.ramType = SupportedRAMType(RAMType::DDR3_4);
        b.chipset = Chipset::AMD970;
        HardWareDB::motherBoards() = {a, b, a};
        HardWareDB::cpus() = {pc_samples::Processor()};
        RAM mb1024 = Stick("R2", "Memtex", 1.0f);
        // 1024 MB and 1 GB are the same amount, yet the table compares the shown texts, so both
        // "1024MB" and "1GB" stay as separate options.
        mb1024.sizeOfRAM = MemorySize(1024.0f, MemoryUnit::Mb);
        RAM ddr3 = Stick("R3", "Kingly", 1.0f);
        ddr3.ramType = RAMType::DDR3;
        HardWareDB::RAMs() = {Stick("R1", "Memtex", 8.0f), mb1024, ddr3};
        SSD flash = Flash("S1", false, 512.0f);
        // The SSD takes the hard disk's maker, so the drives' row must merge across both lists:
        // Spinmax appears once, followed by Flashly from the second SSD. The 1000GB size is shared
        // in the same way.
        flash.manufacturer = "Spinmax";
        HardWareDB::HDDs() = {Disk("H1", 1000.0f)};
        HardWareDB::SSDs() = {flash, Flash("S2", true, 1000.0f)};
        HardWareDB::Coolers() = {pc_samples::Fan()};
        PCCase mini = pc_samples::Tower();
        mini.manufacturer = "Cubix";
        mini.suppff = {FormFactor::FF_MINI_ITX, FormFactor::FF_MICRO_ATX};
        HardWareDB::PCCases() = {pc_samples::Tower(), mini};
    }
    // The table is derived from the lists, so the load has to come first. If the load fails, the
    // ASSERT leaves this helper before a table is built, but the calling test goes on.
    void LoadCatalogue() {
        ASSERT_TRUE(LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json"));
        HWFilterValues::GenerateHWFilters();
    }
    // Each row object is named after its filter key, so the key is enough to reach its label and
    // dropdown.
    std::string Row(const std::string& key) { return "Canvas/FiltersPanel/Window/FilterPanel/" + key; }
};

TEST_F(FilterTest, TheTableListsEachCategorysKeysAndDistinctValuesInCatalogueOrder) {
    FillFixtureCatalogue();
    EXPECT_FALSE(HWFilterValues::hwFilters()) << "no table before the room's first start";
    // Entries are keyed by the address of the fixed category objects. Hard disks and SSDs share
    // the single DRIVES entry, and the empty lists of cards and supplies give no entry at all.
    // Within a row, values stand in the order in which they are first met.
    const HWFilterTable expected{
        {&HWCategory::MB,
         {{"hwPropertiesManufacturer", {"Arkboard"}},
          {"hwPropertiesSocket", {"LGA 1151", "AM4"}},
          {"hwPropertiesRAMType", {"DDR4", "DDR3_4"}},
          {"hwPropertiesChipset", {"INTEL Z270", "AMD 970"}}}},
        {&HWCategory::CPU,
         {{"hwPropertiesManufacturer", {"Corelon"}},
          {"hwPropertiesSocket", {"LGA 1151"}},
          {"hwPropertiesCountCores", {"4"}},
          {"iGPU", {"None"}}}},
        {&HWCategory::RAM,
         {{"hwPropertiesManufacturer", {"Memtex", "Kingly"}},
          {"hwPropertiesRAMType", {"DDR4", "DDR3"}},
          {"hwPropertiesMemorySize", {"8GB", "1024MB", "1GB"}}}},
        {&HWCategory::DRIVES,
         {{"hwPropertiesManufacturer", {"Spinmax", "Flashly"}},
          {"hwPropertiesMemorySize", {"1000GB", "512GB"}}}},
        {&HWCategory::COOLER,
         {{"hwPropertiesManufacturer", {"Frostline"}},
          {"hwPropertiesCoolerType", {"Box Cooler"}},
          {"hwPropertiesMaxCoolingTDP", {"0"}}}},
        {&HWCategory::PCCase,
         {{"hwPropertiesManufacturer", {"Boxwell", "Cubix"}},
          {"hwPropertiesFormFactor", {"ATX", "MICRO ATX", "MINI ITX"}}}},
    };
    HWFilterValues::GenerateHWFilters();
    ASSERT_TRUE(HWFilterValues::hwFilters());
    EXPECT_EQ(*HWFilterValues::hwFilters(), expected);
    // A second build has to replace the table; appending to it would double the values.
    HWFilterValues::GenerateHWFilters();
    EXPECT_EQ(*HWFilterValues::hwFilters(), expected) << "a rebuild gives the same table";

    // Lookups: a category made from a name finds the fixed one; kinds without an entry find none.
    ASSERT_TRUE(HWFilterValues::KeysOf(HWCategory::PCCase));
    // The category made here is a different object from the fixed one whose address keys the
    // table, so the lookup has to go by name.
    EXPECT_EQ(HWFilterValues::KeysOf(HWCategory("PC CASE")), HWFilterValues::KeysOf(HWCategory::PCCase));
    for (const HWCategory* none : {&HWCategory::VC, &HWCategory::PS, &HWCategory::TG, &HWCategory::OS,
                                   &HWCategory::HDD, &HWCategory::SSD, &HWCategory::NONE})
        EXPECT_FALSE(HWFilterValues::HasFilters(*none)) << none->name;
}

// Nothing here calls GenerateHWFilters, so the table can only come from opening the room. Six
// categories have items at first; the supply added between the two openings must bring in PS,
// which a table kept from the first start would lack.
TEST_F(FilterTest, TheRoomRebuildsTheTableAtEachStart) {
    FillFixtureCatalogue();
    OpenRoom();
    ASSERT_TRUE(HWFilterValues::hwFilters());
    EXPECT_EQ(HWFilterValues::hwFilters()->size(), 6u);
    HardWareDB::PowerSupplys() = {pc_samples::Supply()};
    OpenRoom();
    EXPECT_TRUE(HWFilterValues::HasFilters(HWCategory::PS));
}

TEST_F(FilterTest, TheCPUPanelShowsFourTranslatedRowsAndSubmitsThePicks) {
    LoadCatalogue();
    CreateLanguagesController();
    OpenScene(InventoryController::kBuildIndex);
    std::vector<HWFilter> submitted;
    // The callback receives a reference, and push_back copies the filter, so the picks can be
    // checked after the panel is gone.
    HWFiltersController* panel =
        HWFiltersController::Open(HWCategory("CPU"), [&](HWFilter& f) { submitted.push_back(f); });
    ASSERT_TRUE(panel);
    h.Advance(0.5);

    // Four rows in key order, each labelled by its key's translation, each with ALL and the values.
    const HWFilterKeyTable& keys = *HWFilterValues::KeysOf(HWCategory::CPU);
    // The keys are written out instead of being taken from the table, so a change in the table's
    // own order fails the test too.
    const std::vector<std::string> order{"hwPropertiesManufacturer", "hwPropertiesSocket",
                                         "hwPropertiesCountCores", "iGPU"};
    engine::GameObject* rows = h.Find("Canvas/FiltersPanel/Window/FilterPanel");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const std::string& key = order[static_cast<size_t>(i)];
        EXPECT_EQ(rows->Child(i)->name, key);
        EXPECT_EQ(h.TextOf(Row(key) + "/Label"), LanguageTranslator::TranslateByKey(key));
        auto* dropdown = h.Find(Row(key) + "/Dropdown")->GetComponent<engine::Dropdown>();
        // Option 0 is ALL, so value n of a key sits at option n + 1 and the dropdown holds one
        // option more than the key has values.
        ASSERT_EQ(dropdown->options().size(), keys[static_cast<size_t>(i)].second.size() + 1);
        EXPECT_EQ(dropdown->options()[0].text, "ALL");
        EXPECT_EQ(dropdown->options()[1].text, keys[static_cast<size_t>(i)].second[0]);
        EXPECT_EQ(dropdown->value(), 0);
    }
    EXPECT_EQ(h.TextOf(Row("iGPU") + "/Label"), "Integrated graphics");

    // The second maker, then back to ALL; two cores; the close button never submits.
    ASSERT_TRUE(h.PickDropdown(Row("hwPropertiesManufacturer") + "/Dropdown", 2));
    ASSERT_TRUE(h.PickDropdown(Row("hwPropertiesManufacturer") + "/Dropdown", 0));
    const std::vector<std::string>& cores = keys[2].second;
    // The position of "2" among the values, plus one for ALL: at index 3 it would be option 4.
    // Were "2" absent, the result would lie one past the last option.
    const int twoCores = static_cast<int>(std::find(cores.begin(), cores.end(), "2") - cores.begin()) + 1;
    ASSERT_TRUE(h.PickDropdown(Row("hwPropertiesCountCores") + "/Dropdown", twoCores));
    // The socket is picked after the cores, while the expected list below has it before them: the
    // submitted elements follow the key order, not the order of picking.
    ASSERT_TRUE(h.PickDropdown(Row("hwPropertiesSocket") + "/Dropdown", 1));
    ASSERT_TRUE(h.Tap("Canvas/FiltersPanel/Window/ApplyButton"));
    // This must run before the clock moves. The panel is gone after the next half second, and the
    // pointer may not be used from then on.
    panel->Apply(); // a tap during the hide clip
    h.Advance(0.5);
    ASSERT_EQ(submitted.size(), 1u) << "Apply submits once, then the panel is gone";
    EXPECT_FALSE(h.Find("Canvas/FiltersPanel"));
    const std::vector<std::pair<std::string, std::string>> picked{{"hwPropertiesManufacturer", ""},
                                                                  {"hwPropertiesSocket", keys[1].second[0]},
                                                                  {"hwPropertiesCountCores", "2"},
                                                                  {"iGPU", ""}};
    // The sizes must agree before the loop, which indexes both lists by the same counter.
    ASSERT_EQ(submitted[0].filters.size(), picked.size());
    for (size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(submitted[0].filters[i].key, picked[i].first);
        EXPECT_EQ(submitted[0].filters[i].value, picked[i].second);
    }

    // Opened again: every row at ALL; closing hands nothing over.
    panel = HWFiltersController::Open(HWCategory::CPU, [&](HWFilter& f) { submitted.push_back(f); });
    ASSERT_TRUE(panel);
    h.Advance(0.5);
    for (const HWFilterElement& e : panel->activeFilters.filters)
        EXPECT_TRUE(e.IsAllOption()) << e.key;
    EXPECT_EQ(h.Find(Row("hwPropertiesCountCores") + "/Dropdown")->GetComponent<engine::Dropdown>()->value(),
              0);
    ASSERT_TRUE(h.Tap("Canvas/FiltersPanel/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_FALSE(h.Find("Canvas/FiltersPanel"));
}

// The panel's picks (values the table offers) over the game's catalogue: how many items each kind's
// ApplyFilter admits.
TEST_F(FilterTest, PicksFromThePanelNarrowTheRealCatalogue) {
    LoadCatalogue();
    struct Case {
        const HWCategory* category;
        std::map<std::string, std::string> picks;
        size_t admitted;
    };
    // The counts belong to catalogue.json, so adding or removing a matching item there changes
    // them. Several picks must all hold for one item: ATX alone admits 30 cases, and ATX together
    // with the maker AEROCOL admits 4.
    const Case cases[] = {
        {&HWCategory::CPU, {}, 92},
        {&HWCategory::CPU, {{"hwPropertiesManufacturer", "INTOL"}, {"hwPropertiesCountCores", "4"}}, 22},
        {&HWCategory::CPU, {{"hwPropertiesManufacturer", "INTOL"}, {"hwPropertiesCountCores", "2"}}, 13},
        {&HWCategory::CPU, {{"hwPropertiesSocket", "LGA 775"}}, 5},
        {&HWCategory::MB, {{"hwPropertiesRAMType", "DDR4"}}, 75},
        {&HWCategory::RAM, {{"hwPropertiesRAMType", "DDR4"}, {"hwPropertiesMemorySize", "16GB"}}, 11},
        {&HWCategory::VC, {{"hwPropertiesMemorySize", "8GB"}}, 34},
        {&HWCategory::DRIVES, {{"hwPropertiesManufacturer", "SGATE"}}, 13},
        {&HWCategory::PS, {{"hwPropertiesPower", "650"}}, 3},
        {&HWCategory::COOLER, {{"hwPropertiesMaxCoolingTDP", "180"}}, 19},
        {&HWCategory::PCCase, {{"hwPropertiesFormFactor", "ATX"}}, 30},
        {&HWCategory::PCCase,
         {{"hwPropertiesManufacturer", "AEROCOL"}, {"hwPropertiesFormFactor", "ATX"}},
         4},
    };
    // Generic because the lists hold different item types, each answering through its own
    // ApplyFilter.
    auto count = [](const auto& list, const HWFilter& filter) {
        size_t n = 0;
        for (const auto& item : list)
            n += item.ApplyFilter(filter) ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        // A new filter already has one element for each key of its category, so the picks below
        // only overwrite values. The category needs an entry in the table, since the result of
        // KeysOf is dereferenced.
        HWFilter filter = HWFilterValues::NewFilter(*c.category);
        const HWFilterKeyTable& keys = *HWFilterValues::KeysOf(*c.category);
        for (const auto& pick : c.picks) {
            // Named as a plain reference because the lambda below captures it, which C++17 does
            // not allow for a structured binding.
            const auto& key = pick.first;
            const auto& value = pick.second;
            const auto row =
                std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
            // Checked before row is dereferenced. The next check keeps the cases honest: a value
            // that the dropdown does not offer could never be picked in the panel.
            ASSERT_NE(row, keys.end()) << key;
            ASSERT_NE(std::find(row->second.begin(), row->second.end(), value), row->second.end())
                << value << " is not an option of " << key;
            filter.SetFilterValue(key, value);
        }
        ASSERT_EQ(filter.filters.size(), keys.size()) << "picks change elements, they add none";
        size_t admitted = 0;
        // Categories are compared by address, which works because the cases point at the fixed
        // objects. A category that matches none of these lines would leave the count at 0.
        if (c.category == &HWCategory::MB) admitted = count(HardWareDB::motherBoards(), filter);
        if (c.category == &HWCategory::CPU) admitted = count(HardWareDB::cpus(), filter);
        if (c.category == &HWCategory::RAM) admitted = count(HardWareDB::RAMs(), filter);
        if (c.category == &HWCategory::VC) admitted = count(HardWareDB::videoCards(), filter);
        // Drives live in two lists under one category, so the 13 expected for SGATE is the sum
        // over hard disks and SSDs.
        if (c.category == &HWCategory::DRIVES)
            admitted = count(HardWareDB::HDDs(), filter) + count(HardWareDB::SSDs(), filter);
        if (c.category == &HWCategory::PS) admitted = count(HardWareDB::PowerSupplys(), filter);
        if (c.category == &HWCategory::COOLER) admitted = count(HardWareDB::Coolers(), filter);
        if (c.category == &HWCategory::PCCase) admitted = count(HardWareDB::PCCases(), filter);
        EXPECT_EQ(admitted, c.admitted) << c.category->name << " with " << c.picks.size() << " picks";
    }
}

} // namespace
} // namespace pcw
