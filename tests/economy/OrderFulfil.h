/*
 * Turns an order into a PC that should satisfy it, so tests can tell whether the order can be met
 * at all. Fulfil walks the requirements once and changes a copy of the given PC, taking parts from
 * the lists of HardWareDB, which must be loaded first. MeetingPC feeds it the customer's PC or a
 * run of random PCs and keeps a result only after PC::CheckRequirement accepts every requirement.
 * The caller's order and PC stay unchanged.
 */
#pragma once
// A PC made to meet an order with catalogue parts, as a player would make it: the parts each
// requirement names go in (the ones the reward pays for), and the software is set up.
#include <optional>
#include <string>

#include "core/HardWareDB.h"
#include "core/MemorySize.h"
#include "core/PC.h"
#include "core/PCRequirement.h"
#include "player/OrdersSystem.h"

namespace pcw::order_fulfil {

// Works on its own copy of the PC. Requirement kinds without a case, such as Socket or Purpose,
// leave the PC as it came, so a starting PC that lacks them stays unsuitable.
inline PC Fulfil(const Order& o, PC pc) {
    // Catalogue order decides: the first entry that passes is copied out, and no match gives an
    // empty optional that leaves the PC unchanged. The front() inside decltype is never evaluated,
    // so an empty list is no problem.
    const auto firstOf = [](const auto& list, auto keep) {
        for (const auto& r : list)
            if (keep(r)) return std::optional(r);
        return decltype(std::optional(list.front()))();
    };
    using Req = PCRequirementType;
    for (const auto& [key, value] : o.requirements) {
        const std::string text = RequirementValueText(value);
        switch (key) {
        case Req::CPUBenchmark: {
            const float v = *ReadRequirementValue<float>(value);
            if (auto c = firstOf(HardWareDB::cpus(), [&](const CPU& c) {
                    return c.socket == pc.cpu->socket && c.GetBenchmarkEvaluation() > v;
                }))
                pc.cpu = *c;
            break;
        }
        case Req::RAMSize: {
            float total = 0;
            for (const RAM& r : pc.RAMs)
                total += r.sizeOfRAM.ToGb().size;
            // One stick must close the gap exactly: with 8 GB fitted and 16 asked, only an 8 GB
            // stick is added. The asked size is read without conversion, so it has to be in GB.
            const float extra = ReadRequirementValue<MemorySize>(value)->size - total;
            if (extra <= 0) break;
            if (auto r = firstOf(HardWareDB::RAMs(),
                                 [&](const RAM& r) { return r.sizeOfRAM.ToGb().size == extra; }))
                pc.RAMs.push_back(*r);
            break;
        }
        case Req::VideocardsBenchmark: {
            const float v = *ReadRequirementValue<float>(value);
            for (const VideoCard& c : HardWareDB::videoCards()) {
                // A card's score depends on the PC around it, so each card is tried in a copy with
                // its BIOS reset, and the first copy that reaches the value replaces the PC.
                PC changed = pc;
                if (changed.videoCards.empty())
                    changed.videoCards.push_back(c);
                else
                    changed.videoCards.front() = c;
                changed.ResetBIOSToDefault();
                if (changed.GetBenchmarkEvaluation().vc >= v) {
                    pc = changed;
                    break;
                }
            }
            break;
        }
        case Req::TotalDriveMemorySize:
            if (auto d = firstOf(HardWareDB::HDDs(), [](const HDD& d) { return d.size.ToGb().size >= 512; }))
                pc.HDDs.push_back(*d);
            break;
        case Req::SSD:
            if (auto s = firstOf(HardWareDB::SSDs(),
                                 [](const SSD& s) { return s.formFactor == FormFactor::FF_2_5; }))
                pc.SSDs.push_back(*s);
            break;
        case Req::M2SSD:
            if (auto s = firstOf(HardWareDB::SSDs(),
                                 [](const SSD& s) { return s.formFactor == FormFactor::FF_M2; }))
                pc.SSDs.push_back(*s);
            break;
        case Req::PSPower: {
            const int v = *ReadRequirementValue<int32_t>(value);
            if (pc.powerSupply->power >= v) break;
            if (auto p =
                    firstOf(HardWareDB::PowerSupplys(), [&](const PowerSupply& p) { return p.power >= v; }))
                pc.powerSupply = *p;
            break;
        }
        case Req::WaterCooler:
            if (pc.cooler->coolerType == CoolerType::WaterCooler) break;
            if (auto c = firstOf(HardWareDB::Coolers(),
                                 [](const Cooler& c) { return c.coolerType == CoolerType::WaterCooler; }))
                pc.cooler = *c;
            break;
        case Req::InstallOS: {
            // LINUX stays the choice when no catalogue system has the asked name.
            OS os = OS::LINUX;
            for (const OS& s : HardWareDB::OSs())
                if (s.osName == text) os = s;
            pc.softWare.InstallOS(os);
            break;
        }
        case Req::Games:
            for (const OSProgram& p : HardWareDB::OSPrograms())
                if (p.programName == text) pc.softWare.programs.push_back(p);
            break;
        default:
            break;
        }
    }
    if (!pc.softWare.IsOSInstalled()) pc.softWare.InstallOS(OS::LINUX);
    pc.softWare.viruses = 0;
    pc.softWare.trashSize = 0;
    pc.softWare.driversRelevance = OSDriversRelevance::Fresh;
    // Comes after all part changes, so the BIOS defaults belong to the final hardware.
    pc.ResetBIOSToDefault();
    return pc;
}

// The order's customer PC made to meet it; for a Create order the first random catalogue PC that
// does once its parts are added (none within the draws).
inline std::optional<PC> MeetingPC(const Order& o, int draws = 50000) {
    // Fulfil reports no failure when the catalogue has no fitting part, so each requirement is
    // checked on the finished PC.
    const auto meets = [&](const PC& pc) {
        for (const auto& [kind, value] : o.requirements)
            if (!pc.CheckRequirement(kind, value)) return false;
        return true;
    };
    if (o.pcObject) {
        PC pc = Fulfil(o, *o.pcObject);
        return meets(pc) ? std::optional(pc) : std::nullopt;
    }
    // A failed GenerateRandom uses up a draw too, which bounds the loop.
    for (int i = 0; i < draws; ++i)
        if (auto drawn = PC::GenerateRandom()) {
            PC pc = Fulfil(o, *drawn);
            if (meets(pc)) return pc;
        }
    return std::nullopt;
}

} // namespace pcw::order_fulfil
