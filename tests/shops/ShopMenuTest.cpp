/*
 * Follows the player from a building on the world map through the shop menu into the maker's shop,
 * and back to the map. What the menu offers depends on a ShopCompanySide installed in the engine:
 * with none, joining and buying cannot be tapped, and with FakeSide the tests choose the member
 * count, the ownership and the answer to a request. FakeSide answers within the call and notes
 * each request, so the tests can tell a request that was refused from one that was not made. The
 * side is installed before the map is opened.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/ScrollRect.h"
#include "player/User.h"
#include "room/WorldMapController.h"
#include "shops/ShopCompanySide.h"
#include "tests/shops/ShopsTestSupport.h"

namespace pcw {
namespace {

const std::string kMenu = "Canvas/LocalShopContextMenu";
// Built from kMenu, which must be defined above it: globals in one source file are initialised
// from top to bottom.
const std::string kInfo = kMenu + "/Window/Info/";

std::string BuildingOf(const std::string& maker) {
    return "Canvas/WorldMap/Viewport/WorldMapImage/" + maker;
}

// A company side as the companies will give it, answering at once.
struct FakeSide : ShopCompanySide {
    int members = 12;
    bool owner = false, member = false, answer = true;
    // Points to a list owned by the test. Join and Buy write through it unchecked, so it must be
    // set before either can be reached; a test that makes no request may leave it null.
    std::vector<std::string>* asked = nullptr;
    std::optional<int> MemberCount(const std::string&) const override { return members; }
    bool HasOwner(const std::string&) const override { return owner; }
    bool IsMemberOf(const std::string&) const override { return member; }
    bool Offered() const override { return true; }
    // The request is noted before the answer is given, because the answer may change the scene at
    // once.
    void Join(const std::string& maker, Result r) override {
        asked->push_back("join " + maker);
        r(answer);
    }
    void Buy(const std::string& maker, Result r) override {
        asked->push_back("buy " + maker);
        r(answer);
    }
};

struct ShopMenuTest : shops_test::ShopsFixture {
    void OpenMap() { OpenScene(WorldMapController::kBuildIndex); }
    // Works only while the map scene is open, as the object found is used without a check.
    engine::ScrollRect* scroll() { return h.Find("Canvas/WorldMap")->GetComponent<engine::ScrollRect>(); }
    int scene() { return h.engine().activeScene().buildIndex(); }
};

TEST_F(ShopMenuTest, WithoutTheCompanyStateTheMenuShowsNoMembersAndOnlyEnterWorks) {
    OpenMap();
    ASSERT_TRUE(h.Tap(BuildingOf("SAMSANG")));
    h.Advance(0.5);
    ASSERT_TRUE(h.IsShown(kMenu));
    // With no company side there is no member count to show, but the limit of 300 still appears.
    EXPECT_EQ(h.TextOf(kInfo + "ParticipantsIndicator"), "\xE2\x80\x93 / 300");
    // Tap fails on a button that cannot be pressed. The Buy button is nevertheless visible, so
    // being shown and being usable are checked apart.
    EXPECT_FALSE(h.Tap(kInfo + "JoinButton"));
    EXPECT_FALSE(h.Tap(kInfo + "BuyButton"));
    EXPECT_TRUE(h.IsShown(kInfo + "BuyButton")) << "no company has an owner yet";

    // Closing by the close button and by the back key hides the menu and keeps the map.
    ASSERT_TRUE(h.Tap(kMenu + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kMenu));
    ASSERT_TRUE(h.Tap(BuildingOf("DEEPCOL")));
    h.Advance(0.5);
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kMenu));
    EXPECT_EQ(scene(), WorldMapController::kBuildIndex);

    // Entering stores the map's position even when it did not move, and opens the tapped maker.
    ASSERT_TRUE(h.Tap(BuildingOf("SAMSANG")));
    h.Advance(0.5);
    // The key must be absent here, or finding it after the entry would not prove that entering
    // wrote it.
    ASSERT_FALSE(store().HasKey(WorldMapController::kPositionKey));
    ASSERT_TRUE(h.Tap(kInfo + "EnterButton"));
    h.Frames(2);
    EXPECT_EQ(scene(), LocalShopController::kBuildIndex);
    EXPECT_EQ(LocalShopController::activeManufacturer(), "SAMSANG");
    EXPECT_TRUE(store().HasKey(WorldMapController::kPositionKey));
    EXPECT_TRUE(h.IsShown("Canvas/TopBar/ManufacturerPanel/MainManufacturerIconsPanel/SAMSANG"));
    EXPECT_FALSE(h.IsShown("Canvas/TopBar/ManufacturerPanel/MainManufacturerIconsPanel/ASOS"));

    // Back at the map, it opens where it was left.
    ASSERT_TRUE(h.Tap("Canvas/TopBar/BackButton"));
    h.Frames(3);
    // A position away from the opening one is set, so that the stored text and the reopened map
    // can be told from the defaults.
    scroll()->SetNormalizedPosition({0.1f, 0.2f});
    ASSERT_TRUE(h.Tap(BuildingOf("SAMSANG")));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(kInfo + "EnterButton"));
    h.Frames(2);
    EXPECT_EQ(store().GetString(WorldMapController::kPositionKey), R"({"x":0.1,"y":0.2})");
    OpenMap();
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(scroll()->normalizedPosition().y, 0.2f);
}

TEST_F(ShopMenuTest, TheCompanySidePlugsInBehindTheMenu) {
    struct Case {
        const char* name;
        int members;
        bool owner, member, answer;
        // The price is 30 gems: a balance of 30 buys and leaves 0, while 29.5 is refused before
        // the company side is asked. A refused purchase at 31 leaves all 31.
        float gems;
        const char* tap; // "" (look only), "JoinButton", "BuyButton"
        const char* text;
        bool buyShown;
        // The requests expected at the company side. An empty list with a tapped button means that
        // the menu stopped the request itself, as it does at 300 of 300 members.
        std::vector<std::string> asked;
        // Scene 5 is the map, where the look-only cases stay, and 6 is where a granted join or
        // purchase leads.
        int sceneAfter;
        // An empty text means that the log is not checked for a popup.
        const char* popup;
        float gemsAfter;
    } cases[] = {
        {"members", 12, false, false, true, 0, "", "12 / 300", true, {}, 5, "", 0},
        {"owned", 40, true, false, true, 0, "", "40 / 300", false, {}, 5, "", 0},
        {"full",
         300,
         false,
         false,
         true,
         0,
         "JoinButton",
         "300 / 300",
         true,
         {},
         5,
         "[POPUP] ERROR: The company is full [300 / 300]",
         0},
        {"last seat",
         299,
         false,
         false,
         true,
         0,
         "JoinButton",
         "299 / 300",
         true,
         {"join SAMSANG"},
         6,
         "",
         0},
        {"join refused",
         10,
         false,
         false,
         false,
         0,
         "JoinButton",
         "10 / 300",
         true,
         {"join SAMSANG"},
         5,
         "",
         0},
        {"bought", 0, false, false, true, 30, "BuyButton", "0 / 300", true, {"buy SAMSANG"}, 6, "", 0},
        {"buy refused", 0, false, false, false, 31, "BuyButton", "0 / 300", true, {"buy SAMSANG"}, 5, "", 31},
        {"too few gems",
         0,
         false,
         false,
         true,
         29.5f,
         "BuyButton",
         "0 / 300",
         true,
         {},
         5,
         "[POPUP] ERROR: Not enough money",
         29.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case, so no scene, log line or company side is carried over. The
        // user and the gems are therefore set again below.
        h.Restart();
        DataBaseController::SetLocalUser(User("ann", 0));
        user().stats->companyGems = c.gems;
        std::vector<std::string> asked;
        auto side = std::make_unique<FakeSide>();
        side->members = c.members;
        side->owner = c.owner;
        side->answer = c.answer;
        // The fields must be filled before the side is moved into the engine, since the pointer
        // here is null afterwards.
        side->asked = &asked;
        ShopCompanySide::Install(h.engine(), std::move(side));
        OpenMap();
        ASSERT_TRUE(h.Tap(BuildingOf("SAMSANG")));
        h.Advance(0.5);
        EXPECT_EQ(h.TextOf(kInfo + "ParticipantsIndicator"), c.text);
        EXPECT_EQ(h.IsShown(kInfo + "BuyButton"), c.buyShown);
        if (*c.tap) {
            ASSERT_TRUE(h.Tap(kInfo + c.tap));
        }
        h.Frames(2);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(scene(), c.sceneAfter);
        if (*c.popup) {
            EXPECT_EQ(h.log().Count(c.popup), 1u);
        }
        EXPECT_FLOAT_EQ(user().stats->companyGems, c.gemsAfter);
    }
}

TEST_F(ShopMenuTest, AMemberOfTheMakersCompanyGoesStraightIn) {
    auto side = std::make_unique<FakeSide>();
    side->member = true;
    ShopCompanySide::Install(h.engine(), std::move(side));
    OpenMap();
    ASSERT_TRUE(h.Tap(BuildingOf("SAMSANG")));
    // Looked at straight after the tap, before the scene changes, so a menu that opened for a
    // moment would be noticed.
    EXPECT_FALSE(h.IsShown(kMenu));
    h.Frames(2);
    EXPECT_EQ(scene(), LocalShopController::kBuildIndex);
}

} // namespace
} // namespace pcw
