/*
 * Drives the main room through simulated presses, drags, taps and clock steps, then checks what
 * the scene holds afterwards. The fixture registers the scene and its stub panels; a test adds the
 * panels, menu entries or hooks it needs, then calls Start or StartWith, which stores the local
 * user before loading the scene that is built from it. Cases are looked up by name, the PC's index
 * as text, and their state is read from PCCaseController. The PC on the desk is a static index in
 * MainController, which two tests also write by hand. Reloading the scene within a test keeps the
 * user and the key-value store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PC.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshBox.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainCameraController.h"
#include "room/MainController.h"
#include "room/MainRoomScene.h"
#include "room/PCCaseController.h"
#include "room/PCMenu.h"
#include "room/RoomMenus.h"
#include "room/TableController.h"
#include "room/UpdatePanelsStub.h"
#include "shell/DebugSettings.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/TutorialController.h"
#include "startup/PrivacyPolicyController.h"
#include "tests/support/Harness.h"
#include "tests/support/World3DDriver.h"

using namespace pcw;
using engine::GameObject;
using engine::Vector3;
using State = PCCaseController::State;
using testing_support::Drag3D;
using testing_support::Harness;
using testing_support::Press3D;
using testing_support::Release3D;

namespace {

// ---------------------------------------------------------------- records

template <class T>
T Part(const std::string& hash, const std::string& maker, const std::string& model, float rating,
       float wear) {
    // The part types used here share these five fields, so one template serves them. Whatever is
    // not set here keeps the default of T.
    T t;
    t.hwHash = hash;
    t.manufacturer = maker;
    t.model = model;
    t.rating = rating;
    t.wear = wear;
    return t;
}

// The index goes into the hashes and most model names, so a test can tell whose parts a menu
// lists: MakePC(2) has the motherboard model "Z2". The PC has no HDD and no operating system set;
// tests that need them add them afterwards.
PC MakePC(int i, PCCaseColor color = PCCaseColor::Red, int prefabIndex = 0) {
    const std::string n = std::to_string(i);
    PC pc;
    pc.hwHash = "PC00" + n;
    PCCase c = Part<PCCase>("CAS" + n, "Boxwell", "Tower " + n, 3, 90);
    c.color = color;
    c.prefabIndex = prefabIndex;
    pc.pcCase = c;
    pc.motherBoard = Part<MotherBoard>("MB0" + n, "Arkboard", "Z" + n, 4, 80);
    pc.cpu = Part<CPU>("CPU" + n, "Corelon", "C" + n, 5, 70);
    // Two sticks with different hashes but the same model: the menu has to list both lines, not
    // merge them.
    pc.RAMs = {Part<RAM>("RA" + n, "Memtex", "M8", 3, 100), Part<RAM>("RB" + n, "Memtex", "M8", 3, 100)};
    pc.videoCards = {Part<VideoCard>("VC" + n, "Pixelon", "G" + n, 4, 60)};
    pc.SSDs = {Part<SSD>("SS" + n, "Flashy", "S" + n, 2, 100)};
    pc.powerSupply = Part<PowerSupply>("PS" + n, "Voltix", "P" + n, 3, 100);
    pc.cooler = Part<Cooler>("CO" + n, "Frosty", "F" + n, 3, 100);
    return pc;
}

// The short names the PC menu lists for a PC, in its order.
std::vector<std::string> PartNames(const PC& pc) {
    // The case itself is left out, and an absent optional part adds no entry. A PC from MakePC
    // gives eight names: motherboard, CPU, two RAMs, one video card, one SSD, power supply and
    // cooler.
    std::vector<std::string> out;
    if (pc.motherBoard) out.push_back(pc.motherBoard->shortName());
    if (pc.cpu) out.push_back(pc.cpu->shortName());
    for (const auto& x : pc.RAMs)
        out.push_back(x.shortName());
    for (const auto& x : pc.videoCards)
        out.push_back(x.shortName());
    for (const auto& x : pc.HDDs)
        out.push_back(x.shortName());
    for (const auto& x : pc.SSDs)
        out.push_back(x.shortName());
    if (pc.powerSupply) out.push_back(pc.powerSupply->shortName());
    if (pc.cooler) out.push_back(pc.cooler->shortName());
    return out;
}

// The defaults describe a player past the tutorial who has given consent, so those two conditions
// raise no start-up dialog unless a test resets them. Room 1 and monitor 2 are the values behind
// the names "Room1" and "DeskMonitor2" checked below.
User Player(std::vector<PC> pcs, int roomId = 1) {
    User u("Marta", 3);
    u.tutorialPassed = true;
    u.accountInfo->privacyPolicyAccepted = true;
    u.property->roomId = roomId;
    u.property->monitor.prefabId = 2;
    u.inventory->pc = std::move(pcs);
    return u;
}

// A panel that a PC action opens: it records what the room hands it.
class RecordingPanel : public engine::Behaviour, public ActivePCPanel {
public:
    // Static because the template factory creates the panel during a tap, where the test holds no
    // pointer to it. The list outlives a test, so the fixture's constructor clears it.
    static inline std::vector<std::string> calls;
    void Initialize(int pcid) override { calls.push_back("Initialize " + std::to_string(pcid)); }
    void ShowItems() override { calls.push_back("ShowItems"); }
};

// ---------------------------------------------------------------- fixture

class MainRoomTest : public ::testing::Test {
protected:
    // Registration has to come before Start, which loads the scene by its build index. The consent
    // panel is registered only if the registry does not hold it yet, so it is not registered
    // twice.
    MainRoomTest() {
        RecordingPanel::calls.clear();
        RegisterMainRoomScene(h.engine());
        RegisterUpdatePanelStubs(h.engine());
        if (!h.engine().templates().Has(PrivacyPolicyController::kTemplate))
            RegisterPrivacyPolicyPanel(h.engine());
    }

    // A plain panel template of the registry.
    void Panel(const std::string& templateName, bool recording = false) {
        // The factory captures name and flag by value because it runs later, when the panel is
        // opened, and the caller's string may be gone by then. The object carries the template's
        // name, which is how the tests find it under the canvas.
        PrefabsController::Register(h.engine(), templateName, [templateName, recording](GameObject* parent) {
            GameObject* o = engine::CreateUIObject(templateName, parent);
            if (recording) o->AddComponent<RecordingPanel>();
            return o;
        });
    }
    // Menu entries of later screens that open a panel, registered before the room is built so their
    // buttons show.
    void MainEntry(const std::string& button, const std::string& templateName,
                   const std::string& hintClip = "", const std::string& openedKey = "") {
        // The template is registered before the entry, since a button whose panel is not in the
        // registry stays hidden. hintClip and openedKey matter to the hint test alone; other
        // callers leave them empty.
        Panel(templateName);
        MainMenuEntry entry(button, button, "", 0, RoomMenus::OpenPanel(templateName));
        entry.hintClip = hintClip;
        entry.openedKey = openedKey;
        RoomMenus::Of(h.engine()).AddMainMenuEntry(std::move(entry));
    }
    // The panel is a recording one, so a test can read which index it was given. With showItems
    // false it receives Initialize without ShowItems after it.
    void PCEntry(const std::string& button, const std::string& templateName, bool showItems) {
        Panel(templateName, true);
        RoomMenus::Of(h.engine())
            .AddPCMenuEntry({button, button, "", 0, RoomMenus::OpenPCPanel(templateName, showItems)});
    }

    // The update bonus of this version counts as collected unless a test says otherwise.
    void Start(User user, bool bonusCollected = true) {
        // Store and user are both set before the load, because the room reads them while it is
        // built and started. Passing false does not remove a key written earlier, so a test that
        // starts several times must clear the store itself.
        if (bonusCollected) h.engine().store().SetInt(MainController::UpdateBonusKey(), 1);
        DataBaseController::SetLocalUser(std::move(user));
        h.engine().LoadSceneNow(MainController::kBuildIndex);
        h.Frames(2);
    }
    // Puts PCs 0 to pcs - 1 into room 1, in that order, so PC i, object "i" and hash "PC00i"
    // belong together. With 0 the inventory is empty.
    void StartWith(int pcs) {
        std::vector<PC> list;
        for (int i = 0; i < pcs; ++i)
            list.push_back(MakePC(i));
        Start(Player(std::move(list)));
    }

    // Gives null when there is no object of that name or it has no controller. Tests dereference
    // the result directly, so they must ask for a case the room has built.
    PCCaseController* Case(int i) {
        GameObject* o = h.Find(std::to_string(i));
        return o ? o->GetComponent<PCCaseController>() : nullptr;
    }
    MainCameraController* Camera() { return MainCameraController::Find(); }
    // Has to return the object even while it is inactive, since tests read activeSelf from it to
    // see whether the menu is open. It needs a loaded room, as the canvas is not checked for null.
    GameObject* Info() { return h.Find("Canvas")->Find("PCContextMenu/Info"); }
    // Looks through all clips recorded for the canvas since the scene was loaded. It therefore
    // proves that a clip played at some time, not when or how often; the test of the canvas
    // compares the whole list instead.
    bool Played(const std::string& clip) {
        for (const auto& c : h.ClipsPlayed("Canvas"))
            if (c == clip) return true;
        return false;
    }
    // The texts of the PC menu's lines, in order.
    std::vector<std::string> MenuTexts() {
        // A refill can leave old lines in the list until their destruction is carried out, so
        // those marked for it are skipped. Lines without a "Text" child are skipped too, so
        // positions here need not match those of MenuLineNames.
        std::vector<std::string> out;
        for (const auto& line :
             h.Find("Canvas")->Find("PCContextMenu/Info/Details/HWScroll/HWList")->children())
            if (!line->pendingDestroy())
                if (GameObject* t = line->Find("Text")) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }
    // Takes object names instead of texts, so lines without text count as well. That makes it fit
    // for checking the lines that follow the parts, such as the spacer.
    std::vector<std::string> MenuLineNames() {
        std::vector<std::string> out;
        for (const auto& line :
             h.Find("Canvas")->Find("PCContextMenu/Info/Details/HWScroll/HWList")->children())
            if (!line->pendingDestroy()) out.push_back(line->name);
        return out;
    }

    // Carries case i onto the desk and lets it go; then waits for the camera and the menu.
    ::testing::AssertionResult DropOnDesk(int i) {
        // A failed press or drag is returned at once, so the caller's ASSERT_TRUE reports the step
        // that went wrong instead of a later symptom. Case i must be where the pointer can reach
        // it.
        if (auto r = Press3D(h, std::to_string(i)); !r) return r;
        if (auto r = Drag3D(h, "Desk", 8); !r) return r;
        Release3D(h);
        h.Advance(2.0);
        return ::testing::AssertionSuccess();
    }
    // Presses an object and drags it to a floor point in the middle of the room.
    ::testing::AssertionResult DragToFloor(const std::string& from) {
        // The pointer stays down on return, so a test can look at the carried case first. The
        // caller has to call Release3D to finish the drag.
        if (auto r = Press3D(h, from); !r) return r;
        if (auto r = Drag3D(h, Vector3{-2.2f, 0, 0.2f}, 8); !r) return r;
        return ::testing::AssertionSuccess();
    }

    // gtest builds a new fixture for each test, and with it a new harness. Static data such as
    // RecordingPanel::calls and the steps in MainRoomHooks lies outside it and has to be reset by
    // hand.
    Harness h;
};

// ---------------------------------------------------------------- the room build

TEST_F(MainRoomTest, EveryPCStandsOnItsPlaceTintedOrWithTheGradient) {
    // The middle PC has the gradient and its neighbours plain colours, so both kinds of material
    // are checked in one room. Case prefab i goes to PC i, which lets one loop index serve for
    // both below.
    const PCCaseColor colors[] = {PCCaseColor::Red, PCCaseColor::Gradient, PCCaseColor::Blue};
    Start(Player({MakePC(0, colors[0], 0), MakePC(1, colors[1], 1), MakePC(2, colors[2], 2)}));
    MainController* room = MainController::Find();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(TableController::pcCases().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* c = h.Find(std::to_string(i));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag, "PCCase");
        EXPECT_EQ(TableController::pcCases()[static_cast<size_t>(i)].get(), c);
        EXPECT_EQ(c->parent(), MainController::roomObject().get());
        // Index 1 is the room id that Player uses by default. That room needs at least three
        // places, or this access runs past its list.
        const PCWaypoint& w = room->rooms[1].PCWaypoints[static_cast<size_t>(i)];
        EXPECT_EQ(c->transform.localPosition, w.position);
        EXPECT_EQ(Case(i)->nativePosition, w.position);
        const engine::Material& m =
            c->GetComponent<engine::MeshBox>()->MaterialOf(room->pcCases[static_cast<size_t>(i)].colorIndex);
        if (colors[i] == PCCaseColor::Gradient) {
            EXPECT_TRUE(m.gradient);
            EXPECT_EQ(m.gradientTop, GameController::kGradientMaterial.gradientTop);
            EXPECT_EQ(m.gradientBottom, GameController::kGradientMaterial.gradientBottom);
        } else {
            EXPECT_FALSE(m.gradient);
            EXPECT_EQ(m.color, GameController::PCCaseColorOf(colors[i]));
        }
    }
    EXPECT_EQ(MainController::roomObject()->name, "Room1");
    // The monitor of the record stands on the desk, and only one.
    std::vector<GameObject*> monitors = h.engine().FindAllWithTag("Monitor");
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0]->name, "DeskMonitor2");
    EXPECT_EQ(monitors[0]->parent()->tag, "PCTable");
    // The header shows the player.
    EXPECT_EQ(h.TextOf("Canvas/Header/Nickname"), "Marta");
}

TEST_F(MainRoomTest, ARebuildReplacesRoomCasesAndMonitor) {
    StartWith(2);
    MainController* room = MainController::Find();
    // Kept for comparison only and not dereferenced later, because the rebuild may destroy the
    // object it points to.
    GameObject* first = MainController::roomObject().get();
    // Changes the record behind the room's back: nothing on the floor follows until GenerateRoom
    // reads the inventory again.
    DataBaseController::localUser()->inventory->pc.pop_back();
    room->GenerateRoom();
    // Destroyed objects can linger until a frame has passed. Counting by tag before that could
    // still find the old room's cases, desk and monitor.
    h.Frames(1);
    EXPECT_NE(MainController::roomObject().get(), first);
    EXPECT_EQ(h.engine().FindAllWithTag("PCCase").size(), 1u);
    EXPECT_EQ(TableController::pcCases().size(), 1u);
    EXPECT_EQ(h.engine().FindAllWithTag("Monitor").size(), 1u);
    EXPECT_EQ(h.engine().FindAllWithTag("PCTable").size(), 1u);
}

TEST_F(MainRoomTest, OutOfRangePresetsFallBackWithALogLineAndLeaveTheRecord) {
    struct Row {
        int roomId, monitor, casePrefab;
        const char* room;
        const char* monitorName;
    };
    // A value past the end falls back to the last preset, a negative one to the first: room 9
    // becomes Room3 and monitor 42 DeskMonitor5, while -1 and -3 both give number 0. For the case
    // prefab the test asks only that a case is built.
    const Row rows[] = {{9, 42, 7, "Room3", "DeskMonitor5"}, {-1, -3, -2, "Room0", "DeskMonitor0"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        User u = Player({MakePC(0, PCCaseColor::Green, r.casePrefab)});
        u.property->roomId = r.roomId;
        u.property->monitor.prefabId = r.monitor;
        // Both rows share one log, so it is emptied first; otherwise the lines of the first row
        // would satisfy the count for the second.
        h.log().Clear();
        Start(std::move(u));
        EXPECT_EQ(MainController::roomObject()->name, r.room);
        ASSERT_EQ(h.engine().FindAllWithTag("Monitor").size(), 1u);
        EXPECT_EQ(h.engine().FindAllWithTag("Monitor")[0]->name, r.monitorName);
        EXPECT_NE(h.Find("0"), nullptr);
        // At least one line for each of the three bad values: room, monitor and case prefab.
        EXPECT_GE(h.log().Count("[MAIN ROOM]"), 3u);
        const User* user = DataBaseController::localUser();
        // The fallback applies to what is shown. The stored numbers stay as they were, so saving
        // the user later does not overwrite them with a preset picked for display.
        EXPECT_EQ(user->property->roomId, r.roomId);
        EXPECT_EQ(user->property->monitor.prefabId, r.monitor);
        EXPECT_EQ(user->inventory->pc[0].pcCase->prefabIndex, r.casePrefab);
    }
}

TEST_F(MainRoomTest, PCsBeyondTheRoomsPlacesStillGetACase) {
    std::vector<PC> pcs;
    for (int i = 0; i < 4; ++i)
        pcs.push_back(MakePC(i));
    Start(Player(std::move(pcs), 0)); // two places
    ASSERT_EQ(TableController::pcCases().size(), 4u);
    // PCs 2 and 3 have no place of their own. Comparing neighbours shows that neither is put on
    // top of the case before it.
    EXPECT_NE(h.Find("2")->transform.localPosition, h.Find("1")->transform.localPosition);
    EXPECT_NE(h.Find("3")->transform.localPosition, h.Find("2")->transform.localPosition);
    EXPECT_GE(h.log().Count("stand in a row"), 1u);
}

TEST_F(MainRoomTest, TheRoomBuildsNoMoreCasesThanItsPlacesAndTheRow) {
    struct Row {
        int pcs;
        int roomId;
    };
    // Room 0 has two places, so two PCs fit without a row. The other two rows go past places plus
    // kMaxPCsInRow and reach the limit, in a small room and in another one with far more PCs.
    for (const Row& r : {Row{2, 0}, Row{60, 0}, Row{300, 3}}) {
        SCOPED_TRACE(std::to_string(r.pcs) + " PCs in room " + std::to_string(r.roomId));
        std::vector<PC> pcs;
        for (int i = 0; i < r.pcs; ++i)
            pcs.push_back(MakePC(i));
        h.log().Clear();
        Start(Player(std::move(pcs), r.roomId));
        MainController* room = MainController::Find();
        ASSERT_NE(room, nullptr);
        // With 60 PCs and two places the result is min(60, 2 + kMaxPCsInRow), and the remainder is
        // what the log must report as not shown.
        const size_t waypoints = room->rooms[static_cast<size_t>(r.roomId)].PCWaypoints.size();
        const size_t expected =
            std::min<size_t>(static_cast<size_t>(r.pcs), waypoints + MainController::kMaxPCsInRow);
        EXPECT_EQ(TableController::pcCases().size(), expected);
        EXPECT_EQ(h.engine().FindAllWithTag("PCCase").size(), expected);
        // Cases are numbered without gaps from 0, so finding the last expected name and missing
        // the next one fixes the range from both sides.
        EXPECT_NE(h.Find(std::to_string(expected - 1)), nullptr);
        EXPECT_EQ(h.Find(std::to_string(expected)), nullptr);
        EXPECT_EQ(DataBaseController::localUser()->inventory->pc.size(), static_cast<size_t>(r.pcs))
            << "the record keeps every PC";
        // The row whose PCs all fit is left out here, as nothing is hidden there. For the others
        // the number of hidden PCs must be logged exactly once, not once per PC.
        if (expected < static_cast<size_t>(r.pcs)) {
            EXPECT_EQ(h.log().Count(std::to_string(r.pcs - static_cast<int>(expected)) + " are not shown"),
                      1u);
        }
    }
}

TEST_F(MainRoomTest, APlayerWithoutPCsHasAnEmptyFloorAndTheMonitor) {
    // An empty inventory is a valid record: the desk and its monitor do not depend on there being
    // a PC.
    StartWith(0);
    EXPECT_TRUE(h.engine().FindAllWithTag("PCCase").empty());
    EXPECT_EQ(h.engine().FindAllWithTag("Monitor").size(), 1u);
}

TEST_F(MainRoomTest, MorePCsThanPlacesFillTheRoomClearOfTheDeskAndOfEachOther) {
    // As many PCs as the room shows, in the smallest and the largest room: each stands on the floor
    // in view, off the desk and apart from every other.
    for (int roomId : {0, 3}) {
        SCOPED_TRACE("room " + std::to_string(roomId));
        std::vector<PC> pcs;
        // Thirty has to be at least places plus kMaxPCsInRow in both rooms; with fewer PCs the
        // room would not be full and the size check below would fail.
        for (int i = 0; i < 30; ++i)
            pcs.push_back(MakePC(i));
        Start(Player(std::move(pcs), roomId));
        const size_t places = MainController::Find()->rooms[static_cast<size_t>(roomId)].PCWaypoints.size();
        const int shown = static_cast<int>(places + MainController::kMaxPCsInRow);
        ASSERT_EQ(TableController::pcCases().size(), static_cast<size_t>(shown));
        const GameObject* desk = h.Find("Desk");
        const auto* deskBox = desk->GetComponent<engine::BoxCollider>();
        // The collider's centre is an offset from the object, so the desk's position is added
        // before the footprint is taken.
        const Vector3 deskAt = desk->transform.position() + deskBox->center;
        struct Footprint {
            float x0, x1, z0, z1;
            // Two rectangles overlap only if their spans overlap in x and in z. The comparisons
            // are strict, so touching edges do not count: spans 0 to 1 and 1 to 2 do not meet.
            bool Meets(const Footprint& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
        };
        const Footprint deskFoot{deskAt.x - deskBox->size.x / 2, deskAt.x + deskBox->size.x / 2,
                                 deskAt.z - deskBox->size.z / 2, deskAt.z + deskBox->size.z / 2};
        std::vector<Footprint> feet;
        for (int i = 0; i < shown; ++i) {
            SCOPED_TRACE(i);
            const GameObject* c = h.Find(std::to_string(i));
            ASSERT_NE(c, nullptr);
            const auto* box = c->GetComponent<engine::MeshBox>();
            const Vector3 at = c->transform.position();
            // The footprint of the case turned as far as a place turns it (8 degrees).
            const float c8 = std::cos(8 * 3.14159265f / 180), s8 = std::sin(8 * 3.14159265f / 180);
            // Half the extent of the upright rectangle around a turned box. A box of 1 by 2 turned
            // by 8 degrees spans 1 * 0.990 + 2 * 0.139 = 1.27 in x, so hx is about 0.63, and 1 *
            // 0.139 + 2 * 0.990 = 2.12 in z, so hz is about 1.06. The turn is applied to every
            // case, whatever its real angle.
            const float hx = (box->size.x * c8 + box->size.z * s8) / 2,
                        hz = (box->size.x * s8 + box->size.z * c8) / 2;
            const Footprint foot{at.x - hx, at.x + hx, at.z - hz, at.z + hz};
            EXPECT_FALSE(foot.Meets(deskFoot)) << "at " << at.x << ", " << at.z;
            // Comparing with the cases already placed is enough: by the end of the loop each pair
            // has been tested once.
            for (const Footprint& other : feet)
                EXPECT_FALSE(foot.Meets(other)) << "at " << at.x << ", " << at.z;
            feet.push_back(foot);
            EXPECT_GT(at.x, -4.8f);
            EXPECT_LT(at.x, 4.8f);
            // The screen check covers the height alone; sideways, the limits on the world x above
            // take its place.
            float sx = 0, sy = 0;
            EXPECT_TRUE(testing_support::ScreenPointOf(h, std::to_string(i), sx, sy));
            EXPECT_GT(sy, 0.f);
            EXPECT_LT(sy, static_cast<float>(h.engine().screenHeight())) << "in the camera's view";
        }
    }
}

// ---------------------------------------------------------------- cases and the desk

TEST_F(MainRoomTest, DroppingACaseOnTheDeskSelectsItAndOpensThePCMenu) {
    StartWith(3);
    ASSERT_TRUE(DropOnDesk(1));
    EXPECT_EQ(MainController::activePCIndex(), 1);
    EXPECT_TRUE(Case(1)->OnTableState);
    EXPECT_EQ(h.Find("1")->parent()->tag, "PCTable");
    EXPECT_TRUE(Camera()->PCContextMenuState);
    // Compared in x and z only, because the camera target keeps its own height while it moves.
    const Vector3 at = h.Find("Camera Target")->transform.position();
    EXPECT_NEAR(at.x, Camera()->PCContextMenuStateVector.x, 0.01f);
    EXPECT_NEAR(at.z, Camera()->PCContextMenuStateVector.z, 0.01f);
    EXPECT_TRUE(Played("ShowPCContextMenu"));
    EXPECT_FALSE(h.Find("Canvas")->Find("MainMenu")->activeSelf());
    ASSERT_TRUE(Info()->activeSelf());

    const PC& pc = DataBaseController::localUser()->inventory->pc[1];
    std::vector<std::string> texts = MenuTexts();
    std::vector<std::string> names = PartNames(pc);
    // The list goes on after the parts with a spacer and possibly a system line, so it may be
    // longer. Only the first names.size() texts are compared, eight for this PC.
    ASSERT_GE(texts.size(), names.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + static_cast<long>(names.size())),
              names);
    const auto* menu = PCContextMenuController::Find();
    // StarFills returns five values here, so the loop below relies on the menu having no more than
    // five stars.
    const std::vector<float> fills = PCContextMenuController::StarFills(pc.GetRating(), 5);
    for (size_t i = 0; i < menu->Stars.size(); ++i)
        EXPECT_FLOAT_EQ(menu->Stars[i]->fillAmount, fills[i]);
    // Wear is a percentage and the bar wants a fraction, so a wear of 80 fills it to 0.8.
    EXPECT_FLOAT_EQ(
        menu->WearIndicator->Find("WearIndicatorValue")->GetComponent<engine::Image>()->fillAmount,
        pc.GetWear() / 100.f);
    // Everything has faded in by now.
    h.Advance(1.5);
    for (const auto& line : menu->HWList->children())
        EXPECT_NEAR(line->GetComponent<engine::CanvasGroup>()->alpha, 1.f, 0.01f);
    EXPECT_NEAR(menu->WearIndicator->GetComponent<engine::CanvasGroup>()->alpha, 1.f, 0.01f);

    // Dragging it off the desk clears the desk.
    ASSERT_TRUE(DragToFloor("1"));
    // Index, state, menu and camera flag are checked right after the release. The position is
    // checked only after three more seconds, since the case takes time to travel back.
    Release3D(h);
    EXPECT_EQ(MainController::activePCIndex(), -1);
    EXPECT_TRUE(Case(1)->NativePositionState);
    EXPECT_TRUE(Camera()->MainState);
    EXPECT_TRUE(Played("HidePCContextMenu"));
    EXPECT_FALSE(Info()->activeSelf());
    EXPECT_TRUE(h.Find("Canvas")->Find("MainMenu")->activeSelf());
    h.Advance(3.0);
    const Vector3 home = Case(1)->nativePosition;
    EXPECT_NEAR((h.Find("1")->transform.localPosition - home).magnitude(), 0.f, 0.01f);
    EXPECT_EQ(h.Find("1")->parent(), MainController::roomObject().get());
}

TEST_F(MainRoomTest, ADroppedCaseSendsTheDesksCaseHome) {
    StartWith(3);
    ASSERT_TRUE(DropOnDesk(0));
    ASSERT_TRUE(DropOnDesk(2));
    // Case 0 is still on the desk when case 2 is dropped. Sending it home must not clear the index
    // that now belongs to case 2.
    EXPECT_EQ(MainController::activePCIndex(), 2);
    EXPECT_TRUE(Case(0)->NativePositionState);
    EXPECT_TRUE(Case(2)->OnTableState);
    EXPECT_EQ(MenuTexts().front(),
              DataBaseController::localUser()->inventory->pc[2].motherBoard->shortName());
}

TEST_F(MainRoomTest, AMiningDeskIsNotTakenOverAndOpensTheMenuWhenMiningEnds) {
    StartWith(2);
    // No drop takes place here, so the active index is set by hand together with the state; the
    // desk needs both to count as taken by a mining PC.
    MainController::activePCIndex() = 0;
    Case(0)->SetState(State::Mining);
    h.Advance(1.0);
    ASSERT_TRUE(Press3D(h, "1"));
    ASSERT_TRUE(Drag3D(h, "Desk", 8));
    // While the pointer is down the case stays in the carried state, even over the occupied desk.
    // The refusal comes with the release.
    EXPECT_TRUE(Case(1)->ActiveState);
    Release3D(h);
    h.Frames(2);
    EXPECT_TRUE(Case(1)->NativePositionState);
    EXPECT_TRUE(Case(0)->MiningState);
    EXPECT_EQ(MainController::activePCIndex(), 0);
    // Also makes the later check meaningful: as the clip has not played up to here, finding it
    // afterwards means that the end of mining opened the menu.
    EXPECT_FALSE(Played("ShowPCContextMenu"));
    // A press on the mining case does nothing.
    ASSERT_TRUE(Press3D(h, "0"));
    Release3D(h);
    EXPECT_TRUE(Case(0)->MiningState);
    // Mining withdrawn: the case stays on the desk as the active PC, with its menu.
    Case(0)->SetState(State::OnTable);
    h.Frames(1);
    EXPECT_TRUE(Played("ShowPCContextMenu"));
    EXPECT_TRUE(Camera()->PCContextMenuState);
    EXPECT_TRUE(Info()->activeSelf());
    EXPECT_EQ(MenuTexts().front(),
              DataBaseController::localUser()->inventory->pc[0].motherBoard->shortName());
}

TEST_F(MainRoomTest, PressingTheDeskBesideItsCaseAndDraggingOffLiftsTheCase) {
    StartWith(2);
    ASSERT_TRUE(DropOnDesk(1));
    int grounded = 0;
    // Registered after the drop onto the desk, so the count starts with the lift tested here.
    PCCaseController::OnGround([&grounded] { ++grounded; });
    ASSERT_TRUE(DragToFloor("Desk"));
    // The press hit the desk, not the case, yet dragging away picks up the case lying there. The
    // active index is already cleared while the case is in the air, before the release.
    EXPECT_TRUE(Case(1)->ActiveState);
    EXPECT_EQ(MainController::activePCIndex(), -1);
    Release3D(h);
    h.Frames(1);
    EXPECT_TRUE(Case(1)->NativePositionState);
    EXPECT_EQ(grounded, 1);
    EXPECT_TRUE(Camera()->MainState);
    EXPECT_FALSE(Info()->activeSelf());
    EXPECT_TRUE(Played("HidePCContextMenu"));
}

TEST_F(MainRoomTest, ATapOnTheDeskOpensTheMonitorUpgradeButATapOnItsCaseRefillsTheMenu) {
    Panel("UpgradeMonitorPanel");
    StartWith(2);
    ASSERT_TRUE(DropOnDesk(0));
    int onTable = 0;
    // Registered after the drop, so the drop's own event is not counted and the tap on the case
    // must account for exactly one.
    PCCaseController::OnTable([&onTable] { ++onTable; });

    ASSERT_TRUE(Press3D(h, "0"));
    Release3D(h);
    EXPECT_EQ(onTable, 1);
    EXPECT_EQ(h.Find("Canvas")->Find("UpgradeMonitorPanel"), nullptr);
    EXPECT_TRUE(Case(0)->OnTableState);

    ASSERT_TRUE(Press3D(h, "Desk"));
    Release3D(h);
    // The same short press means something else on the desk than on its case: it opens the monitor
    // panel, leaves the case where it is and raises no further table event.
    EXPECT_NE(h.Find("Canvas")->Find("UpgradeMonitorPanel"), nullptr);
    EXPECT_TRUE(Case(0)->OnTableState);
    EXPECT_EQ(MainController::activePCIndex(), 0);
    EXPECT_EQ(onTable, 1);
}

TEST_F(MainRoomTest, WithTapsOffACarriedCaseFreezesAndTheLampStillToggles) {
    StartWith(1);
    ASSERT_TRUE(Press3D(h, "0"));
    ASSERT_TRUE(Drag3D(h, Vector3{-2.5f, 0, 1.0f}, 4));
    // Switched off in the middle of a carry. The case must then ignore both the further drag and
    // the release, and stay in the air in its active state.
    RayCastController::DisableRayCasts();
    const Vector3 frozen = h.Find("0")->transform.position();
    ASSERT_TRUE(Drag3D(h, Vector3{-1.0f, 0, -0.5f}, 4));
    Release3D(h);
    h.Frames(3);
    EXPECT_EQ(h.Find("0")->transform.position(), frozen);
    EXPECT_TRUE(Case(0)->ActiveState);

    GameObject* spot = h.Find("Lamp")->Find("Spot Light");
    ASSERT_TRUE(spot->activeSelf());
    ASSERT_TRUE(Press3D(h, "Lamp"));
    Release3D(h);
    EXPECT_FALSE(spot->activeSelf());
    ASSERT_TRUE(Press3D(h, "Lamp"));
    Release3D(h);
    EXPECT_TRUE(spot->activeSelf());

    // Taps back on: the released case goes home.
    RayCastController::EnableRayCasts();
    // The pointer was let go while taps were off, so no new release will come. One frame with taps
    // on has to be enough for the case to notice this and go home.
    h.Frames(1);
    EXPECT_TRUE(Case(0)->NativePositionState);
}

TEST_F(MainRoomTest, TheBackButtonSendsEveryCaseHome) {
    StartWith(2);
    ASSERT_TRUE(DropOnDesk(1));
    ASSERT_TRUE(h.Tap("Canvas/PCContextMenu/Info/Actions/BackButton"));
    EXPECT_EQ(MainController::activePCIndex(), -1);
    // Case 0 was never moved; the button must leave it at home and not disturb its state.
    EXPECT_TRUE(Case(0)->NativePositionState);
    EXPECT_TRUE(Case(1)->NativePositionState);
    EXPECT_TRUE(Camera()->MainState);
    EXPECT_FALSE(Info()->activeSelf());
    EXPECT_TRUE(Played("HidePCContextMenu"));
}

TEST_F(MainRoomTest, AnIndexPastTheEndOfThePCsCountsAsNoPC) {
    PCEntry("RunButton", "OSPanel", false);
    Panel("DisassemblePanel", true);
    // The action asks for another scene, so if the room is still the active scene afterwards, the
    // action was not run.
    RoomMenus::Of(h.engine()).AddPCMenuEntry({"EditButton", "Upgrade", "", 0, [this](int) {
                                                  h.engine().LoadScene(4);
                                              }});
    StartWith(2);
    // With two PCs the valid indices are 0 and 1, so 2 is the first one past the end.
    // activePCIndex() is the raw, writable value; ActivePCIndex() checks it against the inventory
    // and answers -1.
    MainController::activePCIndex() = 2;
    EXPECT_EQ(MainController::ActivePCIndex(), -1);
    EXPECT_EQ(MainController::ActivePC(), nullptr);
    MainController* room = MainController::Find();
    room->OpenPCMenuEntry("RunButton");
    room->DisassembleActivePC();
    room->OpenPCMenuEntry("EditButton");
    // The frame gives a scene change requested by the entry time to happen; without it the check
    // of the active scene would prove nothing.
    h.Frames(1);
    EXPECT_TRUE(RecordingPanel::calls.empty());
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
    // Without an argument the menu fills itself from the active PC. As there is none, it must stay
    // hidden.
    PCContextMenuController::Find()->GenerateNewHWList();
    h.Frames(1);
    EXPECT_FALSE(Info()->activeSelf());
    // A drop onto the desk works as on an empty desk.
    ASSERT_TRUE(DropOnDesk(0));
    EXPECT_EQ(MainController::activePCIndex(), 0);
}

TEST_F(MainRoomTest, PCActionsHandTheirPanelTheActivePCsIndex) {
    Panel("DisassemblePanel", true);
    PCEntry("MiningButton", "MiningHandlerPanel", false);
    StartWith(3);
    // No entry was registered for selling, so its button stays hidden, unlike the two buttons used
    // below.
    EXPECT_FALSE(h.IsShown("Canvas/PCContextMenu/Info/Actions/SellButton"));
    ASSERT_TRUE(DropOnDesk(2));
    ASSERT_TRUE(h.Tap("Canvas/PCContextMenu/Info/Actions/DisassembleButton"));
    ASSERT_TRUE(h.Tap("Canvas/PCContextMenu/Info/Actions/MiningButton"));
    // The comparison covers order as well: the disassemble panel is first told its PC and then
    // asked to show items, while the mining panel, registered with showItems false, is only told
    // its PC.
    EXPECT_EQ(RecordingPanel::calls, (std::vector<std::string>{"Initialize 2", "ShowItems", "Initialize 2"}));
    EXPECT_NE(h.Find("Canvas")->Find("DisassemblePanel"), nullptr);
}

// ---------------------------------------------------------------- the PC menu

TEST(PCMenuStars, WholeStarsThenTheRemainderNeverPastTheList) {
    struct Row {
        float rating;
        std::vector<float> fills;
    };
    // Star i gets rating minus i, limited to the range 0 to 1. For 3.5 that makes three full
    // stars, then 3.5 - 3 = 0.5, then nothing. Ratings above five fill all stars and negative ones
    // none.
    const Row rows[] = {
        {3.5f, {1, 1, 1, 0.5f, 0}}, {5.0f, {1, 1, 1, 1, 1}},      {7.25f, {1, 1, 1, 1, 1}},
        {0.0f, {0, 0, 0, 0, 0}},    {0.25f, {0.25f, 0, 0, 0, 0}}, {-2.0f, {0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rating);
        std::vector<float> got = PCContextMenuController::StarFills(r.rating, 5);
        ASSERT_EQ(got.size(), r.fills.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], r.fills[i]);
    }
    EXPECT_TRUE(PCContextMenuController::StarFills(2.0f, 0).empty());
}

TEST_F(MainRoomTest, ThePCMenuCutsLongPartListsAndPicksTheOSPanel) {
    // No PC is needed in the room, because each row hands its PC straight to the menu instead of
    // going through the desk.
    StartWith(0);
    PCContextMenuController* menu = PCContextMenuController::Find();
    ASSERT_NE(menu, nullptr);
    struct Row {
        const char* what;
        int hdds, ssds;
        std::string os;
        bool other;
        const char* osLine; // empty: none
    };
    // Apart from the drives a PC here has eight parts: motherboard, CPU, two RAMs, two video
    // cards, power supply and cooler. Adding 4 + 4 drives gives 16, 3 + 2 gives 13, which is just
    // not cut, and 1 + 1 gives 10.
    const Row rows[] = {
        {"16 parts", 4, 4, "WINDOWS", true, "PCMenuWindowsOS"},
        {"13 parts", 3, 2, "LINUX", false, "PCMenuLinuxOS"},
        {"no system", 1, 1, "", false, "PCMenuNoOS"},
        {"another system", 1, 1, "BEASTOS", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PC pc = MakePC(0);
        pc.videoCards.push_back(pc.videoCards[0]);
        pc.HDDs.assign(static_cast<size_t>(r.hdds), Part<HDD>("HD", "Spinny", "H1", 2, 90));
        pc.SSDs.assign(static_cast<size_t>(r.ssds), Part<SSD>("SS", "Flashy", "S1", 2, 90));
        pc.softWare.os.osName = r.os;
        menu->GenerateNewHWList(pc);
        h.Frames(1);
        std::vector<std::string> lines = MenuLineNames();
        const size_t parts = PartNames(pc).size();
        // At most 13 parts are listed. Of 16, the first 13 stay and one PCMenuOther line stands
        // for the remaining three; with exactly 13 that line must be absent.
        const size_t shown = std::min<size_t>(parts, 13);
        // Drops the part lines and keeps what follows them. The list must hold at least as many
        // lines as are expected to be shown, or the start of this range lies past its end.
        std::vector<std::string> tail(lines.begin() + static_cast<long>(shown), lines.end());
        std::vector<std::string> expected;
        if (r.other) expected.push_back("PCMenuOther");
        expected.push_back("PCMenuSpace");
        if (*r.osLine) expected.push_back(r.osLine);
        EXPECT_EQ(tail, expected);
    }
}

TEST_F(MainRoomTest, ALongPartsListScrollsAboveTheActionsAndKeepsTheConditionBarInView) {
    // Sixteen parts in total: the second video card and four drives of each kind are added to the
    // usual set, with the single SSD replaced.
    PC big = MakePC(1);
    big.videoCards.push_back(big.videoCards[0]);
    big.HDDs.assign(4, Part<HDD>("HD", "Spinny", "H1", 2, 90));
    big.SSDs.assign(4, Part<SSD>("SS", "Flashy", "S1", 2, 90));
    Start(Player({MakePC(0), big}));
    ASSERT_TRUE(DropOnDesk(1));
    // A rectangle's y is its lower edge and grows upwards, so y + h is the top. The rectangles are
    // in world units, which lets objects under different parents be compared.
    const auto rect = [&](const std::string& path) {
        return h.Find("Canvas/PCContextMenu/Info/" + path)
            ->GetComponent<engine::RectTransform>()
            ->WorldRect();
    };
    const engine::CanvasRect details = rect("Details");
    const engine::CanvasRect disassemble = rect("Actions/DisassembleButton");
    EXPECT_GT(details.y, disassemble.y + disassemble.h) << "the details end above the action buttons";
    const engine::CanvasRect wear = rect("Details/WearIndicator");
    const engine::CanvasRect view = rect("Details/HWScroll");
    EXPECT_GE(wear.y, details.y);
    EXPECT_LT(wear.y + wear.h, view.y + 1) << "the condition bar lies below the list, in the details";
    const engine::CanvasRect list = rect("Details/HWScroll/HWList");
    EXPECT_GT(list.h, view.h) << "the list is taller than its window: it scrolls";

    // The top edge is kept before scrolling. Moving the lines up raises it, which is what the
    // check after the wheel step looks for.
    const float top = list.y + list.h;
    ASSERT_TRUE(h.Scroll("Canvas/PCContextMenu/Info/Details/HWScroll/HWList/PCMenuRAMLine", -3));
    h.Frames(1);
    const engine::CanvasRect scrolled = rect("Details/HWScroll/HWList");
    EXPECT_GT(scrolled.y + scrolled.h, top) << "the wheel moved the lines up";

    // The next PC's list starts at the top again; a short one takes only the room it needs.
    ASSERT_TRUE(h.Tap("Canvas/PCContextMenu/Info/Actions/BackButton"));
    h.Advance(1);
    ASSERT_TRUE(DropOnDesk(0));
    const engine::CanvasRect shortList = rect("Details/HWScroll/HWList");
    const engine::CanvasRect shortView = rect("Details/HWScroll");
    // Equal top edges mean that the scroll offset of the long list has not carried over; equal
    // heights mean that the window has shrunk to the eight parts and the lines after them.
    EXPECT_NEAR(shortList.y + shortList.h, shortView.y + shortView.h, 0.5f);
    EXPECT_NEAR(shortList.h, shortView.h, 0.5f);
}

TEST_F(MainRoomTest, TheCanvasShowsAndHidesThePCMenuOnlyOnce) {
    StartWith(0);
    MainCanvasController* canvas = MainCanvasController::Find();
    canvas->HidePCContextMenu(); // already hidden
    canvas->ShowPCContextMenu();
    canvas->ShowPCContextMenu(); // already shown
    canvas->HidePCContextMenu();
    // Four calls leave two clips. As the whole history is compared, this also shows that building
    // the room plays no clip on the canvas.
    EXPECT_EQ(h.ClipsPlayed("Canvas"), (std::vector<std::string>{"ShowPCContextMenu", "HidePCContextMenu"}));
}

// ---------------------------------------------------------------- the camera

TEST_F(MainRoomTest, TheCameraTargetGlidesInXAndZToTheViewOfItsFlag) {
    StartWith(0);
    MainCameraController* cam = Camera();
    GameObject* target = h.Find("Camera Target");
    const float height = target->transform.position().y;
    // Pairs each setter with the field holding its view, through pointers to members, so one loop
    // can test all three states.
    struct Row {
        void (MainCameraController::*set)();
        Vector3 MainCameraController::*view;
    };
    const Row rows[] = {
        {&MainCameraController::SetSettingsState, &MainCameraController::SettingsStateVector},
        {&MainCameraController::SetPCContextState, &MainCameraController::PCContextMenuStateVector},
        {&MainCameraController::SetMainState, &MainCameraController::MainStateVector}};
    for (const Row& r : rows) {
        (cam->*r.set)();
        // The three flags are added as 0 or 1: a sum of 1 means that exactly one is set and the
        // setter cleared the one before.
        EXPECT_EQ(cam->MainState + cam->SettingsState + cam->PCContextMenuState, 1);
        const Vector3 before = target->transform.position();
        const Vector3 goal = cam->*r.view;
        h.Frames(1);
        // The first frame is checked against the formula itself, with speed times the frame's time
        // as the step. The four seconds that follow check that the target arrives.
        const float s = cam->transitionCameraSpeed * static_cast<float>(h.engine().time().deltaTime);
        EXPECT_FLOAT_EQ(target->transform.position().x, engine::SmoothStepToward(before.x, goal.x, s));
        h.Advance(4.0);
        EXPECT_NEAR(target->transform.position().x, goal.x, 0.01f);
        EXPECT_NEAR(target->transform.position().z, goal.z, 0.01f);
        EXPECT_FLOAT_EQ(target->transform.position().y, height);
    }
}

// ---------------------------------------------------------------- the room start

TEST_F(MainRoomTest, TheStartUpDialogsFollowConsentThenNotesThenBonus) {
    User u = Player({});
    u.accountInfo->privacyPolicyAccepted = false;
    Start(std::move(u), false);
    // The dialog must not be there after 0.8 seconds but must be after 1.1, which brackets the
    // delay without fixing its exact value.
    h.Advance(0.8);
    EXPECT_EQ(h.Find(PrivacyPolicyController::kPanelName), nullptr);
    h.Advance(0.3);
    GameObject* consent = h.Find(PrivacyPolicyController::kPanelName);
    ASSERT_NE(consent, nullptr);
    // One dialog at a time: the bonus waits although it is due, until consent and notes are both
    // dealt with.
    EXPECT_EQ(h.Find("UpdateBonusPanel"), nullptr);
    consent->GetComponentInChildren<PrivacyPolicyController>()->AcceptPrivacyPolicy();
    h.Advance(0.5);
    EXPECT_NE(h.Find("UpdateDescriptionPanel"), nullptr);
    EXPECT_EQ(h.Find("UpdateBonusPanel"), nullptr);
    ASSERT_TRUE(h.Tap("Canvas/UpdateDescriptionPanel/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_EQ(h.Find("UpdateDescriptionPanel"), nullptr);
    ASSERT_NE(h.Find("UpdateBonusPanel"), nullptr);
    const std::string key = MainController::UpdateBonusKey();
    // Showing the bonus does not write the key, collecting it does. A player who leaves before
    // collecting is therefore offered it again.
    EXPECT_FALSE(h.engine().store().HasKey(key));
    ASSERT_TRUE(h.Tap("Canvas/UpdateBonusPanel/Window/CollectButton"));
    EXPECT_TRUE(h.engine().store().HasKey(key));
    h.Advance(0.5);
    EXPECT_EQ(h.Find("UpdateBonusPanel"), nullptr);
    // After the last dialog has closed, taps in the room must work again.
    EXPECT_TRUE(RayCastController::RayCastsEnabled());

    // The next start offers nothing: the consent and this version's bonus are done.
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Advance(2.0);
    EXPECT_EQ(h.Find(PrivacyPolicyController::kPanelName), nullptr);
    EXPECT_EQ(h.Find("UpdateBonusPanel"), nullptr);
}

TEST_F(MainRoomTest, WhichStartUpDialogOpensDependsOnTutorialConsentAndBonusKey) {
    struct Row {
        const char* what;
        bool tutorialPassed, consent, bonusCollected;
        const char* opens; // null: nothing
    };
    // An unfinished tutorial suppresses the dialogs even with consent and bonus both open. Missing
    // consent comes before a new bonus, as the last row shows, where both are due.
    const Row rows[] = {
        {"in the tutorial", false, false, false, nullptr},
        {"consent given, bonus collected", true, true, true, nullptr},
        {"consent given, bonus new", true, true, false, "UpdateBonusPanel"},
        {"no consent", true, false, false, PrivacyPolicyController::kPanelName},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one store, and Start with false does not delete the bonus key. Without
        // this the key from the second row would hide the bonus in the third.
        h.engine().store().DeleteAll();
        if (r.bonusCollected) h.engine().store().SetInt(MainController::UpdateBonusKey(), 1);
        User u = Player({MakePC(0)});
        u.tutorialPassed = r.tutorialPassed;
        u.accountInfo->privacyPolicyAccepted = r.consent;
        Start(std::move(u), false);
        h.Advance(1.5);
        // All three panels are looked for in each row, so an additional dialog fails as well as a
        // missing one. A null in opens ends the condition before a string is made from it.
        for (const char* panel :
             {"UpdateBonusPanel", "UpdateDescriptionPanel", PrivacyPolicyController::kPanelName})
            EXPECT_EQ(h.Find(panel) != nullptr, r.opens && std::string(panel) == r.opens) << panel;
        // The room itself is built either way.
        EXPECT_EQ(TableController::pcCases().size(), 1u);
    }
}

TEST_F(MainRoomTest, HintsPlayUntilTheirPanelWasOpenedOnce) {
    // Both entries are added before the start, since the buttons and their hints are set up with
    // the room.
    MainEntry("FortuneWheelButton", "FortuneWheelPanel", "WheelBouncing", MainController::kWheelOpenedKey);
    MainEntry("SantaButton", "SantaGamePanel", "SantaButtonSliding", MainController::kSantaOpenedKey);
    StartWith(1);
    EXPECT_EQ(h.ClipsPlayed("Canvas/MainMenu/FortuneWheelButton"), std::vector<std::string>{"WheelBouncing"});
    EXPECT_EQ(h.ClipsPlayed("Canvas/MainMenu/SantaButton"), std::vector<std::string>{"SantaButtonSliding"});
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/FortuneWheelButton"));
    // Opening the panel writes the key, and that is what silences the hint on later starts; the
    // clip running now is stopped as well.
    EXPECT_TRUE(h.engine().store().HasKey(MainController::kWheelOpenedKey));
    EXPECT_FALSE(
        h.Find("Canvas/MainMenu/FortuneWheelButton")->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_NE(h.Find("Canvas")->Find("FortuneWheelPanel"), nullptr);

    // The reload creates new buttons whose lists of played clips start empty. The wheel's key is
    // in the store, so its list stays empty, while the other button's hint plays again.
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Frames(2);
    EXPECT_TRUE(h.ClipsPlayed("Canvas/MainMenu/FortuneWheelButton").empty());
    EXPECT_EQ(h.ClipsPlayed("Canvas/MainMenu/SantaButton"), std::vector<std::string>{"SantaButtonSliding"});
}

TEST_F(MainRoomTest, TheMonitorTipHidesOnTheDeskAndReturnsWhenTheCaseGoesHome) {
    StartWith(1);
    GameObject* tip = h.Find("Desk")->Find("MonitorTip");
    EXPECT_TRUE(tip->activeSelf());
    ASSERT_TRUE(DropOnDesk(0));
    EXPECT_FALSE(tip->activeSelf());
    ASSERT_TRUE(DragToFloor("0"));
    Release3D(h);
    EXPECT_TRUE(tip->activeSelf());

    // With this key the tip stays hidden from the next load on, even though the desk is then
    // empty.
    h.engine().store().SetInt(MainController::kMonitorPanelOpenedKey, 1);
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Frames(2);
    EXPECT_FALSE(h.Find("Desk")->Find("MonitorTip")->activeSelf());
}

TEST_F(MainRoomTest, TheOrdersPanelOpensOnceWhenAskedForAtTheStart) {
    MainEntry(MainController::kOrdersEntry, "OrdersPanel");
    // Set before the load because the room reads it at its start. Opening the panel resets it, so
    // the reload further down does not open the panel a second time.
    MainController::OpenOrdersPanelOnStart() = true;
    StartWith(0);
    EXPECT_NE(h.Find("Canvas")->Find("OrdersPanel"), nullptr);
    EXPECT_FALSE(MainController::OpenOrdersPanelOnStart());
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Frames(2);
    EXPECT_EQ(h.Find("Canvas")->Find("OrdersPanel"), nullptr);
    // The button opens it as well.
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/OrdersButton"));
    EXPECT_NE(h.Find("Canvas")->Find("OrdersPanel"), nullptr);
}

TEST_F(MainRoomTest, MenuButtonsShowOnlyWhenTheirPanelOrSceneExists) {
    // Registers one panel for certain, so at least one row of the table expects a visible button.
    MainEntry("SkillsButton", "SkillsPanel");
    struct Row {
        const char* button;
        const char* templateName; // or null
        int scene;                // or -1
    };
    const Row rows[] = {
        {"SkillsButton", "SkillsPanel", -1},   {"OnlineShopButton", "OnlineShopPanel", -1},
        {"DarkNetButton", "DarkNetPanel", -1}, {"CoronaGameButton", "CoronaGamePanel", -1},
        {"CreatePCButton", nullptr, 4},        {"WorldMapButton", nullptr, 5},
    };
    StartWith(0);
    for (const Row& r : rows) {
        // The expectation is taken from the registries instead of being written down, so it stays
        // right when more panels or scenes are registered. A row names either a template or a
        // scene; null and -1 mark the one that does not apply.
        const bool available = (r.templateName && h.engine().templates().Has(r.templateName)) ||
                               (r.scene >= 0 && h.engine().scenes().Has(r.scene));
        EXPECT_EQ(h.IsShown(std::string("Canvas/MainMenu/") + r.button), available) << r.button;
    }
    EXPECT_TRUE(h.IsShown("Canvas/MainMenu/SkillsButton"));
    // The scene buttons whose index the room does not know wait for their screen.
    for (const char* hidden : {"InventoryButton", "FriendsButton", "OwnShopButton", "MiningFarmButton"})
        EXPECT_FALSE(h.IsShown(std::string("Canvas/MainMenu/") + hidden)) << hidden;
    MainMenuEntry inventory("InventoryButton", "Inventory", "", 130);
    // Knowing the scene index is what turns the hidden button into a usable one. The room is
    // loaded again afterwards so that its menu is built with the new entry.
    inventory.scene = 1;
    RoomMenus::Of(h.engine()).AddMainMenuEntry(std::move(inventory));
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Frames(1);
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/InventoryButton"));
    h.Frames(1);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), 1);
}

TEST_F(MainRoomTest, TheLevelUpHookOpensItsPanelUnderTheCanvas) {
    Panel("LevelUpPanel");
    StartWith(0);
    CommandRunner::Current().Run(InlineCommand("Experience", {}, [](User& u) {
        Statistics& stats = *u.stats;
        // One point more than the level requires, so the threshold is passed. The panel is looked
        // for a frame after the command has run.
        stats.EXP(stats.userLevel.expRequired + 1);
    }));
    h.Frames(1);
    EXPECT_NE(h.Find("Canvas")->Find("LevelUpPanel"), nullptr);
}

TEST_F(MainRoomTest, BuildAndStartStepsOfLaterScreensRun) {
    int built = 0, started = 0;
    // Both steps are registered before StartWith, since they run while the room is built and
    // started. The counters show that each ran exactly once.
    MainRoomHooks::AddBuildStep("test", [&built](const MainRoomParts& p) {
        EXPECT_NE(p.stats, nullptr);
        EXPECT_NE(p.controller, nullptr);
        EXPECT_EQ(p.statsLayer->tag, "UserStatsLayer");
        ++built;
    });
    MainRoomHooks::AddStartStep("test", [&started] { ++started; });
    StartWith(0);
    // Puts empty steps under the same name. The hooks are static, and the lambdas above hold
    // references to local counters that end with this test, so they must not be called by a later
    // one.
    MainRoomHooks::AddBuildStep("test", {});
    MainRoomHooks::AddStartStep("test", {});
    EXPECT_EQ(built, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(MainRoomTest, GeneratePCIsADeveloperAidOnly) {
    StartWith(1);
    // Copied, not referenced, so the comparison still holds the old hash if the PC in the
    // inventory is replaced.
    const std::string hash = DataBaseController::localUser()->inventory->pc[0].hwHash;
    ASSERT_FALSE(DebugSettings::Enabled());
    MainController::Find()->GeneratePC();
    // With debug settings off the call must neither add a PC nor swap the existing one; the size
    // shows the first and the hash the second.
    EXPECT_EQ(DataBaseController::localUser()->inventory->pc.size(), 1u);
    EXPECT_EQ(DataBaseController::localUser()->inventory->pc[0].hwHash, hash);
}

TEST(DeskMonitors, PresetIHasPrefabIdIAndThePrizeMonitorsHaveTheirRates) {
    std::vector<Monitor> presets = DeskMonitorPresets();
    // Guards the accesses up to presets[4] below: with fewer presets the test stops here instead
    // of reading past the end.
    ASSERT_GE(presets.size(), 5u);
    // A record stores the prefab id, so position and id have to agree for the right monitor to
    // appear. Inserting a preset in the middle would shift those after it.
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(presets[i].prefabId, static_cast<int>(i));
    EXPECT_EQ(presets[0].frequencyLimit, Monitor{}.frequencyLimit);
    EXPECT_EQ(presets[2].frequencyLimit, 144);
    EXPECT_EQ(presets[3].frequencyLimit, 240);
    EXPECT_EQ(presets[4].frequencyLimit, 300);
}

TEST_F(MainRoomTest, EveryRoomPresetHasAPlaceForEachPCItHolds) {
    StartWith(0);
    const MainController* room = MainController::Find();
    const std::vector<RoomPreset> upgrades = GameController::RoomPresets();
    // The room's list and the upgrade list have to be of equal length, because the loop uses a
    // preset's id as an index into the room's list. Adding a room to one of them alone fails here.
    ASSERT_EQ(room->rooms.size(), upgrades.size());
    for (const RoomPreset& p : upgrades)
        EXPECT_GE(room->rooms[static_cast<size_t>(p.id)].PCWaypoints.size(),
                  static_cast<size_t>(p.pcCapacity));
    EXPECT_EQ(room->monitors.size(), DeskMonitorPresets().size());
}

} // namespace
