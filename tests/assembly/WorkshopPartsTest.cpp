// The step lists, the grease panel and the colour screen, as a player uses them: rows tapped (the
// card's button pressed through the action the card opened with) or long-pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/BuildingColorPicker.h"
#include "assembly/TGSpreadController.h"
#include "engine/Input.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/MeshBox.h"
#include "shell/AdsController.h"
#include "shell/GameController.h"
#include "shell/TutorialController.h"
#include "tests/assembly/WorkshopTestSupport.h"

namespace pcw {
namespace {

using assembly_test::WorkshopFixture;
using V = std::vector<std::string>;

// Fixture that adds two full tubes of grease to the user's inventory and drives the workshop by
// taps, long presses and drags. The helpers use fatal assertions, which end the helper but not the
// test that called it.
struct WorkshopPartsTest : WorkshopFixture {
    WorkshopPartsTest() {
        user().inventory->tg = {Grease("TG-A", 100), Grease("TG-B", 100)};
        DataBaseController::SaveLocalUser();
    }
    // The hash doubles as the model name, so the row paths and the inventory checks can both use
    // TG-A and TG-B.
    static ThermalGrease Grease(const std::string& hash, float wear) {
        ThermalGrease g;
        g.hwHash = hash;
        g.manufacturer = "Coolgoo";
        g.model = hash;
        g.wear = wear;
        g.rating = 4;
        g.thermCond = 8;
        return g;
    }
    const std::string content = "Canvas/HWList/Viewport/HWScrollContent";
    // Row names are the part kind and its index in the step's list, such as RAM [1] for the second
    // module, so the order of the list decides which part a path reaches.
    std::string Row(const std::string& name) { return content + "/" + name + "/HWButton"; }
    const std::string card = "Canvas/HWContextMenu/HWContextMenuPanel";
    // A tap on the row, then the card's button for the mode it opened in.
    void Pick(const std::string& row) {
        ASSERT_TRUE(h.Tap(Row(row)));
        h.Advance(0.6);
        ASSERT_TRUE(c().lastCardAction);
        // The mode is read before the tap because it decides which button the card shows:
        // SelectButton for BuildingSelect, DeselectButton otherwise.
        const bool select = c().lastCardMode == HWContextMenuMode::BuildingSelect;
        ASSERT_TRUE(h.Tap(card + (select ? "/SelectButton" : "/DeselectButton")));
        h.Advance(0.6);
    }
    // The first wait covers the card's opening, so the escape key meets an open card; the second
    // covers its closing.
    void CloseCard() {
        h.Advance(0.6);
        ASSERT_TRUE(h.Key("escape"));
        h.Advance(0.6);
    }
    // One flag for each row in list order, so a result also tells the row count. A missing list
    // gives an empty vector.
    std::vector<bool> Marks() {
        std::vector<bool> out;
        if (engine::GameObject* list = h.Find(content))
            for (int i = 0; i < list->childCount(); ++i)
                out.push_back(BuildingController::IsMarked(list->Child(i)));
        return out;
    }
    TGSpreadController& tg() { return *c().TGSpreadPanel.get(); }
    const std::string tgPanel = "Canvas/TGSpreadPanel";
    std::string Piece(int i) { return tgPanel + "/CPU/TGPieces/Piece" + std::to_string(i); }
    // Press on the first piece and drag over the others.
    void Paint(std::vector<int> pieces) {
        ASSERT_FALSE(pieces.empty());
        // Press and Release return an error text, and an empty one means success.
        ASSERT_EQ(h.driver().Press(Piece(pieces[0])), "");
        h.Frames(1);
        auto& input = engine::InputSystem::Of(h.engine());
        for (size_t i = 1; i < pieces.size(); ++i) {
            engine::Rect r = engine::RectTransform::Of(h.Find(Piece(pieces[i])))->ScreenRect();
            input.PointerMove(r.x + r.w / 2, r.y + r.h / 2);
            // A frame follows each move so that the pointer is handled over every piece in turn;
            // moves made within one frame could be seen as the last position alone.
            h.Frames(1);
        }
        ASSERT_EQ(h.driver().Release(), "");
        h.Frames(1);
    }
    // One NextCategory is enough for two steps, since choosing the case moves on from step 0 by
    // itself.
    void ToCPUStep() {
        Pick("PC CASE [0]");
        Pick("MOTHERBOARD [0]");
        c().NextCategory();
        ASSERT_EQ(Step(), 2);
    }
};

TEST_F(WorkshopPartsTest, APCIsBuiltFromTheRowsTheCardTheGreaseAndTheColour) {
    user().skills->SetSkillStep(SkillType::Spreading, 20);
    Open(BuildingMode::Builder);
    Pick("PC CASE [0]"); // the case moves on by itself
    EXPECT_EQ(Step(), 1);
    ASSERT_TRUE(c().CaseModel());
    Pick("MOTHERBOARD [0]");
    c().NextCategory();
    Pick("CPU [0]");
    ASSERT_TRUE(h.IsShown(tgPanel));
    ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-A/HWButton", 0.5));
    Paint({0, 1, 2});
    ASSERT_TRUE(h.Tap(tgPanel + "/TGApplyButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(tgPanel));
    c().NextCategory();
    Pick("RAM [0]");
    Pick("RAM [1]");
    // Each pass ends with Next, five taps from step 3 to step 8. The RAM pass picks nothing
    // because both modules are already in, and the SSD pass because the hard disk alone satisfies
    // the drive check.
    for (const char* step : {"RAM", "VIDEOCARD", "HDD", "SSD", "POWER SUPPLY"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "VIDEOCARD") Pick("VIDEOCARD [0]");
        if (std::string(step) == "HDD") Pick("HDD [0]");
        if (std::string(step) == "POWER SUPPLY") Pick("POWER SUPPLY [0]");
        ASSERT_TRUE(h.Tap("Canvas/NextButton"));
        h.Frames(1);
    }
    Pick("COOLER [0]");
    EXPECT_TRUE(queue().empty());
    ASSERT_TRUE(h.Tap("Canvas/NextButton"));
    h.Frames(2);
    ASSERT_TRUE(h.IsShown("Canvas/BuildingColorPickerPanel"));
    ASSERT_TRUE(h.Tap("Canvas/BuildingColorPickerPanel/ColorPalletePanel/Color3"));
    ASSERT_TRUE(h.Tap("Canvas/BuildingColorPickerPanel/ConfirmColorButton"));
    h.Frames(2);

    const std::vector<PC>& pcs = user().inventory->pc;
    ASSERT_EQ(pcs.size(), 2u);
    const PC& built = pcs[1];
    EXPECT_EQ(PartHashes(built),
              (V{"CASE-N", "MB-N", "CPU-N", "VC-N", "RAM-N1", "RAM-N2", "HDD-N", "PSU-N", "COOL-N"}));
    EXPECT_TRUE(built.isCompleted());
    EXPECT_TRUE(built.GetBuildingExceptions().empty());
    EXPECT_EQ(built.pcCase->color, PCCaseColor::Blue);
    // Three of seven pieces; at the last skill step each portion costs 0.1: four portions.
    EXPECT_EQ(built.cpu->thermalGrease.hwHash, "TG-A");
    EXPECT_FLOAT_EQ(built.cpu->thermalGreaseArea, 3.0f / 7.0f);
    const Inventory& inv = *user().inventory;
    EXPECT_TRUE(inv.pcCase.empty() && inv.mb.empty() && inv.cpu.empty() && inv.ram.empty() && inv.vc.empty());
    EXPECT_EQ(Hashes(inv.ssd), (V{"SSD-N"}));
    ASSERT_EQ(Hashes(inv.tg), (V{"TG-A", "TG-B"}));
    // Choosing the tube costs one portion and painting three pieces costs three, so 100 - 0.4 =
    // 99.6 is left. TG-B was never chosen and stays full.
    EXPECT_FLOAT_EQ(inv.tg[0].wear, 100.0f - 4 * 0.1f);
    EXPECT_EQ(inv.tg[1].wear, 100.0f);
    EXPECT_EQ(saved(), JSON::To(user()));
}

TEST_F(WorkshopPartsTest, AFailedCheckQueuesOneErrorAndKeepsTheMarkWhileAWarningInstalls) {
    // The extra board and module go to the end of their lists and so become rows MOTHERBOARD [1]
    // and RAM [2].
    MotherBoard wrong = Named(pc_samples::Board(), "MB-ITX");
    wrong.ff = FormFactor::FF_MINI_ITX;
    user().inventory->mb.push_back(wrong);
    RAM big = pc_samples::Stick("RAM-BIG", "Memtex", 64);
    user().inventory->ram.push_back(big);
    Open(BuildingMode::Builder);
    Pick("PC CASE [0]");
    Pick("MOTHERBOARD [0]");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false}));
    Pick("MOTHERBOARD [1]");
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].exception, BuildingException::MotherBoardFormFactor);
    // A refused part does not displace the installed one, so the board and the mark on row 0 are
    // unchanged.
    EXPECT_EQ(c().ActivePC.motherBoard->hwHash, "MB-N");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false}));
    h.Advance(0.5);
    // The error must be closed here, or it would still be in the queue when the warning is counted
    // below.
    ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
    h.Advance(0.5);

    c().NextCategory();
    Pick("CPU [0]");
    ASSERT_TRUE(h.Tap(tgPanel + "/TGApplyButton"));
    h.Advance(0.5);
    c().NextCategory();
    Pick("RAM [2]");
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].exception, BuildingException::MBRAMSizeLimit);
    EXPECT_TRUE(queue()[0].isWarning);
    // Unlike the error above, the warning is queued and the part still goes in, so RAM-BIG is
    // installed and marked.
    EXPECT_EQ(Hashes(c().ActivePC.RAMs), (V{"RAM-BIG"}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    // Selecting an installed part again, as a second card's button would, changes nothing.
    c().SelectHW<RAM>("RAM-BIG");
    EXPECT_EQ(Hashes(c().ActivePC.RAMs), (V{"RAM-BIG"}));
}

TEST_F(WorkshopPartsTest, ALongPressTogglesARowAndATapOpensTheCardInTheMatchingMode) {
    Open(BuildingMode::Builder);
    ToCPUStep();
    Pick("CPU [0]");
    ASSERT_TRUE(h.Tap(tgPanel + "/TGApplyButton"));
    h.Advance(0.5);
    c().NextCategory();
    ASSERT_TRUE(h.LongPress(Row("RAM [1]"), 0.5));
    h.Frames(1);
    EXPECT_EQ(Hashes(c().ActivePC.RAMs), (V{"RAM-N2"}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true}));
    ASSERT_TRUE(h.Tap(Row("RAM [1]")));
    EXPECT_EQ(c().lastCardMode, HWContextMenuMode::BuildingDeselect);
    h.Advance(0.6);
    EXPECT_TRUE(h.IsShown(card + "/DeselectButton"));
    CloseCard();
    ASSERT_TRUE(h.Tap(Row("RAM [0]")));
    EXPECT_EQ(c().lastCardMode, HWContextMenuMode::BuildingSelect);
    CloseCard();
    ASSERT_TRUE(h.LongPress(Row("RAM [1]"), 0.5));
    h.Frames(1);
    EXPECT_TRUE(c().ActivePC.RAMs.empty());
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false}));

    // While the tutorial plays a long press opens the card.
    TutorialController::isPlaying() = true;
    // Cleared first, so a value found below can come only from the card that this long press
    // opens.
    c().lastCardAction = nullptr;
    ASSERT_TRUE(h.LongPress(Row("RAM [0]"), 0.5));
    h.Frames(1);
    TutorialController::isPlaying() = false;
    EXPECT_TRUE(c().ActivePC.RAMs.empty());
    EXPECT_TRUE(c().lastCardAction);
    h.Advance(0.6);
    EXPECT_TRUE(h.IsShown(card + "/SelectButton"));
    EXPECT_EQ(h.engine().FindLastWithTag("HWItem")->name, "RAM [1]");
}

