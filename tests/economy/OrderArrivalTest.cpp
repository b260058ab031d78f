// Customers arrive on the fixed clock: the first wait, the random waits, the limit, the switch, one
// service for the run, and arrivals in other scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIBuilder.h"
#include "shell/PrefabsController.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

using economy_test::OrdersFixture;

// Stands in for the workshop: a scene with a canvas and the template registry.
constexpr int kWorkshopScene = 4;

// Lets customers arrive by moving time forward and checks both the record and the toast on the
// canvas. Opening the room starts one order service, which outlives scene changes, waits, adds an
// order when allowed and shows a toast; tapping the toast leads to the orders panel. The workshop
// scene is registered up front so that tests can switch to it later. Waits are taken from the
// service's own intervals, so the tests hold when those are tuned.
struct OrderArrivalTest : OrdersFixture {
    OrderArrivalTest() {
        h.engine().scenes().Register(kWorkshopScene, "Workshop", [](engine::Scene&) {
            CreatePrefabsController();
            engine::CreateCanvas("Canvas");
        });
        OpenRoom();
    }
    // Dereferences the lookup unchecked, so it may be used only while the service exists.
    OrderSystemController& service() { return *OrderSystemController::Find(); }
};

TEST_F(OrderArrivalTest, TheFirstOrderComesAfterTheFirstWaitThenTheRandomOnes) {
    ASSERT_TRUE(OrderSystemController::Find());
    const float first = service().firstOrderInterval;
    const float min = service().minOrderInterval;
    const float max = service().maxOrderInterval;
    // The clock stops half a second before the first wait ends, then half a second after it. The
    // later steps keep such margins too: they reach the minimum wait less 0.5 seconds, and then
    // the maximum plus 1.5.
    h.Advance(first - 0.5);
    EXPECT_EQ(Orders(), 0u);
    h.Advance(1);
    ASSERT_EQ(Orders(), 1u);
    // A copy, because the list may move its elements when the next order is added.
    const Order order = user().orders->orders.front();
    EXPECT_NE(saved().find(order.orderHash), std::string::npos) << "saved with the record";
    ASSERT_TRUE(h.IsShown("Canvas/OrderEventPanel"));
    EXPECT_EQ(h.TextOf("Canvas/OrderEventPanel/UserName"), order.customerName);
    EXPECT_EQ(h.TextOf("Canvas/OrderEventPanel/ShortDescription"),
              OrderTexts::Build().ShortDescription(order.orderType));
    EXPECT_EQ(h.Find("Canvas/OrderEventPanel/Avatar")->GetComponent<engine::Image>()->sprite.path,
              "Sprites/Avatars/" + std::to_string(order.customerAvatarID));

    h.Advance(min - 1);
    EXPECT_EQ(Orders(), 1u) << "the next wait is at least the minimum";
    h.Advance(max - min + 2);
    EXPECT_EQ(Orders(), 2u) << "and at most the maximum";
}

TEST_F(OrderArrivalTest, NoOrderAtTheLimitOrWhileArrivalsAreOff) {
    const float first = service().firstOrderInterval;
    user().orders->concurrentOrdersLimit = 1;
    AddOrders({MakeOrder("HELD1", OrderType::Create)});
    // Three of the longest waits pass, enough for several orders if the limit were not respected.
    h.Advance(service().maxOrderInterval * 3);
    EXPECT_EQ(Orders(), 1u);

    // With the list empty the limit no longer holds orders back, so the switch alone has to.
    user().orders->orders.clear();
    OrderSystemController::DisableComing();
    h.Advance(service().maxOrderInterval + first);
    EXPECT_EQ(Orders(), 0u);
    OrderSystemController::EnableComing();
    h.Advance(first + 0.1);
    // Waits that ran out while arrivals were off are not made up for: one order comes, not
    // several.
    EXPECT_EQ(Orders(), 1u) << "the wait in progress ends with an order";
}

TEST_F(OrderArrivalTest, ASecondServiceRemovesItselfAndAddsNothing) {
    OrderSystemController* first = OrderSystemController::Find();
    engine::GameObject* other = engine::GameObject::Create(OrderSystemController::kObjectName);
    // Name and tag match the real service, which makes this object a true duplicate for the
    // lookup.
    other->tag = OrderSystemController::kTag;
    other->AddComponent<OrderSystemController>();
    h.Frames(2);
    EXPECT_EQ(h.engine().FindAllWithTag(OrderSystemController::kTag).size(), 1u);
    EXPECT_EQ(OrderSystemController::Find(), first);
    h.Advance(first->firstOrderInterval + 0.5);
    // Two running services would each have added an order by now.
    EXPECT_EQ(Orders(), 1u);
    OpenRoom();
    EXPECT_EQ(OrderSystemController::Find(), first) << "the room's next start keeps the one service";
}

TEST_F(OrderArrivalTest, OrdersArriveInTheWorkshopAndTheToastLeadsToThePanel) {
    OpenScene(kWorkshopScene);
    h.Advance(service().firstOrderInterval + 0.5);
    ASSERT_EQ(Orders(), 1u);
    ASSERT_TRUE(h.IsShown("Canvas/OrderEventPanel"));
    ASSERT_TRUE(h.Tap("Canvas/OrderEventPanel"));
    h.Advance(1);
    // The tap loads the room's scene, since the orders panel lives there and not in the workshop.
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
    EXPECT_TRUE(h.IsShown("Canvas/OrdersPanel"));
    EXPECT_EQ(h.TextOf(economy_test::kOrder + "UserName"), user().orders->orders.front().customerName);
    // The wish to open the panel is used up by the room's start, so a later visit does not open it
    // again.
    EXPECT_FALSE(MainController::OpenOrdersPanelOnStart());
}

TEST_F(OrderArrivalTest, TheToastInTheRoomOpensThePanelThere) {
    h.Advance(service().firstOrderInterval + 0.5);
    ASSERT_TRUE(h.Tap("Canvas/OrderEventPanel"));
    h.Advance(0.5);
    EXPECT_TRUE(h.IsShown("Canvas/OrdersPanel"));
    // The toast goes away with the tap and does not stay over the panel.
    EXPECT_FALSE(h.Find("Canvas/OrderEventPanel"));
}

TEST_F(OrderArrivalTest, AnUntappedToastLeavesByItself) {
    h.Advance(service().firstOrderInterval + 0.5);
    ASSERT_TRUE(h.IsShown("Canvas/OrderEventPanel"));
    // The toast has been up for about half a second already, so this passes its full time with
    // some to spare.
    h.Advance(OrderSystemController::kToastSeconds + 0.5);
    EXPECT_FALSE(h.Find("Canvas/OrderEventPanel"));
}

} // namespace
} // namespace pcw
