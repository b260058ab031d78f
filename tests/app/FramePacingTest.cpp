// How many frames a second the window keeps to, from the display and the game's settings.
#include <gtest/gtest.h>

#include <vector>

#include "app/frontend/Window.h"

namespace {

// The lowest limit that applies wins: 144 Hz with a target of 60 gives 60, and 50 Hz with the same
// target gives 50. Energy saving adds a limit of 30, and a window not visible gets 10 whatever the
// rest says.
TEST(FramePacing, TheCapFollowsTheDisplayTheTargetAndEnergySaving) {
    struct Case {
        const char* name;
        int displayHz;
        int target; // -1: none set
        bool energySaving;
        bool visible;
        int cap;
    };
    const std::vector<Case> cases = {
        {"a display that tells no rate", 0, -1, false, true, 60},
        {"a 144 Hz display", 144, -1, false, true, 144},
        {"a 144 Hz display, the room's target of 60", 144, 60, false, true, 60},
        {"a 50 Hz display under a target of 60", 50, 60, false, true, 50},
        {"no rate told, a target of 30", 0, 30, false, true, 30},
        {"energy saving", 60, 60, true, true, 30},
        {"energy saving under a lower target", 60, 24, true, true, 24},
        {"a minimised window", 144, 60, false, false, 10},
        {"a minimised window saving energy", 144, -1, true, false, 10},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(app::FrameRateCap(c.displayHz, c.target, c.energySaving, c.visible), c.cap) << c.name;
}

} // namespace
