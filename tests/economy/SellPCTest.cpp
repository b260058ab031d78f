/*
 * Sells PCs through three pieces of interface: the desk panel that pays the instant price, the
 * picker that hands a chosen PC to its caller, and the dialog where the player types a price. The
 * base fixture starts with 50 dollars, three PCs and an open room, and the picker and dialog
 * fixtures build on it. Tests tap objects by canvas path, let frames or time pass, then read the
 * inventory, balance, save or popup. The picker and dialog report through callbacks, whose results
 * the fixtures keep for checking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/JSON.h"
#include "core/PCParts.h"
#include "economy/PCSelectController.h"
#include "economy/PCSellController.h"
#include "economy/SellPCController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "room/MainCameraController.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "shell/NumberText.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Card;
using pc_samples::Disk;
using pc_samples::Flash;
using pc_samples::Stick;

// The balance and the PCs are set before the room opens, so that the room is built with all three
// PCs in it.
struct SellPCTest : room_test::RoomFixture {
    SellPCTest() {
        user().currency->USD(50);
        user().inventory->pc = {SamplePC("A"), SamplePC("B"), SamplePC("C")};
        OpenRoom();
    }

    // The room's sell action on the PC lying on the desk.
    void OpenFor(int pcIndex) {
        // The menu entry is opened by name alone, so the PC it applies to has to be set in the
        // shared active index beforehand.
        MainController::activePCIndex() = pcIndex;
        MainCameraController::Find()->SetPCContextState();
        MainController::Find()->OpenPCMenuEntry("SellButton");
        h.Advance(0.5);
    }
    // Lists the hashes in inventory order, so one comparison shows both which PC went and that the
    // others kept their order. SamplePC("A") has the hash PC-A.
    std::vector<std::string> PCHashes() {
        std::vector<std::string> out;
        for (const PC& pc : user().inventory->pc)
            out.push_back(pc.hwHash);
        return out;
    }
    std::string PopupText() { return h.TextOf("Canvas/PopupDialog/Window/Text"); }
    static std::string Translated(const char* key) { return LanguageTranslator::TranslateByKey(key); }

    const std::string panel = std::string("Canvas/") + SellPCController::kTemplate;
};

TEST_F(SellPCTest, TheSaleRemovesThePCPaysItsInstantPriceOnceAndRebuildsTheRoom) {
    // The price is read before the sale, because the PC is gone from the inventory afterwards.
    const double price = user().inventory->pc[1].GetInstantlyPrice();
    OpenFor(1);
    ASSERT_TRUE(h.IsShown(panel));
    // Ray casts into the room are off while the panel is open, and the end of the test checks that
    // they come back once it has gone.
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(h.TextOf(panel + "/Window/SellButton/Content/Value"), "$" + FixedText(price, 2));
    int parts = 0;
    // The callback is generic because the parts have different types. The count gives the number
    // of lines expected in the panel's list, one for each part.
    ForEachPart(user().inventory->pc[1], PartOrder::MemoryFirst, [&](const auto&) { ++parts; });
    EXPECT_EQ(h.Find(panel + "/Window/List/Viewport/Content")->childCount(), parts);

    // A double tap: the second lands on the same frame, before the panel is gone.
    auto* sell = h.Find(panel)->GetComponent<SellPCController>();
    ASSERT_TRUE(h.Tap(panel + "/Window/SellButton"));
    sell->Sell();
    // Read before any frame has run: the sale takes effect within the tap, so the second call
    // already finds the PC gone.
    EXPECT_EQ(PCHashes(), (std::vector<std::string>{"PC-A", "PC-C"}));
    EXPECT_DOUBLE_EQ(user().currency->USD(), 50 + price);
    // The save is compared with the whole serialised user, so it must hold both the removal and
    // the payment.
    EXPECT_EQ(saved(), JSON::To(user()));
    // The balance is checked again after half a second, which would catch a second payment that
    // came late.
    h.Advance(0.5);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 50 + price);
    EXPECT_EQ(TableController::pcCases().size(), 2u);
    // The index has to be cleared, because the list has moved up: index 1 would now mean PC-C.
    EXPECT_EQ(MainController::activePCIndex(), -1);
    EXPECT_TRUE(MainCameraController::Find()->MainState);
    EXPECT_FALSE(h.Find(panel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

TEST_F(SellPCTest, ACustomersOrAMiningPCIsRefusedAndThePCThatWentIsNeverReplaced) {
    // Each case opens the panel on PC-B, changes the inventory behind it, and then taps sell. The
    // panel must act on the PC it was opened for and not on whatever now lies at index 1.
    struct Case {
        const char* name;
        std::function<void(std::vector<PC>&)> meanwhile;
        const char* popupKey; // null: no popup
        std::vector<std::string> left;
    } cases[] = {
        {"a customer's PC",
         [](std::vector<PC>& pcs) { pcs[1].source = HWSourceType::GivenByTask; },
         "popupErrorPCSellAnotherPC",
         {"PC-A", "PC-B", "PC-C"}},
        {"a PC that mines",
         [](std::vector<PC>& pcs) { pcs[1].miningInfo.active = true; },
         "popupErrorStopMining",
         {"PC-A", "PC-B", "PC-C"}},
        {"the PC went: nothing",
         [](std::vector<PC>& pcs) { pcs.erase(pcs.begin() + 1); },
         nullptr,
         {"PC-A", "PC-C"}},
        {"an earlier PC went: the same PC at its new place",
         [](std::vector<PC>& pcs) { pcs.erase(pcs.begin()); },
         nullptr,
         {"PC-C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().inventory->pc = {SamplePC("A"), SamplePC("B"), SamplePC("C")};
        user().currency->USD(50);
        // The inventory was just replaced, so the room is built again to match it before a PC is
        // picked by index.
        MainController::Find()->GenerateRoom();
        OpenFor(1);
        c.meanwhile(user().inventory->pc);
        // Only the last case ends in a sale: of three PCs one went meanwhile and one was sold,
        // which leaves one. When PC-B itself went, two are left and nothing is paid.
        const bool sells = !c.popupKey && c.left.size() == 1;
        // With PC-A erased, PC-B has moved to index 0, so its price is read there. In the other
        // cases the expected gain is 0 and the balance stays at 50.
        const double price = sells ? user().inventory->pc[0].GetInstantlyPrice() : 0;
        ASSERT_TRUE(h.Tap(panel + "/Window/SellButton"));
        h.Frames(2);
        EXPECT_EQ(PCHashes(), c.left);
        EXPECT_DOUBLE_EQ(user().currency->USD(), 50 + price);
        if (c.popupKey) {
            EXPECT_EQ(PopupText(), Translated(c.popupKey));
            ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
            h.Advance(0.5);
        }
        // Not every case leaves the panel open, so it is closed only if it is still there, before
        // the next case opens its own.
        if (h.Find(panel)) {
            ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
        }
        h.Advance(0.5);
    }
}

// Wear counts down from 100 for a new part to 0 for a worn-out one. Values outside that range are
// held to its ends: on a straight line without a limit, 250 would pay 1.75 times the factory
// price.
TEST_F(SellPCTest, TheInstantPriceRunsFromHalfToFullFactoryPriceWithWearHeldInRange) {
    PC pc = SamplePC("A");
    const float factory = pc.GetFactoryCost();
    // Overwrites the wear of every part, so each call stands alone and the order of the checks
    // does not matter.
    auto wearAll = [&](float wear) {
        ForEachPart(pc, PartOrder::MemoryFirst, [&](auto& part) { part.wear = wear; });
        return pc.GetInstantlyPrice();
    };
    EXPECT_FLOAT_EQ(wearAll(100), factory);
    EXPECT_FLOAT_EQ(wearAll(0), factory / 2);
    EXPECT_FLOAT_EQ(wearAll(250), factory);
    EXPECT_FLOAT_EQ(wearAll(-40), factory / 2);
}

// The choice stays empty until the picker calls back, which is how the tests tell a refusal from a
// choice.
struct PCPickerTest : SellPCTest {
    std::optional<PC> chosen;
    PCSelectController* Open() {
        // The callback stores a copy, so the chosen PC can still be read after the picker has
        // closed.
        PCSelectController* picker = PCSelectController::Open([this](const PC& pc) { chosen = pc; });
        h.Advance(0.5);
        return picker;
    }
    const std::string picker = std::string("Canvas/") + PCSelectController::kTemplate + "/Window/";
};

TEST_F(PCPickerTest, ThePickerHandsOverTheChosenPCAndRefusesACustomersPC) {
    user().inventory->pc[2].source = HWSourceType::GivenByTask;
    ASSERT_TRUE(Open());
    engine::GameObject* content = h.Find(picker + "List/Viewport/Content");
    ASSERT_TRUE(content);
    ASSERT_EQ(content->childCount(), 3);
    EXPECT_FALSE(h.IsShown(picker + "NoOnePC"));

    // The list follows the inventory order, so child 2 is the customer's PC-C. An empty result
    // from TapObject means that the tap went through.
    ASSERT_TRUE(h.driver().TapObject(content->Child(2)).empty());
    h.Frames(2);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(PopupText(), Translated("popupErrorPCSellAnotherPC"));
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);

    // The same list is tapped again, so the refusal must have left the picker open. Only an
    // accepted choice closes it.
    ASSERT_TRUE(h.driver().TapObject(content->Child(1)).empty());
    h.Frames(2);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->hwHash, "PC-B");
    EXPECT_FALSE(h.Find(std::string("Canvas/") + PCSelectController::kTemplate));
    EXPECT_EQ(PCHashes().size(), 3u); // the caller decides what the PC leads to
}

TEST_F(PCPickerTest, ARoomWithoutPCsShowsOnlyItsNotice) {
    user().inventory->pc.clear();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(h.IsShown(picker + "NoOnePC"));
    EXPECT_EQ(h.Find(picker + "List/Viewport/Content")->childCount(), 0);
}

// Collects each price the dialog passes to its sale action, so an empty list proves that no sale
// was made.
struct SaleDialogTest : SellPCTest {
    std::vector<float> sold;
    PCSellController* dialog = nullptr;
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void OpenForSale(const PC& pc) {
        dialog = PCSellController::Open();
        ASSERT_TRUE(dialog);
        dialog->Initialize(pc, [this](float price) { sold.push_back(price); });
        h.Advance(0.5);
    }
    const std::string window = std::string("Canvas/") + PCSellController::kTemplate + "/Window/";
};

TEST_F(SaleDialogTest, ThePartListShowsThirteenLinesThenOther) {
    PC pc = SamplePC("A");
    pc.RAMs = {Stick("R1"), Stick("R2")};
    pc.videoCards = {Card("V1"), Card("V2"), Card("V3"), Card("V4")};
    pc.HDDs = {Disk("H1"), Disk("H2")};
    pc.SSDs = {Flash("S1"), Flash("S2"), Flash("S3")};
    OpenForSale(pc);
    engine::GameObject* list = h.Find(window + "HWListPanel");
    ASSERT_EQ(list->childCount(), 14);
    // Board, processor, 2 sticks, 4 cards, 2 disks, 3 SSDs: the supply and cooler do not fit.
    EXPECT_EQ(list->Child(0)->name, "PCMenuMBLine");
    EXPECT_EQ(list->Child(9)->Find("Text")->GetComponent<engine::Text>()->text, pc.HDDs[1].shortName());
    EXPECT_EQ(list->Child(12)->Find("Text")->GetComponent<engine::Text>()->text, pc.SSDs[2].shortName());
    EXPECT_EQ(list->Child(13)->name, "PCMenuOther");
    // The two modes share one window: a sale shows the sell button and hides the edit button,
    // while a listing hides the sell button.
    EXPECT_TRUE(h.IsShown(window + "SellButton"));
    EXPECT_FALSE(h.IsShown(window + "EditButton"));
}

TEST_F(SaleDialogTest, PricesAreReadStrictlyAndGradedByTheBuyersChance) {
    // The whole text must be a finite number of at least 0. A trailing letter spoils it, and 1e40
    // is refused because it exceeds the largest float, about 3.4e38. Zero is a valid price, but
    // empty text is none.
    struct Case {
        const char* text;
        std::optional<float> price;
    } cases[] = {
        {"12.5", 12.5f},       {"0", 0.0f},           {"", std::nullopt},
        {"-3", std::nullopt},  {"abc", std::nullopt}, {"12.5x", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e40", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PCSellController::ParsePrice(c.text), c.price);
    }

    const PC pc = SamplePC("A");
    const float instant = pc.GetInstantlyPrice();
    OpenForSale(pc);
    EXPECT_EQ(h.TextOf(window + "InstantlyPrice"), "$" + FixedText(instant, 2));
    auto* field = dialog->PriceInputField.get();
    // The colour index falls as the price rises: the instant price gets colour 2, 1.3 times as
    // much gets 1, and double gets 0.
    struct Grade {
        float factor;
        size_t colour;
    } grades[] = {{1.0f, 2}, {1.3f, 1}, {2.0f, 0}};
    for (const Grade& g : grades) {
        // No frame runs before the colour is read, so the indicator has to follow the text change
        // at once.
        field->SetText(FixedText(instant * g.factor, 2));
        EXPECT_EQ(dialog->AffordabilityIndicator->color, dialog->EstimatedAffordabilityColors[g.colour]);
    }

    field->SetText("");
    ASSERT_TRUE(h.Tap(window + "SellButton")); // empty: nothing, no message
    EXPECT_FALSE(h.Find("Canvas/PopupDialog"));
    // What the field lets through but is no price: the error popup, and the dialog stays.
    for (const char* text : {"-3", ".", "-"}) {
        SCOPED_TRACE(text);
        field->SetText(text);
        // Makes sure the field kept the text. Had it been filtered to empty, the tap would show no
        // message and the case would test something else.
        ASSERT_EQ(field->text(), text);
        ASSERT_TRUE(h.Tap(window + "SellButton"));
        h.Frames(1);
        EXPECT_EQ(PopupText(), Translated("popupErrorWrongPrice"));
        ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
        h.Advance(0.5);
    }
    EXPECT_TRUE(sold.empty());
    // Zero is accepted where the earlier attempts were refused, so the sale action runs for the
    // first time here.
    field->SetText("0");
    ASSERT_TRUE(h.Tap(window + "SellButton"));
    EXPECT_EQ(sold, (std::vector<float>{0.0f}));
}

TEST_F(SaleDialogTest, ListingModeRepricesOrTakesBackAndAMissingActionIsLogged) {
    PCSellController* d = PCSellController::Open();
    ASSERT_TRUE(d);
    PCLot lot{SamplePC("A"), 321.5f};
    std::vector<float> edits;
    // A lot instead of a PC puts the dialog in listing mode, with one action for a new price and
    // one for taking the PC back. The second is left null on purpose.
    d->Initialize(
        lot, [&](float p) { edits.push_back(p); }, nullptr);
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(window + "SellButton"));
    EXPECT_EQ(d->PriceInputField->text(), "321.50");
    // With no stop action set, the tap is only logged and the dialog stays open, which the edit
    // below relies on.
    ASSERT_TRUE(h.Tap(window + "StopButton"));
    EXPECT_EQ(h.log().Count("On Stop Action is NULL"), 1u);
    EXPECT_TRUE(h.Find(std::string("Canvas/") + PCSellController::kTemplate));
    ASSERT_TRUE(h.Tap(window + "EditButton"));
    // The field was not touched, so the listing's own price comes back through its text. 321.5 is
    // exact in a float, so the exact comparison holds.
    EXPECT_EQ(edits, (std::vector<float>{321.5f}));
}

} // namespace
} // namespace pcw
