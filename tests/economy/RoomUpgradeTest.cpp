// Moving into a bigger room: the rooms the panel pages through and offers, the purchase paid once,
// and the room rebuilt with its places.
#include <gtest/gtest.h>

#include <string>

#include "economy/RoomUpgrade.h"
#include "player/CommandRunner.h"
#include "room/MainController.h"
#include "shell/GameController.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

// Finds the panel and its buy button by canvas path and opens it through the main menu, so the
// tests depend on the button's wiring as well as on the controller.
struct RoomUpgradeTest : economy_test::OrdersFixture {
    const std::string panel = "Canvas/UpgradeRoomPanel";
    const std::string buy = panel + "/Window/Details/BuyButton";
    // Returns null when the tap fails or no panel has appeared two frames later, so callers assert
    // the result before using it.
    UpgradeRoomController* Open() {
        if (!h.Tap("Canvas/MainMenu/RoomUpgradeButton")) return nullptr;
        h.Frames(2);
        engine::GameObject* p = h.Find(panel);
        return p ? p->GetComponent<UpgradeRoomController>() : nullptr;
    }
    // Both children are checked, so a button that shows its price text and the done mark together
    // does not count as an offer.
    bool Offered() { return h.IsShown(buy + "/Text") && !h.IsShown(buy + "/Done"); }
};

TEST_F(RoomUpgradeTest, PagingShowsTheRoomsAfterThePlayersOwnAsOffered) {
    // The last room is taken from the presets, so the table holds when rooms are added. At least
    // three are needed, because paging on from room 1 expects room 2.
    const int last = static_cast<int>(GameController::RoomPresets().size()) - 1;
    ASSERT_GE(last, 2);
    struct Step {
        int own;
        const char* moves; // '>' next, '<' previous
        int shown;
        bool offered;
    };
    // The panel opens on the room after the player's own: own 0 shows 1. One step back shows 0,
    // which is owned and not offered, and a second step back stays there. The last room has none
    // after it, and an own id of 99 is held to the last.
    const Step steps[] = {
        {0, "", 1, true},        {0, "<", 0, false},       {0, "<<", 0, false}, {0, ">", 2, true},
        {last, "", last, false}, {last, ">", last, false}, {1, "<", 1, false},  {99, "", last, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.own) + " " + s.moves);
        user().property->roomId = s.own;
        OpenRoom();
        UpgradeRoomController* c = Open();
        ASSERT_TRUE(c);
        for (const char* m = s.moves; *m; ++m)
            (*m == '>') ? c->NextRoom() : c->PreviousRoom();
        EXPECT_EQ(c->activeRoomId, s.shown);
        EXPECT_EQ(Offered(), s.offered);
        EXPECT_TRUE(h.IsShown(panel + "/Window/Details/RoomDescriptions/" + std::to_string(s.shown)));
        EXPECT_TRUE(h.IsShown(panel + "/Window/Showcase/RoomImage/" + std::to_string(s.shown)));
        // The panel is closed and given a second, so the next step opens a fresh one for its own
        // room id.
        c->Close();
        h.Advance(1);
    }
}

TEST_F(RoomUpgradeTest, BuyingALaterRoomChargesOnceAndTheRoomHoldsMore) {
    const auto presets = GameController::RoomPresets();
    user().property->roomId = 0;
    // One cent short of room 1, the room the panel opens on.
    user().currency->USD(presets[1].price - 0.01);
    OpenRoom();
    UpgradeRoomController* c = Open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.Tap(buy));
    h.Frames(1);
    EXPECT_TRUE(h.Find("Canvas/PopupDialog")) << "too few dollars";
    EXPECT_EQ(user().property->roomId, 0);

    // After room 2 is paid for, exactly the price of room 1 is left. A second charge would show in
    // the balance, and the refusal of room 1 at the end cannot come from a lack of money.
    user().currency->USD(presets[2].price + presets[1].price);
    // The failed purchase left the panel on room 1, so a single step reaches room 2.
    c->NextRoom();
    c->Buy();
    c->Buy(); // a double tap
    EXPECT_EQ(user().property->roomId, 2) << "room 1 is skipped for good";
    EXPECT_EQ(user().property->maxCapacityPC, presets[2].pcCapacity);
    EXPECT_NEAR(user().currency->USD(), presets[1].price, 1e-6);
    EXPECT_NE(saved().find("\"roomId\":2"), std::string::npos);
    h.Advance(1);
    EXPECT_FALSE(h.Find(panel));
    MainController* room = MainController::Find();
    ASSERT_TRUE(room);
    EXPECT_TRUE(h.Find(room->rooms[2].prefab)) << "the room is rebuilt as the new one";
    EXPECT_FALSE(h.Find(room->rooms[0].prefab));
    // Each PC the new capacity allows needs a waypoint to stand at, so there must be at least as
    // many waypoints as places.
    EXPECT_GE(room->rooms[2].PCWaypoints.size(), static_cast<size_t>(presets[2].pcCapacity));
    EXPECT_GT(room->rooms[2].PCWaypoints.size(), room->rooms[0].PCWaypoints.size());

    h.Frames(1);
    EXPECT_EQ(CommandRunner::Of(h.engine()).Run(BuyRoomCommand(1, presets[1])).status, CommandStatus::Refused)
        << "an earlier room is never sold";
    EXPECT_EQ(user().property->roomId, 2);
}

} // namespace
} // namespace pcw
