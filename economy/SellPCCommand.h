#pragma once
// Sells one of the player's PCs at once for its instant-sale price. The PC is found by its hash (at
// the index it was seen at first, so two PCs without a hash are not mixed up) and paid for only when
// it is there: a second tap, or a tap after the list moved, never sells another PC. A customer's PC
// and a PC that mines are refused.
#include <string>
#include <vector>

#include "player/Command.h"

namespace pcw {

struct PC;

class SellPCCommand final : public Command {
public:
    SellPCCommand(std::string pcHash, int seenAt) : pcHash_(std::move(pcHash)), seenAt_(seenAt) {}

    std::string Key() const override { return "SellPC:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    // Where the PC stood in the list when it was sold, and what it brought; -1 and 0 before.
    int removedAt() const { return removedAt_; }
    double paid() const { return paid_; }

    // The PC with this hash, at `seenAt` when it is still there; -1 when it is gone.
    static int IndexOf(const std::vector<PC>& pcs, const std::string& hash, int seenAt);
    // Why a PC cannot leave the room for money (a customer's, or mining); empty when it can.
    static std::string RefusalFor(const PC& pc);

private:
    std::string pcHash_;
    int seenAt_;
    int removedAt_ = -1;
    double paid_ = 0;
};

} // namespace pcw
