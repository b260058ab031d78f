#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/JSON.h"
#include "economy/OwnShopProcessController.h"
#include "shell/PrefabsController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

struct PCBuyerTest : room_test::RoomFixture {
    PCBuyerTest() {
        user().currency->USD(100);
        OpenRoom(); // the buyer comes with the room
    }

    // A listing of a PC at its instant price times the factor.
    PCLot Lot(const std::string& tag, float factor) {
        PC pc = SamplePC(tag);
        return PCLot{pc, pc.GetInstantlyPrice() * factor};
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (const PCLot& lot : user().ownShop->pcLots)
            out.push_back(lot.obj.hwHash);
        return out;
    }
    OwnShopProcessController* Buyer() {
        engine::GameObject* o = h.engine().FindWithTag(OwnShopProcessController::kTag);
        return o ? o->GetComponent<OwnShopProcessController>() : nullptr;
    }
    // From the room's start, when the buyer started its loop.
    double sinceStart = 3.0 / 60;
};

TEST_F(PCBuyerTest, TheChanceFollowsThePriceAndTheShopLevelOfTheRecord) {
    struct Case {
        float factor;
        int level;
        float chance;
    } cases[] = {
        {1.0f, 1, 1.05f},
        {2.0f, 1, 0.0328125f},
        {1.0f, 10, 1.5f},
        {1.0f, 20, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        user().ownShop->parameters.shopLevel = c.level;
        EXPECT_NEAR(Lot("A", c.factor).GetLotAffordability(), c.chance, 1e-4f);
    }
    // A free listing is a certain sale, with no division by its price.
    EXPECT_GT(Lot("A", 0.0f).GetLotAffordability(), 1.0f);
}

TEST_F(PCBuyerTest, ASalePaysRemovesEveryListingOfThePCSavesAndTellsTheScreen) {
    PCLot lot = Lot("A", 1.0f);
    user().ownShop->pcLots = {lot, Lot("B", 1000.0f), lot};
    int told = 0;
    OwnShopProcessController::OnSuccessPurchase([&] { ++told; });

    ASSERT_TRUE(OwnShopProcessController::Purchase(lot).done());
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100 + static_cast<double>(lot.price));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-B"}));
    EXPECT_FLOAT_EQ(user().ownShop->parameters.totalEarnedMoney, lot.price);
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(told, 1);
    h.Frames(1);
    EXPECT_TRUE(h.Find(std::string("Canvas/") + OwnShopProcessController::kNotificationTemplate));

    // Sold already: a second sale of it pays nothing and tells no one.
    EXPECT_FALSE(OwnShopProcessController::Purchase(lot).done());
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100 + static_cast<double>(lot.price));
    EXPECT_EQ(told, 1);
}

TEST_F(PCBuyerTest, AHookGoesWithItsOwnerAndASceneWithoutCanvasStillSells) {
    int told = 0;
    engine::GameObject* screen = engine::GameObject::Create("OwnShopScreen");
    OwnShopProcessController::OnSuccessPurchase(engine::Ref<engine::Object>(screen), [&] { ++told; });
    engine::DestroyImmediate(screen);
    engine::DestroyImmediate(h.Find("Canvas"));

    PCLot lot = Lot("A", 1.0f);
    user().ownShop->pcLots = {lot};
    ASSERT_TRUE(OwnShopProcessController::Purchase(lot).done());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(told, 0);
}

TEST_F(PCBuyerTest, TheFirstAttemptComesAfterFiveSecondsTheNextEveryDelay) {
    ASSERT_TRUE(Buyer());
    Buyer()->RequestTimeDelay = 10;
    // Certain sales (chance 1.05 and more): each attempt sells one.
    user().ownShop->pcLots = {Lot("A", 1.0f), Lot("B", 0.5f)};
    h.Advance(OwnShopProcessController::kFirstAttemptSeconds - sinceStart - 0.1);
    EXPECT_EQ(Listed().size(), 2u);
    h.Advance(0.2);
    EXPECT_EQ(Listed().size(), 1u);
    h.Advance(10 - 0.4);
    EXPECT_EQ(Listed().size(), 1u);
    h.Advance(0.6);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(h.log().Count("[RQ]"), 2u);
}

TEST_F(PCBuyerTest, AnOverpricedListingStaysAndOneBuyerServesEveryScene) {
    ASSERT_TRUE(Buyer());
    Buyer()->RequestTimeDelay = 1;
    user().ownShop->pcLots = {Lot("A", 1000.0f)};
    h.Advance(30);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-A"}));

    // The room built again brings a second buyer, which goes; the kept one sells on.
    OpenRoom();
    h.Frames(2);
    EXPECT_EQ(h.engine().FindAllWithTag(OwnShopProcessController::kTag).size(), 1u);
    user().ownShop->pcLots.push_back(Lot("B", 1.0f));
    h.Advance(12);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-A"}));
}

} // namespace
} // namespace pcw
