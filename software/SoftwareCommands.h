#pragma once
// The simulated PC's changes of the record. Each finds its PC by hash (at the index it was seen at,
// so two PCs without a hash are not mixed up) and does nothing when the PC has left the record.
#include <string>

#include "core/OS.h"
#include "player/Command.h"

namespace pcw {

struct PC;

// The index of the PC with this hash, trying seenAt first; -1 when it is gone.
int FindPCIndex(const User& user, const std::string& pcHash, int seenAt);
PC* FindPC(User& user, const std::string& pcHash, int seenAt);

// The chosen system goes into the PC; every operating-system item with its hash leaves the
// inventory (the free system has no hash and removes nothing).
class InstallOSCommand final : public Command {
public:
    InstallOSCommand(std::string pcHash, int seenAt, OS system)
        : pcHash_(std::move(pcHash)), seenAt_(seenAt), system_(std::move(system)) {}

    std::string Key() const override { return "InstallOS:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    int seenAt_;
    OS system_;
};

// A fresh software record for the PC: no system, no programs. The system is not given back.
class RemoveOSCommand final : public Command {
public:
    RemoveOSCommand(std::string pcHash, int seenAt) : pcHash_(std::move(pcHash)), seenAt_(seenAt) {}

    std::string Key() const override { return "RemoveOS:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    int seenAt_;
};

} // namespace pcw
