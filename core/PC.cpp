/*
 * Checks whether parts fit together in a PC and reports the outcome through a callback. The AddHW
 * overloads read what is already in the PC, so the order of assembly matters: the case comes
 * before the board, the board before the parts that plug into it, and the processor before memory.
 * An error ends a check at once, while warnings still lead to the completed task.
 * GetBuildingExceptions rebuilds a whole PC inside an empty one and collects what the same checks
 * report.
 */
#include "core/PC.h"

#include <algorithm>
#include <utility>

#include "core/EditorHelper.h"
#include "core/EnumController.h"
#include "core/HWValueTypes.h"
#include "core/PCParts.h"

namespace pcw {
namespace {

// The pointer leads into the slot itself, so it holds only until that slot is reset or destroyed.
template <class T> const T* Present(const std::optional<T>& slot) {
    return SlotHoldsPart(slot) ? &*slot : nullptr;
}

template <class T> void DropIfEmpty(std::optional<T>& slot) {
    if (slot && !Present(slot)) slot.reset();
}

std::string Decimal(int32_t v) {
    return std::to_string(v);
}

// Reports and returns; the three report shapes of a check.
void Completed(const BuildingResult& report) {
    if (report) report(BuildingTask::COMPLETED);
}
// Callers write `return Error(...)`, which reports and leaves the check in one step, so no
// completed task can follow.
void Error(const BuildingResult& report, BuildingException reason, std::vector<std::string> args = {}) {
    if (!report) return;
    BuildingTask task(reason);
    task.SetError();
    if (!args.empty()) task.SetArgs(std::move(args));
    report(task);
}
void Warning(const BuildingResult& report, BuildingException reason, std::vector<std::string> args = {}) {
    if (!report) return;
    BuildingTask task(reason);
    task.SetWarning();
    if (!args.empty()) task.SetArgs(std::move(args));
    report(task);
}
// A check asked before the slot it reads is filled.
void Missing(const BuildingResult& report) {
    Error(report, BuildingException::InstallComponentBeforeContinuing);
}

// A value without a member name is shown as its number, so the message still has its argument.
std::string RAMTypeName(RAMType type) {
    if (auto name = EnumMemberName(type)) return std::string(*name);
    return Decimal(static_cast<int32_t>(type));
}

int32_t SataSSDCount(const std::vector<SSD>& ssds) {
    return static_cast<int32_t>(std::count_if(ssds.begin(), ssds.end(),
                                              [](const SSD& s) { return s.cInterface == CInterface::SATA; }));
}

// PCIe power plugs a card takes from the supply.
int64_t PowerPlugs(VCPower power) {
    // Two VC8_8 cards and one VC6 card take 2 + 2 + 1 = 5 plugs; a value not listed takes none.
    switch (power) {
    case VCPower::VC6:
    case VCPower::VC8:
        return 1;
    case VCPower::VC8_8:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// Source, id, mining state and BIOS are not taken here and keep their defaults.
PC::PC(PCCase pcCase, MotherBoard motherBoard, CPU cpu, std::vector<VideoCard> videoCards,
       std::vector<RAM> RAMs, std::vector<HDD> HDDs, std::vector<SSD> SSDs, PowerSupply powerSupply,
       Cooler cooler, SoftWare softWare)
    : pcCase(std::move(pcCase)), motherBoard(std::move(motherBoard)), cpu(std::move(cpu)),
      videoCards(std::move(videoCards)), RAMs(std::move(RAMs)), HDDs(std::move(HDDs)), SSDs(std::move(SSDs)),
      powerSupply(std::move(powerSupply)), cooler(std::move(cooler)), softWare(std::move(softWare)) {}

const PCCase* PC::InstalledCase() const {
    return Present(pcCase);
}
const MotherBoard* PC::InstalledBoard() const {
    return Present(motherBoard);
}
const CPU* PC::InstalledCPU() const {
    return Present(cpu);
}
const PowerSupply* PC::InstalledPowerSupply() const {
    return Present(powerSupply);
}
const Cooler* PC::InstalledCooler() const {
    return Present(cooler);
}
const BIOS* PC::InstalledBIOS() const {
    if (!bios || bios->IsEmpty()) return nullptr;
    return &*bios;
}

// Only the single slots are cleaned; entries in the card, memory and drive lists stay as they are.
PC& PC::DropEmptySlots() {
    DropIfEmpty(pcCase);
    DropIfEmpty(motherBoard);
    DropIfEmpty(cpu);
    DropIfEmpty(powerSupply);
    DropIfEmpty(cooler);
    if (bios && bios->IsEmpty()) bios.reset();
    return *this;
}

PC& PC::CreateHWHash() {
    hwHash = EditorHelper::createUserHash(EditorHelper::kItemHashLength);
    return *this;
}

// ---- assembly checks ---------------------------------------------------------------------------------

void PC::AddHW(const PCCase&, const BuildingResult& buildingResult) const {
    Completed(buildingResult);
}

void PC::AddHW(const MotherBoard& obj, const BuildingResult& buildingResult) const {
    const PCCase* box = InstalledCase();
    if (!box) return Missing(buildingResult);
    // A case with an empty list of form factors refuses every board.
    if (std::find(box->suppff.begin(), box->suppff.end(), obj.ff) == box->suppff.end())
        return Error(buildingResult, BuildingException::MotherBoardFormFactor,
                     {EnumController::EnumToString(obj.ff)});
    Completed(buildingResult);
}

void PC::AddHW(const CPU& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    if (obj.socket != board->socket)
        return Error(buildingResult, BuildingException::WrongSocket,
                     {EnumController::EnumToString(board->socket), EnumController::EnumToString(obj.socket)});
    Completed(buildingResult);
}

void PC::AddHW(const VideoCard& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    // The new card is not in the list yet, hence >=: with 2 slots a second card passes (1 < 2) and
    // a third fails (2 >= 2).
    if (static_cast<int64_t>(videoCards.size()) >= board->slots.PCIEx16)
        return Error(buildingResult, BuildingException::PCIESlotsLimit, {Decimal(board->slots.PCIEx16)});
    if (!videoCards.empty()) {
        const std::string name = obj.shortName();
        const bool differs = std::any_of(videoCards.begin(), videoCards.end(),
                                         [&](const VideoCard& c) { return c.shortName() != name; });
        if (differs) Warning(buildingResult, BuildingException::VideoCardModelDifference);
    }
    Completed(buildingResult);
}

void PC::AddHW(const RAM& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    const CPU* processor = InstalledCPU();
    // The processor is needed as well, because its memory limit is read further down.
    if (!board || !processor) return Missing(buildingResult);
    if (static_cast<int64_t>(RAMs.size()) >= board->countRAM)
        return Error(buildingResult, BuildingException::RAMCountLimit, {Decimal(board->countRAM)});
    if (!(SupportedRAMType(obj.ramType) == board->ramType))
        return Error(buildingResult, BuildingException::MBRAMType,
                     {board->ramType.ToString(), RAMTypeName(obj.ramType)});
    // A size over either limit only warns and the stick still completes; one over both limits
    // gives two warnings, the board's first.
    if (obj.sizeOfRAM > board->maxSizeRAM)
        Warning(buildingResult, BuildingException::MBRAMSizeLimit, {board->maxSizeRAM.ToString()});
    if (obj.sizeOfRAM > processor->maxSupportedMemorySize)
        Warning(buildingResult, BuildingException::CPURAMSizeLimit,
                {processor->maxSupportedMemorySize.ToString()});
    if (!RAMs.empty()) {
        const std::string name = obj.shortName();
        const bool differs =
            std::any_of(RAMs.begin(), RAMs.end(), [&](const RAM& r) { return r.shortName() != name; });
        if (differs) Warning(buildingResult, BuildingException::RAMModelDifference);
    }
    Completed(buildingResult);
}

void PC::AddHW(const HDD&, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    // Only hard disks count here; SATA SSDs are counted against the ports by the SSD check.
    if (static_cast<int64_t>(HDDs.size()) >= board->sataC)
        return Error(buildingResult, BuildingException::HDDSATALimit, {Decimal(board->sataC)});
    Completed(buildingResult);
}

void PC::AddHW(const SSD& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    const int64_t sata = SataSSDCount(SSDs);
    const int64_t m2 =
        std::count_if(SSDs.begin(), SSDs.end(), [](const SSD& s) { return s.cInterface == CInterface::M2; });
    // Hard disks and SATA SSDs share the board's ports: with 4 ports, 2 disks and 2 SATA SSDs,
    // another SATA SSD fails, as 2 + 2 >= 4. An M2 drive is measured only against M2C.
    if (obj.cInterface == CInterface::SATA && static_cast<int64_t>(HDDs.size()) + sata >= board->sataC)
        return Error(buildingResult, BuildingException::SSDSATALimit, {Decimal(board->sataC)});
    if (obj.cInterface == CInterface::M2 && m2 >= board->M2C)
        return Error(buildingResult, BuildingException::SSDM2Limit, {Decimal(board->M2C)});
    Completed(buildingResult);
}

// Counts the cards and drives in the PC at this moment. Their own checks do not look at the
// supply, so a pass here says nothing about parts added later.
void PC::AddHW(const PowerSupply& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    // A 20-pin plug fits only a 20-pin board; 20+4 and 24 fit every board.
    if (obj.mbPower == MBPower::MBP_20 && board->mbPower != MBPower::MBP_20)
        return Error(buildingResult, BuildingException::PSMBPowerError, {board->MBPowerPinText()});
    // The numeric order of CPUPower ranks the plugs, so reordering its members would change which
    // supplies pass. The second clause lets a 4+4 plug feed an 8-pin board whatever that order is.
    const bool cpuFits = static_cast<int32_t>(obj.cpuPower) >= static_cast<int32_t>(board->cpuPower) ||
                         (obj.cpuPower == CPUPower::CPUP_4_4 && board->cpuPower == CPUPower::CPUP_8);
    if (!cpuFits)
        return Error(buildingResult, BuildingException::PSCPUPowerError, {board->CPUPowerPinText()});
    // Takes each card's need off the supply's plugs: with 2 plugs, one VC8_8 card leaves 0 and
    // passes, and a VC6 card beside it gives -1 and fails.
    int64_t plugs = obj.countOfPCIE_6_2;
    for (const VideoCard& card : videoCards)
        plugs -= PowerPlugs(card.vcPower);
    if (plugs < 0) return Error(buildingResult, BuildingException::PSVCPowerError);
    if (static_cast<int64_t>(obj.countOfSATA) < static_cast<int64_t>(HDDs.size()) + SataSSDCount(SSDs))
        return Error(buildingResult, BuildingException::PSSATAPowerError);
    Completed(buildingResult);
}

// Compares with the board's socket, not the processor's, so a cooler can be checked before a
// processor is in.
void PC::AddHW(const Cooler& obj, const BuildingResult& buildingResult) const {
    const MotherBoard* board = InstalledBoard();
    if (!board) return Missing(buildingResult);
    if (!obj.SupportsSocket(board->socket))
        return Error(buildingResult, BuildingException::CoolerNotSupportedSocket,
                     {EnumController::EnumToString(board->socket)});
    Completed(buildingResult);
}

// Tells that the parts are present, not that they fit each other; GetBuildingExceptions judges the
// fit.
bool PC::isCompleted() const {
    return InstalledCase() && InstalledBoard() && InstalledCPU() && !RAMs.empty() &&
           (!HDDs.empty() || !SSDs.empty()) && InstalledPowerSupply() && InstalledCooler();
}

std::vector<BuildingTask> PC::GetBuildingExceptions() const {
    std::vector<BuildingTask> result;
    if (!isCompleted()) {
        BuildingTask task(BuildingException::InstallComponentBeforeContinuing);
        task.SetError();
        result.push_back(std::move(task));
        return result;
    }
    // Completed tasks are dropped, so a PC without complaints gives an empty list.
    const BuildingResult collect = [&](const BuildingTask& task) {
        if (!task.isCompleted) result.push_back(task);
    };

    // The parts go back in one by one, in the workshop's order, each checked against those before it
    // and put in whatever the outcome. The checks only read their part, so it needs no copy of its own.
    PC trial;
    ForEachPart(*this, PartOrder::Stored, [&](const auto& part) {
        // The check must run before PutPart, or the part would count against itself: on a board
        // with one PCIEx16 slot the only card would fail, as 1 >= 1.
        trial.AddHW(part, collect);
        PutPart(trial, part);
    });

    // Asked after the replay, once the cards are in. The processor is read without a null check
    // because an incomplete PC has already returned above.
    if (trial.videoCards.empty() && trial.cpu->integratedGPU == IntegratedGPU::none) {
        BuildingTask task(BuildingException::GPUMissing);
        task.SetError();
        result.push_back(std::move(task));
    }
    return result;
}

} // namespace pcw