TEST_F(WorkshopPartsTest, InEditorModeThePCsPartsComeFirstMarkedAndWithTheirIcon) {
    Open(BuildingMode::Editor, 0);
    // The list at step 3 is RAM01A from the PC followed by the two loose modules, hence one mark
    // and three rows.
    c().SetStep(3);
    c().ShowItemList();
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
    auto exIcon = [&](const std::string& row) { return h.IsShown(Row(row) + "/ExItemIcon"); };
    EXPECT_TRUE(exIcon("RAM [0]"));
    EXPECT_FALSE(exIcon("RAM [1]"));
    // Taking the part out does not remove it from the working inventory: it keeps row 0 and loses
    // its mark. The list is redrawn to show this.
    c().DeselectHW<RAM>("RAM01A");
    c().ShowItemList();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(exIcon("RAM [0]")) << "the icon stays on a part taken out";

    // An empty step shows its texts.
    c().ActiveInventory.vc.clear();
    c().SetStep(4);
    c().ShowItemList();
    EXPECT_EQ(h.Find(content)->childCount(), 0);
    EXPECT_EQ(h.TextOf("Canvas/HWList/NoItemPanel/NoItemHeader"), c().NoItemHeader[4]);
}

TEST_F(WorkshopPartsTest, GreaseAreaTextsSwitchingAndTheTubeCostBySkill) {
    struct Case {
        int step;
        // What one portion takes from the tube: 0.1 + 0.095 = 0.195 at skill step 1 and 0.1 at
        // step 20.
        float cost;
    };
    for (const Case& k : {Case{1, 0.1f + 0.1f * 0.95f}, Case{20, 0.1f}}) {
        SCOPED_TRACE(k.step);
        user().skills->SetSkillStep(SkillType::Spreading, k.step);
        Open(BuildingMode::Builder);
        ToCPUStep();
        Pick("CPU [0]");
        ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-A/HWButton", 0.5));
        // Choosing the tube takes a portion before anything is painted. With three pieces painted
        // it is four, so at step 1 the tube goes from 99.805 to 99.22.
        EXPECT_FLOAT_EQ(c().ActiveInventory.tg[0].wear, 100 - k.cost);
        Paint({0, 3, 6});
        EXPECT_EQ(tg().PaintedCount(), 3);
        // Three of seven pieces are 42.86 percent, and the text drops the fraction instead of
        // rounding it up to 43.
        EXPECT_EQ(h.TextOf(tgPanel + "/CPUAreaText"), "42%");
        EXPECT_FLOAT_EQ(c().ActiveInventory.tg[0].wear, 100 - 4 * k.cost);
        Paint({3}); // painted once only
        EXPECT_FLOAT_EQ(c().ActiveInventory.tg[0].wear, 100 - 4 * k.cost);
        // Grease B clears the painting; A keeps what it lost.
        ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-B/HWButton", 0.5));
        EXPECT_EQ(tg().PaintedCount(), 0);
        EXPECT_EQ(h.TextOf(tgPanel + "/CPUAreaText"), "0%");
        EXPECT_EQ(tg().activeTG, "TG-B");
        EXPECT_FLOAT_EQ(c().ActiveInventory.tg[1].wear, 100 - k.cost);
        // Leaving now keeps the record as it was, both tubes included.
        const std::string record = saved();
        ASSERT_TRUE(h.Key("escape")); // the panel's apply
        h.Advance(0.5);
        ASSERT_TRUE(h.Key("escape")); // the workshop's back
        h.Frames(3);
        EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
        EXPECT_EQ(saved(), record);
        // The portions were taken from the workshop's ActiveInventory, so the user's own tube is
        // still full and the next case starts from 100.
        EXPECT_EQ(user().inventory->tg[0].wear, 100.0f);
    }
    EXPECT_EQ(TGSpreadController::Percent(100.0f * 7 / 7), "100%");
}

