// The temperatures on an open monitor panel: one step a second, and the overheat that turns the PC off.
#include <gtest/gtest.h>

#include <string>

#include "software/TemperatureController.h"
#include "tests/software/MonitorTestSupport.h"

namespace pcw {
namespace {

using software_test::MonitorFixture;
using S = SoftwareState;

struct TemperatureTest : MonitorFixture {
    // The worked case: limit 100, no grease, a cooler that just carries the CPU's heat.
    void HotPC() {
        PC pc = CoolPC("A");
        pc.cpu->maxTemperature = 100;
        pc.cpu->thermalGreaseArea = 0;
        pc.cpu->TDP = 95;
        pc.cooler->maxCoolTDP = 95;
        user().inventory->pc = {pc};
        OpenRoom();
    }
    TemperatureController* model() { return h.Find(kPanel)->GetComponent<TemperatureController>(); }
    int Shown(const std::string& name) {
        const std::string text = h.TextOf(std::string(kPanel) + "/Controls/" + name + "Gauge/" + name);
        EXPECT_NE(text.find("\xC2\xB0"
                            "C"),
                  std::string::npos)
            << text;
        return std::stoi(text);
    }
};

TEST_F(TemperatureTest, AHotCPUOverheatsOnlyWhileOnAndTurnsThePCOffWithTheBlueScreen) {
    HotPC();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(model()->running());
    // Off: no load, no overheat, however long.
    h.Advance(6);
    EXPECT_NEAR(model()->cpuTemperatureHandler.temperature, 25, 6);
    EXPECT_FALSE(h.IsShown(std::string(kPanel) + "/Monitor/BSODPanel"));
    EXPECT_LE(std::abs(Shown("CPUTemperature") - 25), 6);

    c()->SetState(S::OSGaming);
    const double start = Now();
    h.Advance(1.05); // the next tick sets the targets
    while (state() == S::OSGaming && Now() - start < 10) {
        EXPECT_FLOAT_EQ(model()->cpuTemperatureHandler.metaTemperature, 105);
        EXPECT_FLOAT_EQ(model()->videoCardTemperatureHandler.metaTemperature, 70);
        h.Frames(1);
    }
    // About four ticks, give or take the noise.
    EXPECT_GE(Now() - start, 2.0);
    EXPECT_LE(Now() - start, 5.1);
    EXPECT_EQ(state(), S::Off);
    EXPECT_TRUE(h.IsShown(std::string(kPanel) + "/Monitor/BSODPanel"));
    EXPECT_GT(model()->cpuTemperatureHandler.temperature, 100);
    EXPECT_GE(Shown("CPUTemperature"), 100);
    EXPECT_FLOAT_EQ(model()->cpuTemperatureHandler.metaTemperature, 25);
    // The targets drawn back to the room, the temperatures follow.
    h.Advance(10);
    EXPECT_LE(std::abs(Shown("CPUTemperature") - 25), 6);
    EXPECT_LE(std::abs(Shown("VideoCardTemperature") - 25), 6);
}

TEST_F(TemperatureTest, APCWithoutACoolerHasNoModel) {
    PC pc = CoolPC("A");
    pc.cooler.reset();
    user().inventory->pc = {pc};
    OpenRoom();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(model()->running());
    EXPECT_EQ(h.log().Count("temperature model is off"), 1u);
    ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/PowerButton"));
    EXPECT_EQ(state(), S::Off) << "power-on refuses it";
}

} // namespace
} // namespace pcw
