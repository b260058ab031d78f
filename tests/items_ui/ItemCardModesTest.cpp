// The card's frame: which controls each mode shows, what its buttons do, the purchase card's price
// and quantity box, the open hook and the hold on taps on 3D objects.
#include <set>

#include "core/HWValueTypes.h"
#include "engine/ui/InputField.h"
#include "items_ui/MenuQuantityController.h"
#include "shell/RayCastController.h"
#include "tests/items_ui/ItemCardTestSupport.h"

namespace {

using namespace item_card_test;
using pcw::HWContextMenu;
using pcw::HWContextMenuMode;
using pcw::MenuQuantityController;
using pcw::RayCastController;

using CardModes = CardFixture;

// Checks the control's own active flag, so the state of the panel above it makes no difference.
// Each name in kControls has to exist under the card's panel, because the result of Find is used
// at once.
std::set<std::string> ShownControls(pcw::HWContextMenuController& card) {
    std::set<std::string> shown;
    for (const char* name : HWContextMenu::kControls)
        if (card.gameObject()->Find(std::string("HWContextMenuPanel/") + name)->activeSelf())
            shown.insert(name);
    return shown;
}

TEST_F(CardModes, EachModeShowsItsOwnControlsAndBuildingOrAnUnknownModeKeepsTheTemplates) {
    const std::set<std::string> templateState{"OKButton"};
    // Modes are plain ints so that 42, the unknown mode, can go through the same cast as the
    // others.
    const struct {
        int mode;
        std::set<std::string> shown;
    } cases[] = {
        {0, {"SellButton"}},
        {1, templateState},
        {2, {"SelectButton"}},
        {3, {"DeselectButton"}},
        {4, {"BuyButton", "Quantity"}},
        {5, {"OKButton"}},
        {6, {"WheelButton"}},
        {7, {"SantaButton"}},
        {8, {"Withdraw"}},
        {9, {"Deposit"}},
        {42, templateState},
    };
    const pcw::CPU cpu = First<pcw::CPU>();
    HWContextMenu(cpu, HWContextMenuMode::BuildingSelect, [] {});
    EXPECT_EQ(h.engine().FindLastWithTag("HWContextMenuSelect"),
              Card()->gameObject()->Find("HWContextMenuPanel/SelectButton"))
        << "the tutorial finds the select button by its tag";
    Card()->Close();
    h.Advance(1);
    for (const auto& c : cases) {
        HWContextMenu(cpu, static_cast<HWContextMenuMode>(c.mode), [] {});
        h.Advance(0.4);
        EXPECT_EQ(ShownControls(*Card()), c.shown) << "mode " << c.mode;
        Card()->Close();
        h.Advance(1);
        // Ends the test if a card is left over, since Card() could then find the wrong one on the
        // next pass.
        ASSERT_EQ(OpenCards(), 0);
    }
}

TEST_F(CardModes, OverviewsOkRunsNothingAndClosesAndAnActionButtonRunsOnceThenCloses) {
    HWContextMenu(First<pcw::RAM>(), HWContextMenuMode::Overview);
    h.Advance(0.4);
    ASSERT_TRUE(h.Tap(kPanel + "OKButton"));
    EXPECT_EQ(h.ClipsPlayed(kCard).back(), "HWContextMenuHide");
    h.Advance(1);
    EXPECT_EQ(OpenCards(), 0);

    int sold = 0;
    HWContextMenu(First<pcw::RAM>(), HWContextMenuMode::Inventory, [&] { ++sold; });
    h.Advance(0.4);
    ASSERT_TRUE(h.Tap(kPanel + "SellButton"));
    EXPECT_EQ(sold, 1);
    EXPECT_TRUE(Card()->closing());
    // A second tap while the hide clip plays does nothing.
    (void)h.Tap(kPanel + "SellButton");
    // Called directly, past the button, to show that the closing card itself refuses a second
    // submit, whatever became of the tap above.
    Card()->SubmitButton();
    EXPECT_EQ(sold, 1);
    h.Advance(1);
    EXPECT_EQ(OpenCards(), 0);
}

TEST_F(CardModes, ThePurchaseCardShowsTheOfferPriceAndTheTotalOfItsQuantity) {
    pcw::HWProduct<pcw::VideoCard> offer;
    offer.price = 12.5f;
    offer.hardWare = First<pcw::VideoCard>();
    HWContextMenu(offer, [] {});
    const std::string label = kPanel + "BuyButton/Text";
    EXPECT_EQ(h.TextOf(label), "$12.50");
    h.Advance(0.4);
    // Looked at again once the card has had time to open: the quantity box, starting at 1, must
    // not change the label.
    EXPECT_EQ(h.TextOf(label), "$12.50") << "one piece costs the unit price";
    MenuQuantityController* box = Card()->quantityBox();
    ASSERT_EQ(MenuQuantityController::GetInstance(), box);
    ASSERT_TRUE(h.Tap(kPanel + "Quantity/Plus"));
    ASSERT_TRUE(h.Tap(kPanel + "Quantity/Plus"));
    EXPECT_EQ(box->Quantity, 3);
    EXPECT_EQ(h.TextOf(label), "$37.50");

    // Typing adds to the text already there, one character at a time, so the number passes 99 on
    // the way and is held at 99 rather than becoming 150.
    ASSERT_TRUE(h.Type(kPanel + "Quantity/Field", "150"));
    EXPECT_EQ(box->Quantity, 99);
    EXPECT_EQ(h.TextOf(kPanel + "Quantity/Field/Text"), "99");
    ASSERT_TRUE(h.Tap(kPanel + "Quantity/Plus"));
    EXPECT_EQ(box->Quantity, 99) << "plus at 99 changes nothing";
    EXPECT_EQ(h.TextOf(label), "$1237.50");

    // These go to the handler as whole texts. Numbers are held to 1..99; text that is not wholly a
    // number gives 1, so "12x" is not read as 12. Twenty digits overflow an int and still count as
    // too large, giving 99 rather than 1.
    const struct {
        const char* typed;
        int quantity;
    } typed[] = {{"150", 99}, {"0", 1}, {"-3", 1},  {"abc", 1},
                 {"", 1},     {"7", 7}, {"12x", 1}, {"99999999999999999999", 99}};
    for (const auto& t : typed) {
        box->OnInputFieldValueChange(t.typed);
        EXPECT_EQ(box->Quantity, t.quantity) << '"' << t.typed << '"';
    }
    box->OnInputFieldValueChange("1");
    ASSERT_TRUE(h.Tap(kPanel + "Quantity/Minus"));
    EXPECT_EQ(box->Quantity, 1) << "minus at 1 changes nothing";
    EXPECT_EQ(h.TextOf(label), "$12.50");
}

// The field holds 1, so typing 5 makes 15 and then 0 makes 150, which is written back as 99. If
// that write fired the change event again, the counter would go past 2.
TEST_F(CardModes, TheQuantityFieldWritesItselfWithoutFiringAgain) {
    pcw::HWProduct<pcw::CPU> offer(100.f, First<pcw::CPU>());
    HWContextMenu(offer, [] {});
    h.Advance(0.4);
    MenuQuantityController* box = Card()->quantityBox();
    int changes = 0;
    box->OnQuantityChange([&](int) { ++changes; });
    // One typed character is one change, even when the box writes a clamped number back.
    ASSERT_TRUE(h.Type(kPanel + "Quantity/Field", "5"));
    EXPECT_EQ(box->Quantity, 15);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(h.Type(kPanel + "Quantity/Field", "0"));
    EXPECT_EQ(box->Quantity, 99);
    EXPECT_EQ(h.TextOf(kPanel + "Quantity/Field/Text"), "99");
    EXPECT_EQ(changes, 2);
}

// Two cards are open and the older one is submitted. While its callback runs, GetInstance() must
// give that card's box, with quantity 2 and unit price 10, not the newer one's 1 and 20. Code that
// reads GetInstance() outside the callback gets the newest box.
TEST_F(CardModes, TheBuyerReadsTheBoxOfTheCardWhoseButtonWasPressed) {
    int bought = -1;
    float unit = 0;
    auto buy = [&] {
        bought = MenuQuantityController::GetInstance()->Quantity;
        unit = MenuQuantityController::GetInstance()->StartPrice;
    };
    pcw::HWProduct<pcw::RAM> first;
    first.price = 10.f;
    first.hardWare = First<pcw::RAM>();
    HWContextMenu(first, buy);
    h.Advance(0.4);
    pcw::HWContextMenuController* firstCard = Card();
    firstCard->quantityBox()->Increment();
    pcw::HWProduct<pcw::HDD> second;
    second.price = 20.f;
    second.hardWare = First<pcw::HDD>();
    HWContextMenu(second, buy);
    h.Advance(0.4);
    EXPECT_EQ(MenuQuantityController::GetInstance(), Card()->quantityBox()) << "the newest box";
    firstCard->SubmitAndClose();
    EXPECT_EQ(bought, 2);
    EXPECT_FLOAT_EQ(unit, 10.f);
    EXPECT_EQ(MenuQuantityController::GetInstance(), Card()->quantityBox()) << "the newest box again";
}

TEST_F(CardModes, TheOpenHookRunsOnceBeforeTapsGoOffAndClosingGivesBackOnlyTheCardsHold) {
    int runs = 0;
    bool tapsOnInHook = false;
    pcw::HWContextMenuController::OnOpen([&] {
        ++runs;
        tapsOnInHook = RayCastController::RayCastsEnabled();
    });
    HWContextMenu(First<pcw::SSD>(), HWContextMenuMode::Overview);
    h.Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tapsOnInHook);
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    // The hook outlives the card and refers to locals of this test, so it is cleared with an empty
    // function once checked; a later card would otherwise run it again.
    pcw::HWContextMenuController::OnOpen({});
    Card()->Close();
    h.Advance(1);

