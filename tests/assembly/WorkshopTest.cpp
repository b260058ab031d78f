/*
 * Exercises the workshop as one visit: opening it for a new PC or an edit, walking the steps,
 * constructing, and leaving. Opening copies the user's data into ActivePC and ActiveInventory; the
 * steps change those, and NextCategory at the last step applies the result to the record and saves
 * it, or refuses and writes nothing. Tests therefore compare saved(), which is the stored record,
 * with the user in memory. Several set ActivePC or the step directly to reach a state without
 * tapping through the rows. The last part checks placeholder replacement in the step texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "room/PCCaseController.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/Rolling.h"
#include "shell/TutorialController.h"
#include "tests/assembly/WorkshopTestSupport.h"

namespace pcw {
namespace {

using assembly_test::WorkshopFixture;
using V = std::vector<std::string>;

struct WorkshopTest : WorkshopFixture {
    int Scene() { return h.engine().activeScene().buildIndex(); }
    // A line counts as lit when its Image is enabled. A missing list or Image gives false, but
    // line must be the index of an existing child.
    bool Highlighted(int line) {
        engine::GameObject* content = h.Find(lines);
        auto* image = content ? content->Child(line)->GetComponent<engine::Image>() : nullptr;
        return image && image->enabled();
    }
    std::vector<bool> Highlights() {
        std::vector<bool> out;
        if (engine::GameObject* content = h.Find(lines))
            for (int i = 0; i < content->childCount(); ++i)
                out.push_back(Highlighted(i));
        return out;
    }
};

TEST_F(WorkshopTest, ANewBuildStartsOnTheCaseStepWithTheCaseMessageAndAnEmptyQueue) {
    queue().push_back(BuildingTask(BuildingException::WrongSocket).SetError()); // left from a visit before
    // With no case to offer, step 0 has an empty list, which brings up the no-item panel checked
    // below.
    user().inventory->pcCase.clear();
    Open(BuildingMode::Builder);

    EXPECT_TRUE(queue().empty());
    EXPECT_FALSE(h.Find(panel));
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(h.IsShown("Canvas/PCCaseMessagePanel"));
    EXPECT_FALSE(h.IsShown("Canvas/BuildingProgressPanel"));
    EXPECT_TRUE(PartHashes(c().ActivePC).empty());
    EXPECT_TRUE(PartHashes(c().StartPC).empty());
    // No case in the inventory: the step's empty-list texts.
    EXPECT_EQ(h.TextOf("Canvas/HWList/NoItemPanel/NoItemHeader"), "YOU HAVE NO PC CASE");
    EXPECT_EQ(h.TextOf("Canvas/HWList/NoItemPanel/NoItemMain"),
              "You have no PC CASE in your inventory. Buy one in a shop to continue.");
    // The text arrays are indexed by step: 4 is the video card and 7 the power supply.
    EXPECT_EQ(c().HWStatuses[4], "SELECT VIDEO CARD");
    EXPECT_EQ(c().NoItemHeader[7], "YOU HAVE NO POWER SUPPLY");
}

TEST_F(WorkshopTest, TheRoomsBuildAndUpgradeButtonsOpenTheWorkshopInTheirMode) {
    OpenRoom();
    // Set to the opposite mode first, so finding Builder afterwards shows that the button changed
    // it.
    BuildingController::buildingMode() = BuildingMode::Editor;
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/BuildPCButton"));
    h.Frames(3);
    EXPECT_EQ(Scene(), BuildingController::kBuildIndex);
    EXPECT_EQ(BuildingController::buildingMode(), BuildingMode::Builder);
    EXPECT_EQ(Step(), 0);

    user().inventory->pc.push_back(SamplePC("B"));
    OpenRoom();
    // Index 1 is the PC added above. The menu entry passes the room's active index on to the
    // workshop, which is why PC-B is edited.
    MainController::activePCIndex() = 1;
    MainController::Find()->OpenPCMenuEntry("UpgradeButton");
    h.Frames(3);
    EXPECT_EQ(Scene(), BuildingController::kBuildIndex);
    EXPECT_EQ(BuildingController::buildingMode(), BuildingMode::Editor);
    EXPECT_EQ(BuildingController::EditoringPCIndex(), 1);
    EXPECT_EQ(c().editedPCHash, "PC-B");
    EXPECT_EQ(Step(), 8);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());

    // A PC that mines is not taken into the workshop: the player is told to stop the mining first.
    user().inventory->pc[1].miningInfo.active = true;
    OpenRoom();
    MainController::activePCIndex() = 1;
    MainController::Find()->OpenPCMenuEntry("UpgradeButton");
    h.Frames(3);
    EXPECT_EQ(Scene(), MainController::kBuildIndex);
    EXPECT_TRUE(h.IsShown("Canvas/PopupDialog"));
}

TEST_F(WorkshopTest, AnEditStartsOnTheCoolerStepWithTheCaseModelAndTheProgressList) {
    PC& a = user().inventory->pc[0];
    a.RAMs = {pc_samples::Stick("RAM-A1"), pc_samples::Stick("RAM-A2", "Memtex", 16)};
    Open(BuildingMode::Editor, 0);

    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(h.log().Count("[BUILDING] EDITORING PC INDEX: 0"), 1u);
    EXPECT_TRUE(h.IsShown("Canvas/BuildingProgressPanel"));
    EXPECT_FALSE(h.IsShown("Canvas/PCCaseMessagePanel"));
    EXPECT_EQ(h.TextOf("Canvas/BuildingProgressPanel/StatusText"), "SELECT COOLER");
    // The list has no line for the case and one for each module, which makes eight lines.
    EXPECT_EQ(Texts(lines, "Name"),
              (V{"Arkboard Z1", "Corelon C7 7700", "Memtex DDR4 8GB", "Memtex DDR4 16GB", "Pixelwerk G1060",
                 "Spinmax S1", "Voltix VX 600", "Frostline F120"}));
    // The cooler step is number 8, but its line is the last of eight, index 7.
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false, false, false, false, false, true}));
    EXPECT_EQ(PartHashes(c().StartPC), PartHashes(c().ActivePC));
    // The PC's parts lead the step lists, several of a kind in reverse order.
    EXPECT_EQ(Hashes(c().ActiveInventory.ram), (V{"RAM-A2", "RAM-A1", "RAM-N1", "RAM-N2"}));
    EXPECT_EQ(Hashes(c().ActiveInventory.pcCase), (V{"CASE1A", "CASE-N"}));

    engine::GameObject* model = c().CaseModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, "PCCase0");
    EXPECT_FALSE(model->GetComponent<PCCaseController>());
    h.Advance(0.5); // the model settles
    EXPECT_EQ(model->transform.localScale.x, BuildingController::kCaseScale);
    EXPECT_EQ(model->GetComponent<engine::Animation>()->clipsPlayed(), (V{"PCAnimation"}));
}

TEST_F(WorkshopTest, TheCaseModelTakesTheCasesColourAndTurnsAt35DegreesASecond) {
    struct Case {
        PCCaseColor color;
        bool gradient;
    };
    for (const Case& k : {Case{PCCaseColor::Blue, false}, Case{PCCaseColor::Gradient, true}}) {
        SCOPED_TRACE(static_cast<int>(k.color));
        // Changed in the record before opening, because the model takes its colour from the case
        // while the workshop opens.
        user().inventory->pc[0].pcCase->color = k.color;
        Open(BuildingMode::Editor, 0);
        engine::GameObject* model = c().CaseModel();
        ASSERT_TRUE(model);
        const engine::Material& m = model->GetComponent<engine::MeshBox>()->MaterialOf(0);
        EXPECT_EQ(m.gradient, k.gradient);
        if (k.gradient) {
            EXPECT_EQ(m.gradientBottom, GameController::kGradientMaterial.gradientBottom);
        } else {
            EXPECT_EQ(m.color, GameController::kPCCaseColors[3]);
        }
        auto* rolling = model->GetComponent<Rolling>();
        ASSERT_TRUE(rolling);
        EXPECT_EQ(rolling->RotatingSpeed, 35.0f);
        const engine::Quaternion before = model->transform.rotation();
        // At 35 degrees a second, 0.5 s gives the 17.5 degrees expected below.
        h.Frames(30); // half a second of fixed frames
        // The turn is measured relative to the pose before it, in the model's own axes, so the
        // angle at which the model stands on the table does not matter.
        const engine::Quaternion turned = engine::Quaternion::Inverse(before) * model->transform.rotation();
        EXPECT_NEAR(turned.eulerAngles().y, 17.5f, 0.05f);
        EXPECT_NEAR(turned.eulerAngles().x, 0.0f, 0.05f);
    }
    // A second case replaces the first model; the monitor stays.
    c().InstantiatePCPrefab(Named(pc_samples::Tower(), "CASE-X"));
    // A frame passes before the count so that the removal of the replaced model can finish.
    h.Frames(1);
    engine::GameObject* table = c().WorkshopTable.get();
    ASSERT_EQ(table->childCount(), 3); // the bench, the monitor, one case
    EXPECT_EQ(table->Child(1)->tag, "Monitor");
    EXPECT_EQ(c().CaseModel(), table->Child(2));
}

TEST_F(WorkshopTest, NextMovesOnOnlyWhenTheStepsConditionHolds) {
    struct Case {
        const char* name;
        int step;
        std::function<void(PC&)> give;
        bool moves;
    };
    const auto none = [](PC&) {};
    // Steps 4 and 5 let the player pass with nothing installed. The drive check comes at step 6
    // and accepts a hard disk or an SSD, so skipping the disk at step 5 is caught there.
    const Case cases[] = {
        {"no case", 0, none, false},
        {"a case", 0, [](PC& pc) { pc.pcCase = pc_samples::Tower(); }, true},
        {"no board", 1, none, false},
        {"no RAM", 3, none, false},
        {"one module", 3, [](PC& pc) { pc.RAMs = {pc_samples::Stick()}; }, true},
        {"no video card", 4, none, true},
        {"no hard disk", 5, none, true},
        {"no drive at all", 6, none, false},
        {"only a hard disk", 6, [](PC& pc) { pc.HDDs = {pc_samples::Disk()}; }, true},
        {"only an SSD", 6, [](PC& pc) { pc.SSDs = {pc_samples::Flash()}; }, true},
        {"no power supply", 7, none, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Opening the workshop empties the queue, so a message from the case before cannot add to
        // the count.
        Open(BuildingMode::Builder);
        // Jumping straight to the step works because only that step's own condition is tested: one
        // module passes step 3 although the PC has no case or board.
        c().SetStep(k.step);
        k.give(c().ActivePC);
        c().NextCategory();
        h.Advance(0.3);
        if (k.moves) {
            EXPECT_EQ(Step(), k.step + 1);
            EXPECT_TRUE(queue().empty());
            EXPECT_EQ(h.TextOf("Canvas/BuildingProgressPanel/StatusText"), c().HWStatuses[k.step + 1]);
        } else {
            EXPECT_EQ(Step(), k.step);
            ASSERT_EQ(queue().size(), 1u);
            EXPECT_EQ(queue()[0].exception, BuildingException::InstallComponentBeforeContinuing);
            EXPECT_TRUE(queue()[0].isError);
            EXPECT_FALSE(queue()[0].args);
            EXPECT_TRUE(h.IsShown(panel + "/Window/ExceptionsPanel/InstallComponentBeforeContinuing"));
        }
    }
}

TEST_F(WorkshopTest, PrevTakesTheStepsPartsOutByMode) {
    struct Case {
        const char* name;
        BuildingMode mode;
        int step;
        V parts; // what the PC holds afterwards
        bool caseMessage;
    };
    const V all{"CASE1A", "MB001A", "CPU01A", "VC001A", "RAM01A", "HDD01A", "PSU01A", "COOL1A"};
    // Prev takes out the parts of the step it leaves: step 3 removes RAM01A and step 8 removes
    // COOL1A. The board is the exception, as it goes in a new build and stays in an edit. At step
    // 0 nothing is removed and the step stays 0.
    const Case cases[] = {
        {"case step", BuildingMode::Builder, 0, all, true},
        {"board of a new PC",
         BuildingMode::Builder,
         1,
         {"CASE1A", "CPU01A", "VC001A", "RAM01A", "HDD01A", "PSU01A", "COOL1A"},
         true},
        {"board of an edit", BuildingMode::Editor, 1, all, false},
        {"memory",
         BuildingMode::Editor,
         3,
         {"CASE1A", "MB001A", "CPU01A", "VC001A", "HDD01A", "PSU01A", "COOL1A"},
         false},
        {"cooler",
         BuildingMode::Editor,
         8,
         {"CASE1A", "MB001A", "CPU01A", "VC001A", "RAM01A", "HDD01A", "PSU01A"},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Open(k.mode, 0);
        // A new build starts empty, so the sample PC is copied in and its module put at the head
        // of the working list, where an edit would have it. The last check of the loop then holds
        // in both modes.
        if (k.mode == BuildingMode::Builder) {
            c().ActivePC = user().inventory->pc[0];
            c().ActiveInventory.ram.insert(c().ActiveInventory.ram.begin(), c().ActivePC.RAMs[0]);
        }
        c().SetStep(k.step);
        c().PrevCategory();
        EXPECT_EQ(Step(), k.step == 0 ? 0 : k.step - 1);
        EXPECT_EQ(PartHashes(c().ActivePC), k.parts);
        // The case message belongs to step 0 of a new build; an edit that returns to step 0 keeps
        // the progress panel.
        EXPECT_EQ(h.IsShown("Canvas/PCCaseMessagePanel"), k.caseMessage);
        EXPECT_EQ(h.IsShown("Canvas/BuildingProgressPanel"), !k.caseMessage);
        // Parts taken out stay in the working inventory.
        EXPECT_EQ(c().ActiveInventory.ram[0].hwHash, "RAM01A");
    }
}

TEST_F(WorkshopTest, ANewPCIsAppendedWithSourceCreatedAFreshHashAndItsPartsLeaveTheInventory) {
    user().inventory->pc[0].source = HWSourceType::Bought;
    Open(BuildingMode::Builder);
    BuildThroughTheSteps();
    c().NextCategory();
    h.Frames(2);

    const std::vector<PC>& pcs = user().inventory->pc;
    ASSERT_EQ(pcs.size(), 2u);
    EXPECT_EQ(pcs[0].hwHash, "PC-A");
    EXPECT_EQ(pcs[1].source, HWSourceType::Created);
    EXPECT_EQ(pcs[1].hwHash.size(), 5u);
    // The build helper installs no video card and no SSD, so those two stay in the inventory below
    // while the used parts are gone.
    EXPECT_EQ(PartHashes(pcs[1]),
              (V{"CASE-N", "MB-N", "CPU-N", "RAM-N1", "RAM-N2", "HDD-N", "PSU-N", "COOL-N"}));
    ASSERT_TRUE(pcs[1].InstalledBIOS());
    EXPECT_EQ(pcs[1].bios->cpuBaseClock, 100);
    const Inventory& inv = *user().inventory;
    EXPECT_TRUE(inv.pcCase.empty());
    EXPECT_TRUE(inv.ram.empty());
    EXPECT_EQ(Hashes(inv.vc), (V{"VC-N"}));
    EXPECT_EQ(Hashes(inv.ssd), (V{"SSD-N"}));
    EXPECT_EQ(saved(), JSON::To(user()));

    // The built PC's parts as tiles; the step buttons stay hidden.
    EXPECT_TRUE(h.IsShown("Canvas/BuildingColorPickerPanel"));
    EXPECT_FALSE(h.IsShown("Canvas/BuildingProgressPanel"));
    EXPECT_FALSE(h.IsShown("Canvas/NextButton"));
    EXPECT_EQ(Texts("Canvas/HWList/Viewport/HWScrollContent", "HWButton/ShortName"),
              (V{"Boxwell Tower 3", "Arkboard Z1", "Corelon C7 7700", "Memtex DDR4 8GB", "Memtex DDR4 8GB",
                 "Spinmax S1", "Voltix VX 600", "Frostline F120"}));
    EXPECT_FALSE(h.IsShown("Canvas/HWList/NoItemPanel"));
    ASSERT_TRUE(h.Tap("Canvas/HWList/Viewport/HWScrollContent/HWItem/HWButton")); // the case's card
    h.Advance(0.6);
    EXPECT_TRUE(h.IsShown("Canvas/HWContextMenu/HWContextMenuPanel/OKButton"));
    ASSERT_TRUE(h.Tap("Canvas/HWContextMenu/HWContextMenuPanel/OKButton"));
    h.Advance(0.6);
    ASSERT_TRUE(h.Tap("Canvas/BuildingColorPickerPanel/ConfirmColorButton"));
    EXPECT_EQ(h.engine().FindLastWithTag("BuildingFinishButton")->name, "BuildingFinishButton");
    ASSERT_TRUE(h.Tap("Canvas/BuildingRewardPanel/BuildingFinishButton"));
    h.Frames(3);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(WorkshopTest, ANewPCInAFullRoomShowsTheErrorAndSavesNothingWhileAnEditIsNeverRefused) {
    // The fixture's user already has one PC, so a capacity of 1 makes the room full. It is saved
    // before the record is read, so that the comparison includes it.
    user().property->maxCapacityPC = 1;
    DataBaseController::SaveLocalUser();
    const std::string record = saved();
    Open(BuildingMode::Builder);
    BuildThroughTheSteps();
    c().NextCategory();
    h.Frames(2);
    EXPECT_EQ(
        h.log().Count("[POPUP] ERROR: " + LanguageTranslator::TranslateByKey("popupErrorRoomNotEnoughSpace")),
        1u);
    EXPECT_EQ(saved(), record);
    EXPECT_EQ(user().inventory->pc.size(), 1u);
    // A refusal leaves the visit open on the last step with its buttons back, so the player can go
    // on or leave.
    EXPECT_EQ(Step(), 8);
    EXPECT_TRUE(h.IsShown("Canvas/NextButton"));
    EXPECT_TRUE(h.IsShown("Canvas/PrevButton"));
    EXPECT_FALSE(h.IsShown("Canvas/PCConstructingLoading"));

    Open(BuildingMode::Editor, 0);
    c().NextCategory();
    h.Frames(2);
    // The log runs on through both visits, so a count of 1 is the refusal above and the edit added
    // none. An edit replaces a PC in its place and needs no free space.
    EXPECT_EQ(h.log().Count("[POPUP]"), 1u);
    EXPECT_TRUE(h.IsShown("Canvas/BuildingFinishPanel"));
}

TEST_F(WorkshopTest, AnEditedPCKeepsItsPlaceHashAndSourceGetsAResetBIOSAndReturnsWhatWasTakenOut) {
    user().inventory->pc.push_back(SamplePC("B"));
    PC& a = user().inventory->pc[0];
    a.source = HWSourceType::Bought;
    a.InitializeBIOS();
    // A clock other than 100 shows that construction resets the BIOS, and the system name set next
    // shows that the software is kept.
    a.bios->cpuBaseClock = 120;
    a.softWare.os.osName = "LINUX";
    const std::string other = JSON::To(user().inventory->pc[1]);
    Open(BuildingMode::Editor, 0);
    // A new case, cooler and module in; the old ones out.
    c().ActivePC.pcCase = Loose<PCCase>();
    // Replacing the part in ActivePC is enough to return the old one: construction puts back into
    // the inventory what the PC had at the start and no longer has.
    c().ActivePC.cooler = Loose<Cooler>();
    c().ActivePC.RAMs.clear();
    ASSERT_TRUE(Install(Loose<RAM>(1)));
    c().NextCategory();
    h.Frames(2);

    const std::vector<PC>& pcs = user().inventory->pc;
    ASSERT_EQ(pcs.size(), 2u);
    EXPECT_EQ(pcs[0].hwHash, "PC-A");
    EXPECT_EQ(pcs[0].source, HWSourceType::Bought);
    EXPECT_EQ(pcs[0].softWare.os.osName, "LINUX");
    EXPECT_EQ(pcs[0].bios->cpuBaseClock, 100);
    EXPECT_EQ(PartHashes(pcs[0]),
              (V{"CASE-N", "MB001A", "CPU01A", "VC001A", "RAM-N2", "HDD01A", "PSU01A", "COOL-N"}));
    EXPECT_EQ(JSON::To(pcs[1]), other);
    const Inventory& inv = *user().inventory;
    EXPECT_EQ(Hashes(inv.pcCase), (V{"CASE1A"}));
    EXPECT_EQ(Hashes(inv.cool), (V{"COOL1A"}));
    EXPECT_EQ(Hashes(inv.ram), (V{"RAM01A", "RAM-N1"}));
    EXPECT_TRUE(inv.mb.size() == 1 && inv.mb[0].hwHash == "MB-N");
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(h.ClipsPlayed("Canvas/FadePanel"), (V{"CanvasGroupAlpha130"}));
    EXPECT_TRUE(h.IsShown("Canvas/BuildingFinishPanel"));
    ASSERT_TRUE(h.Key("escape")); // the back key still leaves
    h.Frames(3);
    EXPECT_EQ(Scene(), MainController::kBuildIndex);
}

// Services that live across scenes change the record while the workshop is open: the visit is
// applied to the record as it is then.
TEST_F(WorkshopTest, WhatOtherServicesChangedMeanwhileSurvivesTheConstruction) {
    for (BuildingMode mode : {BuildingMode::Builder, BuildingMode::Editor}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The builder pass runs first and appends a PC; the editor pass then works on PC 0 of the
        // same user.
        Open(mode, 0);
        if (mode == BuildingMode::Builder) BuildThroughTheSteps();
        ThermalGrease grease;
        grease.hwHash = "TG-LATE-" + std::to_string(static_cast<int>(mode));
        grease.model = "Late";
        // Added to the live user after the workshop has made its working copy. Writing that copy
        // of the inventory back whole would lose this tube.
        user().inventory->tg.push_back(grease);
        user().currency->BTC(user().currency->BTC() + 0.5);
        const double btc = user().currency->BTC();
        c().NextCategory();
        h.Frames(2);
        EXPECT_EQ(user().inventory->tg.back().hwHash, grease.hwHash);
        EXPECT_EQ(user().currency->BTC(), btc);
        EXPECT_EQ(saved(), JSON::To(user()));
    }
    // One late tube from each of the two passes, and one built PC beside the first; the edit adds
    // no PC.
    EXPECT_EQ(user().inventory->tg.size(), 2u);
    EXPECT_EQ(user().inventory->pc.size(), 2u);
}

TEST_F(WorkshopTest, AVisitWhosePCOrPartsLeftTheRecordWritesNothing) {
    struct Case {
        const char* name;
        BuildingMode mode;
        std::function<void(User&)> meanwhile;
        const char* log;
    };
    const Case cases[] = {
        {"the edited PC was sold", BuildingMode::Editor, [](User& u) { u.inventory->pc.clear(); },
         "[BUILDING] The edited PC is no longer in the record"},
        {"a used part was traded away", BuildingMode::Builder, [](User& u) { u.inventory->cpu.clear(); },
         "[BUILDING] A part of the PC has left the inventory"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Open(k.mode, 0);
        if (k.mode == BuildingMode::Builder) BuildThroughTheSteps();
        // Runs after the parts are chosen and before construction, so the workshop's copy still
        // has what the record has lost.
        k.meanwhile(user());
        // Taken after the loss, since the refusal has to leave the record in that state and must
        // not restore anything.
        const std::string record = JSON::To(user());
        // The log is shared by the cases, so the popups are compared with the count before this
        // one.
        const size_t popups = h.log().Count("[POPUP] ERROR");
        c().NextCategory();
        h.Frames(2);
        EXPECT_EQ(h.log().Count(k.log), 1u);
        EXPECT_EQ(h.log().Count("[POPUP] ERROR: " +
                                LanguageTranslator::TranslateByKey("popupErrorWorkshopRecordChanged")),
                  popups + 1);
        EXPECT_EQ(JSON::To(user()), record);
        EXPECT_TRUE(h.IsShown("Canvas/NextButton"));
        // Puts back what either case removed, so the next one can open and build.
        user().inventory->pc = {SamplePC("A")};
        user().inventory->cpu = {Named(pc_samples::Processor(), "CPU-N")};
    }
}

TEST_F(WorkshopTest, LeavingBeforeConstructionLeavesTheSavedRecordByteIdentical) {
    const std::string record = saved();
    for (const char* way : {"close", "escape"}) {
        SCOPED_TRACE(way);
        Open(BuildingMode::Editor, 0);
        // Two steps back and a new cooler change ActivePC, so there is something that leaving must
        // throw away.
        c().PrevCategory();
        c().PrevCategory();
        c().ActivePC.cooler = Loose<Cooler>();
        ASSERT_EQ(Scene(), BuildingController::kBuildIndex);
        if (std::string(way) == "close") {
            ASSERT_TRUE(h.Tap("Canvas/CloseButton"));
        } else {
            TutorialController::isPlaying() = true;
            ASSERT_TRUE(h.Key("escape"));
            h.Frames(2);
            EXPECT_EQ(Scene(), BuildingController::kBuildIndex) << "the tutorial holds the back key";
            TutorialController::isPlaying() = false;
            ASSERT_TRUE(h.Key("escape"));
        }
        h.Frames(3);
        EXPECT_EQ(Scene(), MainController::kBuildIndex);
        EXPECT_EQ(saved(), record);
    }
}

TEST_F(WorkshopTest, IndexesOutOfRangeAreLoggedAndGiveASafeChoice) {
    // With one PC in the record, index 7 names none: the visit is given up and the room is shown.
    Open(BuildingMode::Editor, 7);
    EXPECT_EQ(h.log().Count("EDITORING PC INDEX 7 names no PC"), 1u);
    EXPECT_EQ(Scene(), MainController::kBuildIndex);

    // One index is above the range and the other below it, so both ends are covered; in each case
    // model 0 is used.
    user().property->monitor.prefabId = 99;
    user().inventory->pc[0].pcCase->prefabIndex = -3;
    Open(BuildingMode::Editor, 0);
    EXPECT_EQ(h.log().Count("Monitor model 99 is out of range"), 1u);
    EXPECT_EQ(h.log().Count("Case model -3 is out of range"), 1u);
    ASSERT_TRUE(c().CaseModel());
    EXPECT_EQ(c().CaseModel()->name, "PCCase0");
    EXPECT_TRUE(h.Find("WorkshopTable/DeskMonitor0"));
}

TEST_F(WorkshopTest, TheProgressListShowsEachPartOrItsMissingLineAndLightsTheCurrentStep) {
    Open(BuildingMode::Builder);
    PC& pc = c().ActivePC;
    pc.pcCase = pc_samples::Tower();
    pc.motherBoard = pc_samples::Board();
    pc.cpu = pc_samples::Processor();
    pc.RAMs = {pc_samples::Stick("R1"), pc_samples::Stick("R2", "Memtex", 16)};
    // A new build hides this panel at the case step, so it is switched on by hand.
    c().BuildingProgressPanel->SetActive(true);
    c().SetStep(3);
    // Called after SetStep because the lit lines depend on the current step.
    c().GeneratePCHWList();
    const std::string none = LanguageTranslator::TranslateByKey("buildingNotInstalled");
    EXPECT_EQ(Texts(lines, "Name"), (V{"Arkboard Z1", "Corelon C7 7700", "Memtex DDR4 8GB",
                                       "Memtex DDR4 16GB", none, none, none, none}));
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, true, true, false, false, false, false}));
    engine::GameObject* cardLine = h.Find(lines)->Child(4);
    EXPECT_EQ(cardLine->Find("Name")->GetComponent<engine::Text>()->color, c().noneNameColor);
    EXPECT_EQ(cardLine->Find("Indicator")->GetComponent<engine::Image>()->color, c().indicatorNone);
    EXPECT_EQ(h.Find(lines)->Child(2)->Find("Indicator")->GetComponent<engine::Image>()->color,
              pc.RAMs[0].rarityColor());

    // Disks share one template, hard disks first, lit on both disk steps; the case step lights none.
    pc.HDDs = {pc_samples::Disk()};
    pc.SSDs = {pc_samples::Flash()};
    for (int step : {5, 6, 0}) {
        SCOPED_TRACE(step);
        c().SetStep(step);
        c().GeneratePCHWList();
        const V names = Texts(lines, "Name");
        // Two disks take the place of the one missing-drive line, so eight lines become nine.
        ASSERT_EQ(names.size(), 9u);
        EXPECT_EQ(names[5], "Spinmax S1");
        EXPECT_EQ(names[6], "Flashly F2");
        const bool lit = step != 0;
        EXPECT_EQ(Highlights(),
                  (std::vector<bool>{false, false, false, false, false, lit, lit, false, false}));
    }
}

} // namespace
} // namespace pcw

namespace pcw {
namespace {

// Translated texts are never read as a format: only "{0}" is replaced, every time it stands.
TEST(BuildingStepsTest, OnlyThePlaceholderIsReplacedAsItStands) {
    struct Case {
        const char* text;
        const char* value;
        const char* expected;
    };
    // The text is scanned once: a value that itself contains {0} is left alone, so the second case
    // ends instead of replacing forever. Just the three characters {0} match, so {{0}} becomes
    // {RAM} and {0:x} is untouched.
    const Case cases[] = {
        {"You have no {0} in your inventory.", "PC CASE", "You have no PC CASE in your inventory."},
        {"{0}{0}", "{0}", "{0}{0}"},
        {"{1} {{0}} {0:x} 100%", "RAM", "{1} {RAM} {0:x} 100%"},
        {"no placeholder", "CPU", "no placeholder"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(building_steps::ReplacePlaceholder(k.text, k.value), k.expected) << k.text;
}

} // namespace
} // namespace pcw
