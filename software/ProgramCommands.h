#pragma once
// The desktop's changes of a PC's software record. Each finds its PC by hash (see FindPC) and does
// nothing when the PC has left the record.
#include <functional>
#include <string>

#include "core/OSProgram.h"
#include "player/Command.h"

namespace pcw {

struct SoftWare;

// Puts a program on the PC. An owned item (with a hash) leaves the inventory: every item with its
// hash. A program of that name already on the PC is refused with "popupErrorInstalledProgram".
class InstallProgramCommand final : public Command {
public:
    InstallProgramCommand(std::string pcHash, int seenAt, OSProgram program)
        : pcHash_(std::move(pcHash)), seenAt_(seenAt), program_(std::move(program)) {}

    std::string Key() const override { return "InstallProgram:" + pcHash_ + ":" + program_.programName; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    static constexpr const char* kInstalledPopup = "popupErrorInstalledProgram";

private:
    std::string pcHash_;
    int seenAt_;
    OSProgram program_;
};

// Whether the PC already holds a program of this name.
bool HasProgram(const SoftWare& software, const std::string& programName);

// A change of the PC's software record alone (traces, drivers, trash, viruses, wallpaper, removal).
class SoftwareEditCommand final : public Command {
public:
    using Edit = std::function<void(SoftWare&)>;
    SoftwareEditCommand(std::string what, std::string pcHash, int seenAt, Edit edit)
        : what_(std::move(what)), pcHash_(std::move(pcHash)), seenAt_(seenAt), edit_(std::move(edit)) {}

    std::string Key() const override { return what_ + ":" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string what_;
    std::string pcHash_;
    int seenAt_;
    Edit edit_;
};

} // namespace pcw