TEST_F(WorkshopPartsTest, AUsedUpGreaseLeavesTheInventoryAtConstructionAndNoGreaseCoversNothing) {
    user().inventory->tg = {Grease("TG-LOW", 0.15f), Grease("TG-A", 100)};
    DataBaseController::SaveLocalUser();
    const std::string record = saved();
    Open(BuildingMode::Builder);
    BuildThroughTheSteps();
    // The build helper has gone past the processor step, so the grease panel is switched on by
    // hand. The visit is still at its last step, and the NextCategory below constructs the PC.
    c().TGSpreadPanel->gameObject()->SetActive(true);
    h.Frames(1);
    ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-LOW/HWButton", 0.5));
    // 0.15 is less than the 0.195 a portion costs at skill step 1; the wear stops at 0 and does
    // not go negative.
    EXPECT_EQ(c().ActiveInventory.tg[0].wear, 0.0f);
    Paint({0, 1}); // nothing left to paint with
    EXPECT_EQ(tg().PaintedCount(), 0);
    ASSERT_TRUE(h.Tap(tgPanel + "/TGApplyButton"));
    h.Advance(0.5);
    // Apply drops the empty tube from the working list, while the saved record still has it until
    // construction.
    EXPECT_EQ(Hashes(c().ActiveInventory.tg), (V{"TG-A"}));
    EXPECT_EQ(saved(), record) << "nothing is saved before construction";
    c().NextCategory();
    h.Frames(2);
    EXPECT_EQ(Hashes(user().inventory->tg), (V{"TG-A"}));
    // The processor keeps the grease it was given even though the tube itself is gone.
    EXPECT_EQ(user().inventory->pc.back().cpu->thermalGrease.hwHash, "TG-LOW");

    // Deselected before Confirm: the empty grease, covering nothing.
    user().inventory->cpu.push_back(Named(pc_samples::Processor(), "CPU-2"));
    Open(BuildingMode::Editor, 0);
    c().SetStep(2);
    // The PC's own processor is taken out but still leads the list, so the new CPU-2 is row 1.
    c().ActivePC.cpu.reset();
    c().ShowItemList();
    Pick("CPU [1]");
    ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-A/HWButton", 0.5));
    Paint({0, 1});
    ASSERT_TRUE(h.LongPress(tgPanel + "/TGList/Viewport/TGListContent/TG-A/HWButton", 0.5));
    ASSERT_TRUE(h.Tap(tgPanel + "/TGApplyButton"));
    h.Advance(0.5);
    EXPECT_TRUE(c().ActivePC.cpu->thermalGrease.hwHash.empty());
    EXPECT_EQ(c().ActivePC.cpu->thermalGreaseArea, 0.0f);
}

