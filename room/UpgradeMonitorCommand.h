#pragma once
// Puts a better desk monitor on the player's desk, bought for bitcoin or given for a watched ad. It
// runs only while the panel would still offer it (a better monitor than the owned one, allowed by the
// player's level); a purchase needs the bitcoin.
#include <string>

#include "core/Monitor.h"
#include "player/Command.h"

namespace pcw {

class UpgradeMonitorCommand final : public Command {
public:
    UpgradeMonitorCommand(Monitor preset, int presetIndex, bool paid)
        : preset_(std::move(preset)), presetIndex_(presetIndex), paid_(paid) {}

    // One desk: one monitor change at a time, bought or free.
    std::string Key() const override { return "UpgradeMonitor"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    Monitor preset_;
    int presetIndex_;
    bool paid_;
};

} // namespace pcw