    // Closed on its own, the card gives taps back; closed over another modal panel (a shop, the
    // disassembly list), taps stay off until that panel lets go.
    for (bool overPanel : {false, true}) {
        // The panel object is the key of its hold. Taps come back when no holder is left, so the
        // card's release alone is not enough while the panel still has its own.
        engine::GameObject* panel = engine::GameObject::Create("OtherModalPanel");
        if (overPanel) RayCastController::DisableRayCasts(panel);
        HWContextMenu(First<pcw::SSD>(), HWContextMenuMode::Overview);
        h.Advance(0.4);
        ASSERT_TRUE(h.Tap(kPanel + "OKButton"));
        h.Advance(1);
        EXPECT_EQ(RayCastController::RayCastsEnabled(), !overPanel) << overPanel;
        // In the pass without a hold this releases nothing and must leave taps on.
        RayCastController::EnableRayCasts(panel);
        EXPECT_TRUE(RayCastController::RayCastsEnabled());
        engine::Destroy(panel);
    }
}

// The scene gets the prefabs controller but no canvas, so the request fails for that one reason.
// It has to end in a single log entry, without a crash.
TEST_F(CardModes, WithoutACanvasNoCardOpens) {
    h.engine().scenes().Register(kScene + 1, "Empty", [](engine::Scene&) { pcw::CreatePrefabsController(); });
    h.engine().LoadScene(kScene + 1);
    h.Frames(2);
    HWContextMenu(First<pcw::CPU>(), HWContextMenuMode::Overview);
    EXPECT_EQ(h.log().Count("[ITEM CARD] No \"Canvas\""), 1u);
}

} // namespace
