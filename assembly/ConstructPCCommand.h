#pragma once
// Writes a workshop visit into the live record as a change by hwHash, never by copying the visit's
// inventory over the record (other services may have changed it meanwhile): the parts now in the PC
// leave the inventory, the parts taken out of an edited PC come back at the front of their lists,
// and the PC gets a fresh BIOS. A new PC gets a fresh hash and the source Created and is appended;
// an edited PC replaces the record's PC of its hash and keeps its hash, source, software and mining.
//
// The greases of the visit are a change by hash too: each tube the visit used keeps what is left in
// it, and a tube the visit used up leaves the inventory.
//
// Refused with a popup: a new PC when the room is full; an edited PC that has left the record, or a
// part of the PC that has left the inventory (nothing is written then).
#include <string>
#include <vector>

#include "assembly/BuildingController.h"
#include "core/PC.h"
#include "player/Command.h"

namespace pcw {

class ConstructPCCommand final : public Command {
public:
    // builtPC: the PC as the workshop leaves it; startPC: as it was when the visit began (an empty
    // PC for a new build); editedPCHash: the hash of the record's PC being edited.
    ConstructPCCommand(BuildingMode mode, PC builtPC, PC startPC, std::string editedPCHash);

    // greaseBefore: the record's greases when the visit began; greaseAfter: the visit's greases.
    void SetGrease(std::vector<ThermalGrease> greaseBefore, std::vector<ThermalGrease> greaseAfter);

    std::string Key() const override;
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    // The PC as it went into the record, and its index there (after Execute).
    const PC& result() const { return result_; }
    int resultIndex() const { return resultIndex_; }

private:
    int EditedIndex(const User& user) const;

    BuildingMode mode_;
    PC built_;
    PC start_;
    std::string editedPCHash_;
    std::vector<ThermalGrease> greaseBefore_;
    std::vector<ThermalGrease> greaseAfter_;
    PC result_;
    int resultIndex_ = -1;
};

} // namespace pcw
