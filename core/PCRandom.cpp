// PC: a random complete PC from the catalogue.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "core/PC.h"
#include "core/Random.h"
#include "engine/Log.h"

namespace pcw {
namespace {

constexpr std::string_view kTag = "[RANDOM PC] ";

// The catalogue records that pass, in catalogue order.
template <class T, class Keep> std::vector<const T*> Candidates(const std::vector<T>& list, Keep keep) {
    std::vector<const T*> out;
    for (const T& record : list)
        if (keep(record)) out.push_back(&record);
    return out;
}

template <class T> const T* Pick(const std::vector<const T*>& candidates) {
    if (candidates.empty()) return nullptr;
    return candidates[Random::Shared().Index(candidates.size())];
}

bool Is(Rarity r, Rarity a) {
    return r == a;
}

// The processor's memory clock limit for a stick of this type (of a combined type: the higher one).
float MemoryClockLimit(const CPU& cpu, RAMType type) {
    switch (type) {
    case RAMType::DDR2:
        return cpu.maxSupportedDDR2Frequency;
    case RAMType::DDR3:
        return cpu.maxSupportedDDR3Frequency;
    case RAMType::DDR4:
        return cpu.maxSupportedDDR4Frequency;
    case RAMType::DDR2_3:
        return std::max(cpu.maxSupportedDDR2Frequency, cpu.maxSupportedDDR3Frequency);
    case RAMType::DDR3_4:
        return std::max(cpu.maxSupportedDDR3Frequency, cpu.maxSupportedDDR4Frequency);
    }
    return 0.0f;
}

// One draw; the PC may come out incomplete when the catalogue has no fitting memory or supply.
std::optional<PC> Draw() {
    PC pc;

    const PCCase* box = Pick(Candidates(HardWareDB::PCCases(), [](const PCCase& c) {
        return !Is(c.rarity, Rarity::Exclusive) && !Is(c.rarity, Rarity::Santa) &&
               !Is(c.rarity, Rarity::Innovation);
    }));
    if (!box) return std::nullopt;
    PCCase chosenCase = MakeOwnedItem(*box);
    // The first seven colours; Violet and Gradient are never drawn.
    chosenCase.color = static_cast<PCCaseColor>(Random::Shared().Int(0, 7));
    pc.pcCase = std::move(chosenCase);

    const MotherBoard* boardRecord = Pick(Candidates(HardWareDB::motherBoards(), [&](const MotherBoard& b) {
        const auto& ff = pc.pcCase->suppff;
        return std::find(ff.begin(), ff.end(), b.ff) != ff.end() && !Is(b.rarity, Rarity::Exclusive);
    }));
    if (!boardRecord) return std::nullopt;
    pc.motherBoard = MakeOwnedItem(*boardRecord);
    const MotherBoard& board = *pc.motherBoard;

    const CPU* cpuRecord = Pick(Candidates(HardWareDB::cpus(), [&](const CPU& c) {
        return c.socket == board.socket && !Is(c.rarity, Rarity::Innovation) &&
               !Is(c.rarity, Rarity::Exclusive);
    }));
    if (!cpuRecord) return std::nullopt;
    pc.cpu = MakeOwnedItem(*cpuRecord);
    const CPU& processor = *pc.cpu;

    // Memory: one model, up to countRAM - 1 sticks while the board's and the processor's limits allow.
    const int sticks = Random::Shared().Int(1, board.countRAM);
    const RAM* ramRecord = Pick(Candidates(HardWareDB::RAMs(), [&](const RAM& r) {
        return r.ramType == board.ramType.value && r.frequencyOfRAM <= board.maxFreqRAM &&
               static_cast<float>(r.frequencyOfRAM) <= MemoryClockLimit(processor, r.ramType) &&
               !Is(r.rarity, Rarity::Exclusive);
    }));
    if (ramRecord) {
        const float stickGb = ramRecord->sizeOfRAM.ToGb().size;
        const float boardGb = board.maxSizeRAM.ToGb().size;
        const float cpuGb = processor.maxSupportedMemorySize.ToGb().size;
        float total = 0.0f;
        for (int i = 0; i < sticks; ++i) {
            if (boardGb >= total + stickGb && cpuGb >= total + stickGb) {
                pc.RAMs.push_back(MakeOwnedItem(*ramRecord));
                total += stickGb;
            }
        }
    }

    // Cards: all of one model; at least one when the processor has no graphics of its own.
    const int cards =
        Random::Shared().Int(processor.integratedGPU == IntegratedGPU::none ? 1 : 0, board.slots.PCIEx16);
    const VideoCard* cardRecord = Pick(Candidates(HardWareDB::videoCards(), [](const VideoCard& v) {
        return !Is(v.rarity, Rarity::Exclusive) && !Is(v.rarity, Rarity::Santa);
    }));
    if (cards > 0 && !cardRecord) return std::nullopt;
    for (int i = 0; i < cards; ++i)
        pc.videoCards.push_back(MakeOwnedItem(*cardRecord));

    // Drives: at least one SATA port and one M.2 slot stay free where the board has any.
    const int sata = Random::Shared().Int(1, board.sataC);
    const int hdds = Random::Shared().Int(0, sata);
    const int m2 = Random::Shared().Int(0, board.M2C);
    const auto hddCandidates =
        Candidates(HardWareDB::HDDs(), [](const HDD& d) { return !Is(d.rarity, Rarity::Exclusive); });
    const auto sataSSDs = Candidates(HardWareDB::SSDs(), [](const SSD& d) {
        return d.formFactor == FormFactor::FF_2_5 && !Is(d.rarity, Rarity::Exclusive);
    });
    const auto m2SSDs = Candidates(HardWareDB::SSDs(), [](const SSD& d) {
        return d.formFactor == FormFactor::FF_M2 && !Is(d.rarity, Rarity::Exclusive);
    });
    for (int i = 0; i < hdds; ++i)
        if (const HDD* d = Pick(hddCandidates)) pc.HDDs.push_back(MakeOwnedItem(*d));
    for (int i = 0; i < sata - hdds; ++i)
        if (const SSD* d = Pick(sataSSDs)) pc.SSDs.push_back(MakeOwnedItem(*d));
    for (int i = 0; i < m2; ++i)
        if (const SSD* d = Pick(m2SSDs)) pc.SSDs.push_back(MakeOwnedItem(*d));

    // The first supply in catalogue order that powers what is in.
    for (const PowerSupply& supply : HardWareDB::PowerSupplys()) {
        if (Is(supply.rarity, Rarity::Exclusive)) continue;
        bool fits = false;
        pc.AddHW(supply, [&](const BuildingTask& task) { fits = fits || task.isCompleted; });
        if (fits) {
            pc.powerSupply = MakeOwnedItem(supply);
            break;
        }
    }

    const Cooler* coolerRecord = Pick(Candidates(HardWareDB::Coolers(), [&](const Cooler& c) {
        return c.SupportsSocket(board.socket) && !Is(c.rarity, Rarity::Exclusive);
    }));
    if (coolerRecord) pc.cooler = MakeOwnedItem(*coolerRecord);

    pc.CreateHWHash();
    pc.InitializeBIOS();
    return pc;
}

} // namespace

std::optional<PC> PC::GenerateRandom() {
    for (int attempt = 0; attempt < kRandomPCAttempts; ++attempt) {
        std::optional<PC> pc = Draw();
        if (pc && pc->isCompleted()) return pc;
    }
    engine::Log::Write(std::string(kTag) + "The catalogue gave no complete PC in " +
                       std::to_string(kRandomPCAttempts) + " draws");
    return std::nullopt;
}

} // namespace pcw
