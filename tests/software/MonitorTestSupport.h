#pragma once
// The main room with one PC on the desk, and its monitor panel opened by the room's run button.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/PC.h"
#include "player/Skills.h"
#include "room/MainController.h"
#include "software/SoftwareController.h"
#include "software/SoftwareRules.h"
#include "tests/room/RoomTestSupport.h"

namespace software_test {

using pcw::SoftwareState;

struct MonitorFixture : room_test::RoomFixture {
    static constexpr const char* kPanel = "Canvas/OSPanel";
    static constexpr const char* kScreen = "Canvas/OSPanel/Monitor/Screen";
    static constexpr double kFrame = 1.0 / 60;

    // A complete PC that never overheats (its cooler carries far more than the CPU gives off).
    static pcw::PC CoolPC(const std::string& tag) {
        pcw::PC pc = SamplePC(tag);
        pc.cpu->maxTemperature = 100;
        pc.cpu->TDP = 65;
        pc.cpu->thermalGreaseArea = 1;
        pc.cooler->maxCoolTDP = 95;
        return pc;
    }
    static pcw::OS OwnedOS(const std::string& name, const std::string& hash) {
        pcw::OS os(30.0f, pcw::Rarity::Normal, name, "HOME", pcw::OSArchitecture::X64,
                   pcw::LicenseDuration::M1);
        os.hwHash = hash;
        return os;
    }

    // The room's run button for the PC at index i; the panel starts on the next frame.
    pcw::SoftwareController* Open(int i = 0) {
        pcw::MainController::activePCIndex() = i;
        pcw::MainController::Find()->OpenPCMenuEntry("RunButton");
        h.Advance(0.3); // shown
        engine::GameObject* panel = h.Find(kPanel);
        panel_ = panel ? panel->GetComponent<pcw::SoftwareController>() : nullptr;
        return panel_.get();
    }
    pcw::SoftwareController* c() { return panel_.get(); }
    SoftwareState state() { return c() ? c()->softwareState : SoftwareState::Off; }
    double Now() { return h.engine().time().time; }
    float Skill() { return user().skills->GetSkillAmount(pcw::SkillType::SoftwareInstalling); }
    float W(float u, float t) { return (1 - Skill()) * u + t; }
    std::string Screen(const std::string& child) { return std::string(kScreen) + "/" + child; }

    // Frames while the state stays; the seconds it lasted (fails past the limit).
    double RunWhile(SoftwareState s, double limit = 60) {
        const double start = Now();
        while (state() == s && Now() - start < limit)
            h.Frames(1);
        EXPECT_NE(state(), s) << "still in state " << pcw::SoftwareStateName(s);
        return Now() - start;
    }

    // One state of a chain: how long it lasts and how many waits make it up (each may end up to one
    // frame late).
    struct Step {
        SoftwareState state;
        double seconds;
        int waits;
    };
    void ExpectChain(const std::vector<Step>& chain) {
        for (const Step& step : chain) {
            ASSERT_EQ(state(), step.state) << "expected " << pcw::SoftwareStateName(step.state) << ", in "
                                           << pcw::SoftwareStateName(state());
            const double took = RunWhile(step.state);
            EXPECT_GE(took, step.seconds - 1e-4) << pcw::SoftwareStateName(step.state);
            EXPECT_LE(took, step.seconds + (step.waits + 1) * kFrame + 1e-4)
                << pcw::SoftwareStateName(step.state);
        }
    }
    // The power-on chain up to the boot decision.
    std::vector<Step> Boot() {
        return {{SoftwareState::BIOSLoading, 3.0, 2}, {SoftwareState::BootInitializing, 2.5, 1}};
    }
    // Loading (MACOS in 100 ticks) and its hide clip, then the log-in.
    std::vector<Step> Load(double seconds, bool macos = false) {
        return {{SoftwareState::OSLoading, seconds + 0.5, macos ? 101 : 2},
                {SoftwareState::OSAuthorization, 1 + W(2, 1) + 0.5, 3}};
    }
    static std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    const pcw::PC& RecordPC(int i = 0) { return user().inventory->pc[static_cast<size_t>(i)]; }

    engine::Ref<pcw::SoftwareController> panel_;
};

} // namespace software_test