TEST_F(WorkshopPartsTest, AColourAndTheGradientThroughAnAdReachTheModelAndTheRecord) {
    struct Case {
        const char* name;
        bool pick; // a plain colour (green) before any ad
        // Outcomes of the ads in the order they are shown; when empty, the gradient button is not
        // tapped.
        std::vector<platform::ScriptedAds::ShowOutcome> ads;
        PCCaseColor stored;
        double wait = 0.5; // an ad that fails to show answers when the wait for it times out
    };
    using O = platform::ScriptedAds::ShowOutcome;
    const Case cases[] = {
        {"confirmed at once: the case's own colour", false, {}, PCCaseColor::Purple},
        {"a free colour", true, {}, PCCaseColor::Green},
        {"the gradient after an ad", true, {O::Completed}, PCCaseColor::Gradient},
        {"an ad closed early", true, {O::Canceled}, PCCaseColor::Green},
        {"an ad that fails",
         true,
         {O::FailToShow},
         PCCaseColor::Green,
         AdsController::ResultTimeoutSeconds + 1},
    };
    user().inventory->pcCase[0].color = PCCaseColor::Purple;
    const std::string panelPath = "Canvas/BuildingColorPickerPanel";
    const std::string gradient = panelPath + "/GradientButton";
    // Taken after the colour is set. Construction uses the parts up, so each case puts this copy
    // back and can build again from a purple case.
    const Inventory start = *user().inventory;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        *user().inventory = start;
        ads.showScript.assign(k.ads.begin(), k.ads.end());
        // Read before the build, so the comparison at the end shows that neither the construction
        // nor the reward counter changes the stored experience.
        const float exp = user().stats->exp;
        Open(BuildingMode::Builder);
        BuildThroughTheSteps();
        c().InstantiatePCPrefab(*c().ActivePC.pcCase);
        c().NextCategory();
        h.Frames(2);
        EXPECT_EQ(c().pcColor, PCCaseColor::Purple) << "the case's own colour";
        EXPECT_TRUE(h.IsShown(gradient + "/Free"));
        if (k.pick) {
            ASSERT_TRUE(h.Tap(panelPath + "/ColorPalletePanel/Color2"));
        }
        if (!k.ads.empty()) {
            ASSERT_TRUE(h.Tap(gradient));
            h.Advance(k.wait);
            EXPECT_FALSE(h.IsShown(gradient + "/LoadingCircle"));
            EXPECT_EQ(h.IsShown(gradient + "/Free"), k.stored != PCCaseColor::Gradient);
        }
        EXPECT_EQ(h.IsShown(gradient + "/Mark"), k.stored == PCCaseColor::Gradient);
        if (k.stored == PCCaseColor::Gradient) {
            // Unlocked for the visit: the plain colour and back need no second ad.
            const size_t shown = ads.ads.size();
            ASSERT_TRUE(h.Tap(panelPath + "/ColorPalletePanel/Color2"));
            ASSERT_TRUE(h.Tap(gradient));
            h.Frames(2);
            EXPECT_EQ(ads.ads.size(), shown);
        }
        ASSERT_TRUE(c().CaseModel());
        const engine::Material& m = c().CaseModel()->GetComponent<engine::MeshBox>()->MaterialOf(0);
        EXPECT_EQ(m.gradient, k.stored == PCCaseColor::Gradient);
        if (!m.gradient) {
            // The enum value is the index into the colour table, so the two orders have to agree.
            EXPECT_EQ(m.color, GameController::kPCCaseColors[static_cast<size_t>(k.stored)]);
        }
        ASSERT_TRUE(h.Tap(panelPath + "/ConfirmColorButton"));
        h.Frames(2);
        // The PC was already added to the record when the picker opened; the colour chosen
        // afterwards reaches it and is saved too.
        EXPECT_EQ(user().inventory->pc.back().pcCase->color, k.stored);
        EXPECT_EQ(saved(), JSON::To(user()));
        const std::string stored = saved();
        h.Advance(4);
        EXPECT_EQ(h.TextOf("Canvas/BuildingRewardPanel/ExpText"), "750 EXP");
        EXPECT_EQ(user().stats->exp, exp);
        EXPECT_EQ(saved(), stored) << "the counter only displays";
    }
}

} // namespace
} // namespace pcw
