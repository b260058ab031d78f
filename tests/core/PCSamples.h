/*
 * Builds sample parts that fit one another and joins them into a PC that passes the power-on
 * check. Each function returns a fresh value, so a test can change one field and hand the part to
 * a check without touching other tests. The sockets, form factors, memory types, plugs and limits
 * are tuned to each other, and FullPC assigns the parts directly, without running the checks.
 * Changing a number here therefore shifts expected results in the mining and assembly tests.
 */
#pragma once
// Parts that fit together, and a complete PC made of them, for the PC model's tests.
#include <string>
#include <vector>

#include "core/PC.h"

namespace pcw::pc_samples {

// Takes ATX and micro ATX boards. Mini ITX is left out, and a test relies on that to get a form
// factor error.
inline PCCase Tower() {
    PCCase c;
    c.hwHash = "CASE1";
    c.manufacturer = "Boxwell";
    c.model = "Tower 3";
    c.factoryPrice = 50.0f;
    c.wear = 100.0f;
    c.rating = 3.0f;
    c.suppff = {FormFactor::FF_ATX, FormFactor::FF_MICRO_ATX};
    return c;
}

// Sets the limits that the checks run into: 32 GB of memory, 4 sticks, 2 cards, 4 SATA ports and
// one M.2 slot.
inline MotherBoard Board() {
    MotherBoard b;
    b.hwHash = "MB001";
    b.manufacturer = "Arkboard";
    b.model = "Z1";
    b.factoryPrice = 150.0f;
    b.wear = 100.0f;
    b.rating = 4.0f;
    b.purpose = Purpose::Games;
    b.socket = Socket::LGA1151;
    b.chipset = Chipset::INTELZ270;
    b.ff = FormFactor::FF_ATX;
    b.ramType = SupportedRAMType(RAMType::DDR4);
    b.maxSizeRAM = MemorySize(32.0f, MemoryUnit::Gb);
    b.slots = Slots(2);
    b.mbPower = MBPower::MBP_24;
    b.cpuPower = CPUPower::CPUP_8;
    b.countRAM = 4;
    b.maxFreqRAM = 2666;
    b.sataC = 4;
    b.M2C = 1;
    return b;
}

// Has no integrated graphics, so FullPC needs its video card to start. Its memory limit of 64 GB
// lies above the board's 32 GB, so a test must lower it to see the processor's own warning.
inline CPU Processor() {
    CPU c;
    c.hwHash = "CPU01";
    c.manufacturer = "Corelon";
    c.model = "C7 7700";
    c.factoryPrice = 300.0f;
    c.wear = 100.0f;
    c.rating = 5.0f;
    c.purpose = Purpose::Games;
    c.countOfCores = 4;
    c.countOfThreads = 8;
    c.socket = Socket::LGA1151;
    c.frequency = 3400;
    c.lithography = 14;
    c.supportedRAM = SupportedRAMType(RAMType::DDR4);
    c.maxSupportedMemorySize = MemorySize(64.0f, MemoryUnit::Gb);
    c.maxSupportedDDR4Frequency = 2400.0f;
    c.integratedGPU = IntegratedGPU::none;
    return c;
}

// The model is built from the whole gigabytes, so 8 GB gives "M8" and sticks of different size
// also differ in model.
inline RAM Stick(std::string hash = "RAM01", std::string maker = "Memtex", float gb = 8.0f) {
    RAM r;
    r.hwHash = std::move(hash);
    r.manufacturer = std::move(maker);
    r.model = "M" + std::to_string(static_cast<int>(gb));
    r.factoryPrice = 40.0f;
    r.wear = 100.0f;
    r.rating = 3.0f;
    r.ramType = RAMType::DDR4;
    r.sizeOfRAM = MemorySize(gb, MemoryUnit::Gb);
    r.frequencyOfRAM = 2400;
    return r;
}

// The price of 975 enters the mining yield directly, and the expected profits are written out with
// it.
inline VideoCard Card(std::string hash = "VC001", std::string model = "G1060", VCPower power = VCPower::VC8) {
    VideoCard v;
    v.hwHash = std::move(hash);
    v.manufacturer = "Pixelwerk";
    v.chipManufacturer = "Verdant";
    v.model = std::move(model);
    v.factoryPrice = 975.0f;
    v.wear = 100.0f;
    v.rating = 4.0f;
    v.purpose = Purpose::Games;
    v.coreFrequency = 1500;
    v.memoryFrequency = 7000;
    v.vcPower = power;
    return v;
}

inline HDD Disk(std::string hash = "HDD01", float gb = 1000.0f) {
    HDD d;
    d.hwHash = std::move(hash);
    d.manufacturer = "Spinmax";
    d.model = "S1";
    d.factoryPrice = 45.0f;
    d.wear = 100.0f;
    d.cInterface = CInterface::SATA;
    d.size = MemorySize(gb, MemoryUnit::Gb);
    d.formFactor = FormFactor::FF_3_5;
    return d;
}

// The m2 flag switches interface, form factor and model together, so that a drive never mixes the
// two kinds.
inline SSD Flash(std::string hash = "SSD01", bool m2 = false, float gb = 256.0f) {
    SSD s;
    s.hwHash = std::move(hash);
    s.manufacturer = "Flashly";
    s.model = m2 ? "N2" : "F2";
    s.factoryPrice = 60.0f;
    s.wear = 100.0f;
    s.cInterface = m2 ? CInterface::M2 : CInterface::SATA;
    s.formFactor = m2 ? FormFactor::FF_M2 : FormFactor::FF_2_5;
    s.size = MemorySize(gb, MemoryUnit::Gb);
    return s;
}

// Has two 6+2 plugs for cards: enough for two VC8 cards or one VC8_8 card, but not for more.
inline PowerSupply Supply() {
    PowerSupply p;
    p.hwHash = "PSU01";
    p.manufacturer = "Voltix";
    p.model = "VX 600";
    p.factoryPrice = 70.0f;
    p.wear = 100.0f;
    p.power = 600;
    p.mbPower = MBPower::MBP_24;
    p.cpuPower = CPUPower::CPUP_8;
    p.countOfSATA = 4;
    p.countOfPCIE_6_2 = 2;
    return p;
}

// Supports AM4 besides the board's LGA1151. A test that wants a socket error has to narrow this
// list.
inline Cooler Fan() {
    Cooler c;
    c.hwHash = "COOL1";
    c.manufacturer = "Frostline";
    c.model = "F120";
    c.factoryPrice = 25.0f;
    c.wear = 100.0f;
    c.coolerType = CoolerType::BoxCooler;
    c.suppSockets = {Socket::LGA1151, Socket::AM4};
    return c;
}

// Case, board, processor, one stick, one card, one hard disk, supply and cooler: starts as it is.
inline PC FullPC() {
    PC pc;
    pc.pcCase = Tower();
    pc.motherBoard = Board();
    pc.cpu = Processor();
    pc.RAMs = {Stick()};
    pc.videoCards = {Card()};
    pc.HDDs = {Disk()};
    pc.powerSupply = Supply();
    pc.cooler = Fan();
    return pc;
}

} // namespace pcw::pc_samples
