#pragma once
// An assembled PC: its parts, software, BIOS settings, mining state and origin, with every rule the
// workshop, the simulated PC, the orders and mining rely on.
//
// A PC may lack parts (a customer's PC, one read from an old save): sums, averages and scores skip
// what is missing, and a check that needs a missing part reports InstallComponentBeforeContinuing.
// The plain JSON form writes a missing part as a zero record; a slot whose part has neither id nor
// model counts as empty everywhere (see the Installed... accessors).
//
// Implemented in PC.cpp (record, assembly checks), PCValue.cpp (prices, scores, BIOS),
// PCRequirement.cpp (order requirements, part changes), PCMining.cpp (mining) and PCRandom.cpp.
#include <optional>
#include <string>
#include <vector>

#include "core/BIOS.h"
#include "core/BuildingTask.h"
#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HDD.h"
#include "core/HWCategory.h"
#include "core/JsonValue.h"
#include "core/Mining.h"
#include "core/MotherBoard.h"
#include "core/PCCase.h"
#include "core/PCEvaluation.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/SoftWare.h"
#include "core/VideoCard.h"
#include "engine/Color.h"

namespace pcw {

enum class OwnShopProductAffordability : int32_t;

struct PC {
    HWSourceType source = HWSourceType::Created;
    std::string hwHash;
    MiningInfo miningInfo;
    std::optional<PCCase> pcCase;
    std::optional<MotherBoard> motherBoard;
    std::optional<CPU> cpu;
    std::vector<VideoCard> videoCards;
    std::vector<RAM> RAMs;
    std::vector<HDD> HDDs;
    std::vector<SSD> SSDs;
    std::optional<PowerSupply> powerSupply;
    std::optional<Cooler> cooler;
    SoftWare softWare;
    std::optional<BIOS> bios;

    PCW_FIELDS(PC, source, hwHash, miningInfo, pcCase, motherBoard, cpu, videoCards, RAMs, HDDs, SSDs,
               powerSupply, cooler, softWare, bios)

    PC() = default;
    PC(PCCase pcCase, MotherBoard motherBoard, CPU cpu, std::vector<VideoCard> videoCards,
       std::vector<RAM> RAMs, std::vector<HDD> HDDs, std::vector<SSD> SSDs, PowerSupply powerSupply,
       Cooler cooler, SoftWare softWare);

    // ---- record ------------------------------------------------------------------------------------

    // The part in a slot, or null when the slot is empty or holds a zero record.
    const PCCase* InstalledCase() const;
    const MotherBoard* InstalledBoard() const;
    const CPU* InstalledCPU() const;
    const PowerSupply* InstalledPowerSupply() const;
    const Cooler* InstalledCooler() const;
    // The BIOS, or null when there is none or it is a zero record.
    const BIOS* InstalledBIOS() const;
    // Empties the slots that hold zero records (a PC read from the plain form).
    PC& DropEmptySlots();

    // A deep copy; shares nothing with this PC.
    PC Copy() const { return *this; }
    // A new random 5-character id.
    PC& CreateHWHash();
    PC& SetPCSource(HWSourceType type) {
        source = type;
        return *this;
    }

    // ---- assembly checks ---------------------------------------------------------------------------
    // Each checks the part against this PC as it is and reports through buildingResult before it
    // returns: the completed task once; or one error; or each warning, then the completed task. The PC
    // is not changed: the caller puts the part in on the completed task.

    void AddHW(const PCCase& obj, const BuildingResult& buildingResult) const;
    void AddHW(const MotherBoard& obj, const BuildingResult& buildingResult) const;
    void AddHW(const CPU& obj, const BuildingResult& buildingResult) const;
    void AddHW(const VideoCard& obj, const BuildingResult& buildingResult) const;
    void AddHW(const RAM& obj, const BuildingResult& buildingResult) const;
    void AddHW(const HDD& obj, const BuildingResult& buildingResult) const;
    void AddHW(const SSD& obj, const BuildingResult& buildingResult) const;
    void AddHW(const PowerSupply& obj, const BuildingResult& buildingResult) const;
    void AddHW(const Cooler& obj, const BuildingResult& buildingResult) const;

    // Case, board, processor, power supply, cooler, a memory stick and a drive (cards are optional).
    bool isCompleted() const;
    // Every warning and error of the PC as built, and GPUMissing when nothing gives a picture; empty
    // when the PC may start. An incomplete PC gives the one error InstallComponentBeforeContinuing.
    std::vector<BuildingTask> GetBuildingExceptions() const;

    // ---- value, scores, BIOS -----------------------------------------------------------------------

    // Dollars on an instant sale: each part at half to full factory price by its wear.
    float GetInstantlyPrice() const;
    float GetFactoryCost() const;
    // Averages over the parts present (0 for a PC without parts).
    float GetRating() const;
    float GetWear() const;
    engine::Color GetRarityColor() const;
    OwnShopProductAffordability GetAffordabilityByPrice(float price) const;
    PCEvaluation GetBenchmarkEvaluation() const;
    // The average ratio of the BIOS clocks to the parts' clocks; 1 when there is nothing to compare.
    float GetOveclockingPerfomanceMultiplier() const;
    // A new BIOS at its defaults.
    void InitializeBIOS();
    // The defaults into the BIOS (made first when there is none).
    void ResetBIOSToDefault();
    // At least one stick (card), all with the first one's shortName.
    bool RAMOverclockingAllowed() const;
    bool GPUOverclockingAllowed() const;

    // ---- order requirements and part changes -------------------------------------------------------

    // Whether the PC meets requirement `type` with the value `arg` (an order's stored JSON value). A
    // value that does not read, and a requirement on a missing part, fail.
    bool CheckRequirement(PCRequirementType type, const JsonValue& arg) const;
    // The categories in which this PC's parts differ from targetPC's, by part identity (hwHash).
    std::vector<HWCategory> GetHWChanges(const PC& targetPC) const;
    // Whether this PC differs from originalPC in a category not in allowedChanges (compared by name).
    bool IsStolenParts(const PC& originalPC, const std::vector<HWCategory>& allowedChanges) const;

    // ---- mining ------------------------------------------------------------------------------------

    // What the cards have mined since the start time, by the device clock and the installed context.
    // The PC is not changed.
    PCMiningResult GetMiningResult() const;
    PCMiningResult GetMiningResult(const MiningContext& context, const DateTime& now) const;
    // Adds the profit to the balance when applyBalance is set, then takes the result's cards.
    void ApplyMiningResult(const PCMiningResult& pcMiningResult, bool applyBalance);
    void ApplyMiningResult(const PCMiningResult& pcMiningResult, bool applyBalance, MiningContext& context);
    MiningPredictions CalculateMiningPredictions(float performance) const;
    MiningPredictions CalculateMiningPredictions(float performance, const MiningContext& context) const;

    // ---- random PC ---------------------------------------------------------------------------------

    // A complete, compatible PC of new catalogue parts, with a new id and BIOS; none (logged) when the
    // catalogue gives no complete PC in a bounded number of draws.
    static std::optional<PC> GenerateRandom();
    static constexpr int kRandomPCAttempts = 64;
};

} // namespace pcw
