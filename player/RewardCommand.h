#pragma once
// A gain paid into the record: bitcoin, dollars, experience (through the experience assignment, so
// it may complete levels) and reputation, in that order. The source names the gain (an ad panel, a
// developer aid): one source pays once per frame however often it is asked.
#include <cstdint>
#include <string>

#include "player/Command.h"

namespace pcw {

struct Reward {
    double USD = 0;
    double BTC = 0;
    float EXP = 0;
    int32_t REP = 0;
};

class RewardCommand final : public Command {
public:
    RewardCommand(std::string source, Reward reward) : source_(std::move(source)), reward_(reward) {}

    std::string Key() const override { return "Reward:" + source_; }
    // Gone when the record lacks the sub-record a part of the gain goes to.
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string source_;
    Reward reward_;
};

} // namespace pcw
