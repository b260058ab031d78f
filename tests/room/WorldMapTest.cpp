/*
 * Opens the world map as its own scene and checks its makers, their markers and the scroll
 * position kept between visits. Leaving by the back key or the back button returns to the main
 * room, and the next visit starts from the stored position. Other code adds to the map through
 * named build steps, which run while the scene is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "room/WorldMapController.h"
#include "room/WorldMapScene.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

struct WorldMapTest : room_test::RoomFixture {
    void OpenMap() { OpenScene(WorldMapController::kBuildIndex); }
    engine::ScrollRect* scroll() { return h.Find("Canvas/WorldMap")->GetComponent<engine::ScrollRect>(); }
    // Counts by the list of makers, so a marker whose object is missing counts as not shown.
    int MarkersShown() {
        int n = 0;
        for (const std::string& maker : WorldMapMakers())
            if (h.IsShown("Canvas/WorldMap/Viewport/WorldMapImage/" + maker + "/ManufacturerImage")) ++n;
        return n;
    }
    bool InRoom() { return h.engine().activeScene().buildIndex() == MainController::kBuildIndex; }
};

TEST_F(WorldMapTest, TheMapHasOneBuildingWithAMarkerPerMaker) {
    OpenMap();
    ASSERT_EQ(WorldMapMakers().size(), 17u);
    for (const std::string& maker : WorldMapMakers()) {
        SCOPED_TRACE(maker);
        engine::GameObject* b = h.Find("Canvas/WorldMap/Viewport/WorldMapImage/" + maker);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->GetComponent<engine::Button>());
    }
    EXPECT_EQ(MarkersShown(), 17);
}

TEST_F(WorldMapTest, TheFirstVisitOpensAtTheCornerAndTheBackKeyStoresThePositionAndReturns) {
    OpenMap();
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().x, 0.f);
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().y, 0.f);
    // Moves the map away from the corner, so the second visit can pass only by reading the
    // position back.
    scroll()->SetNormalizedPosition({0.25f, 0.8f});
    ASSERT_TRUE(h.Key("escape"));
    h.Frames(1);
    EXPECT_TRUE(InRoom());
    EXPECT_EQ(store().GetString(WorldMapController::kPositionKey), R"({"x":0.25,"y":0.8})");

    OpenMap();
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().y, 0.8f);
    ASSERT_TRUE(h.Tap("Canvas/TopBar/BackButton"));
    h.Frames(1);
    EXPECT_TRUE(InRoom());
}

// A readable position outside the map is clamped to 0..1, so x 7 becomes 1 and y -2 becomes 0.
// Text that does not read gives the corner.
TEST_F(WorldMapTest, APositionStoredByAShopIsRestoredAndAnUnreadableOneGivesTheCorner) {
    struct Case {
        const char* text;
        float x, y;
    } cases[] = {
        {R"({"x":0.6,"y":0.1})", 0.6f, 0.1f},
        {R"({"x":7,"y":-2})", 1.f, 0.f},
        {"broken", 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store().SetString(WorldMapController::kPositionKey, c.text);
        OpenMap();
        EXPECT_FLOAT_EQ(scroll()->normalizedPosition().x, c.x);
        EXPECT_FLOAT_EQ(scroll()->normalizedPosition().y, c.y);
    }
    // One message for three texts: a value out of range is corrected silently, and only the broken
    // text is reported.
    EXPECT_EQ(h.log().Count("[WORLD MAP] The stored scroll position does not read"), 1u);
}

TEST_F(WorldMapTest, HiddenMarkersStayHiddenAfterLeavingAndComingBack) {
    OpenMap();
    ASSERT_TRUE(h.Tap("Canvas/TopBar/MarkersButton"));
    EXPECT_EQ(MarkersShown(), 0);
    ASSERT_TRUE(h.Key("escape"));
    h.Frames(1);
    OpenMap();
    EXPECT_EQ(MarkersShown(), 0);
    ASSERT_TRUE(h.Tap("Canvas/TopBar/MarkersButton"));
    EXPECT_EQ(MarkersShown(), 17);
}

TEST_F(WorldMapTest, TheShopsAddTheirPartsToEveryBuildOfTheMap) {
    std::vector<std::string> seen;
    // Registered before the map opens, because the step runs during the build.
    WorldMapHooks::AddBuildStep("test", [&](const WorldMapParts& p) {
        EXPECT_TRUE(p.scrollRect);
        EXPECT_TRUE(p.controller);
        for (const auto& b : p.buildings)
            if (b.object && b.object->name == b.maker) seen.push_back(b.maker);
    });
    OpenMap();
    // The step holds a reference to the local list, so it is cleared under the same name before
    // the test ends; a later build would otherwise write to a list that is gone.
    WorldMapHooks::AddBuildStep("test", nullptr);
    // Comparing whole lists also checks the order and that no maker comes twice.
    EXPECT_EQ(seen, WorldMapMakers());
}

} // namespace
} // namespace pcw
