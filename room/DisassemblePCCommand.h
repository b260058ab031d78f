#pragma once
// Takes one of the player's PCs apart: every part goes back into the inventory unchanged and the PC
// leaves the list. The PC is found by its hash (at the index it was seen at first, so two PCs without
// a hash are not mixed up); a customer's PC (given with an order) is refused.
#include <string>

#include "player/Command.h"

namespace pcw {

class DisassemblePCCommand final : public Command {
public:
    DisassemblePCCommand(std::string pcHash, int seenAt) : pcHash_(std::move(pcHash)), seenAt_(seenAt) {}

    std::string Key() const override { return "DisassemblePC:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    // Where the PC stood in the list when it was taken apart; -1 before.
    int removedAt() const { return removedAt_; }

private:
    int IndexIn(const User& user) const;

    std::string pcHash_;
    int seenAt_;
    int removedAt_ = -1;
};

} // namespace pcw
