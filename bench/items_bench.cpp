// Making a new owned item from a catalogue record (copy, restore, new id), per kind.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace pcw;

// A catalogue of a few hundred records per kind; the wanted model sits at the end, the worst case of
// the look-up.
template <class T, class Fill> void FillList(std::vector<T>& list, Fill fill) {
    // Emptying first makes a repeated fill replace the records instead of adding to them, so the
    // list holds exactly 300 and its last is always number 299.
    list.clear();
    for (int i = 0; i < 300; ++i) {
        T item;
        fill(item, i);
        list.push_back(item);
    }
}

void FillCatalogue() {
    // Generic, so one filler serves each kind that has these four fields. Makers repeat every 17
    // records while models stay distinct: record 299 becomes "Maker10", "Model 299", priced 399.
    auto hw = [](auto& item, int i) {
        item.manufacturer = "Maker" + std::to_string(i % 17);
        item.model = "Model " + std::to_string(i);
        item.factoryPrice = 100.0f + static_cast<float>(i);
        item.wear = 100.0f;
    };
    FillList(HardWareDB::PCCases(), [&](PCCase& c, int i) {
        hw(c, i);
        c.suppff = {FormFactor::FF_ATX, FormFactor::FF_MICRO_ATX};
        c.ps.manufacturer = "Maker";
        c.ps.model = "Built-in";
    });
    FillList(HardWareDB::motherBoards(), hw);
    FillList(HardWareDB::cpus(), [&](CPU& c, int i) {
        hw(c, i);
        c.thermalGrease.manufacturer = "Paste";
    });
    FillList(HardWareDB::RAMs(), hw);
    FillList(HardWareDB::videoCards(), [&](VideoCard& v, int i) {
        hw(v, i);
        v.chipManufacturer = "Chip";
    });
    FillList(HardWareDB::HDDs(), hw);
    FillList(HardWareDB::SSDs(), hw);
    FillList(HardWareDB::PowerSupplys(), hw);
    FillList(HardWareDB::Coolers(), [&](Cooler& c, int i) {
        hw(c, i);
        c.suppSockets = {Socket::LGA1151, Socket::AM4, Socket::LGA1150};
    });
    FillList(HardWareDB::ThermalGreases(), hw);
    // These records carry a name and a version in place of maker and model, so the shared filler
    // is not used. Names repeat every five records and only the version tells them apart: the last
    // is "System4", "v299".
    FillList(HardWareDB::OSs(), [](OS& o, int i) {
        o.osName = "System" + std::to_string(i % 5);
        o.version = "v" + std::to_string(i);
    });
    FillList(HardWareDB::OSPrograms(), [](OSProgram& p, int i) {
        p.programName = "Program" + std::to_string(i % 5);
        p.version = "v" + std::to_string(i);
    });
}

// The list is named by its accessor: the catalogue belongs to the run made here.
template <class T> void BM_NewOwnedItem(benchmark::State& state, std::vector<T>& (*catalogueList)()) {
    // Must come before the fill and outlive the loop, since the lists filled below belong to it.
    engine::Engine run;
    FillCatalogue();
    const std::vector<T>& list = catalogueList();
    // A fixed seed makes the draws from the shared generator the same on each run, so timings stay
    // comparable.
    Random::Shared().Seed(7);
    // A reference into the list, not a copy: refilling or growing the list during the loop would
    // leave it dangling.
    const T& source = list.back();
    // An inventory of a few dozen ids to check new ids against.
    std::unordered_set<std::string> held;
    for (int i = 0; i < 40; ++i)
        held.insert("id" + std::to_string(i));
    // Looks into the set by reference. New ids are not added to it, so each iteration checks
    // against the same 40.
    const HashTaken taken = [&](const std::string& id) { return held.count(id) > 0; };
    for (auto _ : state) {
        // The item dies at the end of each iteration, so its destruction is timed too.
        T item = MakeOwnedItem(source, taken);
        benchmark::DoNotOptimize(item);
    }
}

// The second argument only labels the case; T is deduced from the accessor's return type.
BENCHMARK_CAPTURE(BM_NewOwnedItem, PCCase, &HardWareDB::PCCases);
BENCHMARK_CAPTURE(BM_NewOwnedItem, MotherBoard, &HardWareDB::motherBoards);
BENCHMARK_CAPTURE(BM_NewOwnedItem, CPU, &HardWareDB::cpus);
BENCHMARK_CAPTURE(BM_NewOwnedItem, RAM, &HardWareDB::RAMs);
BENCHMARK_CAPTURE(BM_NewOwnedItem, VideoCard, &HardWareDB::videoCards);
BENCHMARK_CAPTURE(BM_NewOwnedItem, HDD, &HardWareDB::HDDs);
BENCHMARK_CAPTURE(BM_NewOwnedItem, SSD, &HardWareDB::SSDs);
BENCHMARK_CAPTURE(BM_NewOwnedItem, PowerSupply, &HardWareDB::PowerSupplys);
BENCHMARK_CAPTURE(BM_NewOwnedItem, Cooler, &HardWareDB::Coolers);
BENCHMARK_CAPTURE(BM_NewOwnedItem, ThermalGrease, &HardWareDB::ThermalGreases);
BENCHMARK_CAPTURE(BM_NewOwnedItem, OS, &HardWareDB::OSs);
BENCHMARK_CAPTURE(BM_NewOwnedItem, OSProgram, &HardWareDB::OSPrograms);

} // namespace

BENCHMARK_MAIN();
