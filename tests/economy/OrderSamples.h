#pragma once
// Catalogues for the order tests, made of the PC model's sample parts, and the catalogue the game
// ships.
#include <filesystem>
#include <string>

#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/RandomNameGenerator.h"
#include "tests/core/PCSamples.h"

namespace pcw::order_samples {

template <class P, class T> P Entry(T obj) {
    P p;
    p.model = obj.model;
    obj.hwHash.clear();
    p.obj = obj;
    return p;
}
template <class P> P SoftEntry(const OSProgram& obj) {
    P p;
    p.model = obj.programName;
    p.obj = obj;
    return p;
}

inline OS Windows() {
    return OS(40.0f, Rarity::Normal, "WINDOWS", "10", OSArchitecture{}, LicenseDuration::INFINITY_);
}
inline OSProgram Program(const std::string& name, float price) {
    return OSProgram(price, 0, Rarity::Normal, name, "1", LicenseDuration::INFINITY_);
}

// One part of each kind that fit together, and the parts the upgrade rules pick: a stronger CPU of
// the socket, sticks of 2, 4 and 8 GB, a stronger card, a large disk, both SSD forms, a stronger
// supply, a water cooler, a system and programs.
inline HWPattern Catalogue() {
    using namespace pc_samples;
    HWPattern p;
    p.pcCaseList = {Entry<PCCasePattern>(Tower())};
    p.motherBoardList = {Entry<MotherBoardPattern>(Board())};
    CPU strong = Processor();
    strong.model = "C9 9900";
    strong.frequency = 5000;
    strong.countOfCores = 8;
    strong.countOfThreads = 16;
    strong.factoryPrice = 480.0f;
    p.cpuList = {Entry<CPUPattern>(Processor()), Entry<CPUPattern>(strong)};
    p.ramList = {Entry<RAMPattern>(Stick("", "Memtex", 2.0f)), Entry<RAMPattern>(Stick("", "Memtex", 4.0f)),
                 Entry<RAMPattern>(Stick("", "Memtex", 8.0f))};
    VideoCard fast = Card("", "G2080");
    fast.coreFrequency = 3000;
    fast.memoryFrequency = 14000;
    fast.factoryPrice = 1400.0f;
    p.videoCardList = {Entry<VideoCardPattern>(Card()), Entry<VideoCardPattern>(fast)};
    p.hddList = {Entry<HDDPattern>(Disk("", 1000.0f))};
    p.ssdList = {Entry<SSDPattern>(Flash()), Entry<SSDPattern>(Flash("", true))};
    PowerSupply big = Supply();
    big.model = "VX 900";
    big.power = 900;
    big.factoryPrice = 120.0f;
    p.powerSupplyList = {Entry<PowerSupplyPattern>(Supply()), Entry<PowerSupplyPattern>(big)};
    Cooler water = Fan();
    water.model = "W240";
    water.coolerType = CoolerType::WaterCooler;
    water.factoryPrice = 90.0f;
    p.coolerList = {Entry<CoolerPattern>(Fan()), Entry<CoolerPattern>(water)};
    OSPattern os;
    os.model = "WINDOWS";
    os.obj = Windows();
    p.osList = {os};
    p.osPList = {SoftEntry<OSProgrammPattern>(Program("ESET", 30.0f)),
                 SoftEntry<OSProgrammPattern>(Program("RACER", 15.0f)),
                 SoftEntry<OSProgrammPattern>(Program("AVAST", 20.0f))};
    return p;
}

inline std::filesystem::path Asset(const std::string& name) {
    return std::filesystem::path(PCW_SOURCE_ASSETS) / name;
}

inline bool LoadShippedCatalogue() {
    return LoadHWDBFromFile(Asset("catalogue.json")) &&
           RandomNameGenerator::LoadNamesFromFile(Asset("names.json"));
}

inline void LoadNames() {
    RandomNameGenerator::LoadNamesFromText(
        R"({"boys":["Adam","Ben"],"girls":["Clara","Dana"],"last":["Doe"]})");
}

} // namespace pcw::order_samples
