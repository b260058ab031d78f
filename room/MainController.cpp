/*
 * Sets up the main room when its scene starts: it builds the room, PCs and monitor from the
 * player's record, fills the user interface, plays hints and chains the consent, notes and bonus
 * panels. Start calls GenerateRoom, which calls InstantiatePCs, and then GenerateUI; menu and PC
 * actions are later looked up by name in RoomMenus. The active PC index, the room object and the
 * open-orders flag live in the GameSession, so they outlast this controller. Callbacks that may
 * also outlast it look it up again with Find.
 */
#include "room/MainController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameSession.h"
#include "core/PC.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/DeveloperAids.h"
#include "player/User.h"
#include "room/DisassembleController.h"
#include "room/MainCameraController.h"
#include "room/MainRoomHooks.h"
#include "room/PCCaseController.h"
#include "room/PCMenu.h"
#include "room/RoomMenus.h"
#include "room/TableController.h"
#include "room/UpdatePanelsStub.h"
#include "shell/DebugSettings.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"
#include "shell/TutorialController.h"
#include "startup/PrivacyPolicyController.h"

namespace pcw {

namespace {
// What the room keeps for the run.
struct RoomRun {
    // Index into the player's PC list, -1 for none. The list can change under it, so ActivePCIndex
    // checks it at each use.
    int activePCIndex = -1;
    // Lets GenerateRoom remove the room it built before it makes another.
    engine::Ref<engine::GameObject> roomObject;
    // A one-time request: Start opens the orders entry and clears it.
    bool OpenOrdersPanelOnStart = false;
};
// Fetched at each call and not cached, so the values are those of the session that is current at
// that moment.
RoomRun& Run() {
    return GameSession::Current().Part<RoomRun>();
}
} // namespace

// A writable reference to the raw value, which may no longer fit the list; use ActivePCIndex when
// it has to index a PC.
int& MainController::activePCIndex() {
    return Run().activePCIndex;
}
engine::Ref<engine::GameObject>& MainController::roomObject() {
    return Run().roomObject;
}
bool& MainController::OpenOrdersPanelOnStart() {
    return Run().OpenOrdersPanelOnStart;
}
namespace {

constexpr const char* kTag = "[MAIN ROOM] ";

void Log(const std::string& line) {
    engine::Log::Write(kTag + line);
}

engine::Engine& E() {
    return engine::Engine::Current();
}

engine::GameObject* CanvasObject() {
    return E().Find("Canvas");
}

bool HasKey(const char* key) {
    return E().store().HasKey(key);
}

// With four presets, 7 becomes 3 and -2 becomes 0, both logged, while 2 passes silently. An empty
// list gives -1, and that test must come first: std::clamp is undefined when its upper bound, here
// -1, is below its lower bound.
int Clamp(int value, int count, const char* what) {
    if (count <= 0) return -1;
    if (value >= 0 && value < count) return value;
    int fixed = std::clamp(value, 0, count - 1);
    Log(std::string(what) + " " + std::to_string(value) + " has no preset; using " + std::to_string(fixed));
    return fixed;
}

// Copies a panel template under "Canvas"; null (logged) when this build has no such panel yet.
engine::GameObject* OpenUnderCanvas(const char* what, Prefab* prefab) {
    engine::GameObject* canvas = CanvasObject();
    if (!prefab || !canvas) {
        Log(std::string("No ") + what + " panel in this build");
        return nullptr;
    }
    return PrefabsController::InstantiatePrefab(prefab, canvas, false);
}

// The animation of a main-menu button (its first-open hint); null when it has none.
engine::Animation* ButtonAnimation(const std::string& name) {
    engine::GameObject* canvas = CanvasObject();
    engine::GameObject* menu = canvas ? canvas->Find(MainCanvasController::kMainMenuName) : nullptr;
    engine::GameObject* button = menu ? menu->Find(name) : nullptr;
    return button ? button->GetComponent<engine::Animation>() : nullptr;
}

// Accepts null and returns null for it, so the result of OpenUnderCanvas can be passed straight
// in. The cast also finds classes derived from T.
template <class T> T* FindIn(engine::GameObject* o) {
    if (!o) return nullptr;
    for (auto* b : o->GetComponentsInChildren<engine::Behaviour>(true))
        if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------ look-ups

MainController* MainController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::GameObject* o = E().Find(kObjectName);
    return o ? o->GetComponent<MainController>() : nullptr;
}

std::vector<PC>* MainController::PlayerPCs() {
    User* user = DataBaseController::localUser();
    if (!user || !user->inventory) return nullptr;
    return &user->inventory->pc;
}

// Checks the stored index against the list as it is now: index 2 with two PCs left gives -1.
int MainController::ActivePCIndex() {
    const std::vector<PC>* pcs = PlayerPCs();
    if (!pcs || activePCIndex() < 0 || activePCIndex() >= static_cast<int>(pcs->size())) return -1;
    return activePCIndex();
}

// Points into the inventory's vector, so adding or removing a PC can leave the pointer dangling;
// do not keep it across such a change.
PC* MainController::ActivePC() {
    int i = ActivePCIndex();
    return i < 0 ? nullptr : &(*PlayerPCs())[static_cast<size_t>(i)];
}

int MainController::RoomPresetIndex(int roomId) const {
    return Clamp(roomId, static_cast<int>(rooms.size()), "Room");
}

int MainController::CasePresetIndex(int prefabIndex) const {
    return Clamp(prefabIndex, static_cast<int>(pcCases.size()), "Case model");
}

int MainController::MonitorIndex(int prefabId) const {
    return Clamp(prefabId, static_cast<int>(monitors.size()), "Monitor");
}

// The same room and index give the same place on every call, so a rebuild puts each PC back where
// it stood. Indexes below the number of room places return those places directly.
PCWaypoint MainController::WaypointFor(const RoomEP& room, int i) {
    const int n = static_cast<int>(room.PCWaypoints.size());
    if (i < n) return room.PCWaypoints[static_cast<size_t>(i)];
    // The rest fill the room's own grid of places, from its first place across and then forward
    // (toward the camera), skipping the places the room has: the grid keeps left of the first
    // place's row end, so no case stands in the desk. Past the grid's rows, columns are added.
    const PCWaypoint first = n > 0 ? room.PCWaypoints.front() : PCWaypoint{};
    // A cell is taken when a room place lies within half a grid step of it in both x and z, so a
    // place slightly off the grid still blocks its cell. Height is not compared.
    const auto taken = [&](const engine::Vector3& at) {
        for (const PCWaypoint& w : room.PCWaypoints)
            if (std::abs(w.position.x - at.x) < kGridStep.x / 2 &&
                std::abs(w.position.z - at.z) < kGridStep.z / 2)
                return true;
        return false;
    };
    constexpr int kGrid = kGridColumns * kGridRows;
    // Used as a divisor below, so kGridRows must be at least 2.
    constexpr int kExtraRows = kGridRows - 1; // an added column leaves the desk's row free
    // Counts the free cells still to pass. With three room places and i = 5 it starts at 2, so the
    // third free cell is returned.
    int k = i - n;
    // The loop needs no end condition: columns can be added without limit while the room's places
    // are finite, so a free cell always comes.
    for (int cell = 0;; ++cell) {
        // Inside the grid, cells run along a row and then to the next row. Past it they run down
        // one added column at a time: the first such cell is column kGridColumns, row 1.
        const int column = cell < kGrid ? cell % kGridColumns : kGridColumns + (cell - kGrid) / kExtraRows;
        const int row = cell < kGrid ? cell / kGridColumns : 1 + (cell - kGrid) % kExtraRows;
        PCWaypoint p = first;
        p.position.x += kGridStep.x * static_cast<float>(column);
        p.position.z -= kGridStep.z * static_cast<float>(row);
        if (row > 0) p.rotation = {0, 8, 0};
        // Comes before the countdown, so a taken cell does not use up one of the free cells
        // counted in k.
        if (taken(p.position)) continue;
        if (k-- == 0) return p;
    }
}

// Caps what InstantiatePCs puts in the scene; PCs beyond the cap stay in the inventory and are
// only not shown.
size_t MainController::ShownPCCount(const RoomEP& room, size_t pcs) {
    return std::min(pcs, room.PCWaypoints.size() + kMaxPCsInRow);
}

// The version is part of the key, so a bonus collected in one version does not count as collected
// in the next.
std::string MainController::UpdateBonusKey() {
    return kUpdateBonusKeyPrefix + E().device().ApplicationVersion();
}

// ------------------------------------------------------------------ room start

void MainController::Start() {
    // A null user does not stop the start: GenerateRoom then falls back to room 0 and monitor 0,
    // and no PCs are placed.
    User* user = DataBaseController::localUser();
    if (!user) Log("No player record: the room stays empty");

    if (user && user->tutorialPassed) {
        PlayHints();
        SetMonitorTip(!HasKey(kMonitorPanelOpenedKey));
        // Run-wide hooks: they must not hold this controller, which goes with the scene.
        PCCaseController::OnTable([] {
            if (auto* room = MainController::Find()) room->SetMonitorTip(false);
        });
        PCCaseController::OnGround([] {
            if (auto* room = MainController::Find()) room->SetMonitorTip(!HasKey(kMonitorPanelOpenedKey));
        });
        // The routine begins with a one-second wait, so the room and the user interface below are
        // ready before it opens a panel.
        StartRoutine(privacyPolicyChecker());
    }

    GenerateRoom();
    GenerateUI();

    // Captures nothing, because the level may be reached in another scene after this controller is
    // gone; the canvas is looked up at that moment.
    if (user && user->stats)
        user->stats->OnLevelUp([] { OpenUnderCanvas("level-up", PrefabsController::levelUpPanel()); });

    // Cleared after use, so a later return to the room does not open the orders again.
    if (OpenOrdersPanelOnStart()) {
        OpenMainMenuEntry(kOrdersEntry);
        OpenOrdersPanelOnStart() = false;
    }

    MainRoomHooks::RunStartSteps();
}

// An entry is hinted only while its opened key is not stored. OpenMainMenuEntry stores that key,
// so an entry opened once is not hinted again.
void MainController::PlayHints() {
    for (const MainMenuEntry& entry : RoomMenus::Current().MainMenuEntries()) {
        if (entry.hintClip.empty() || entry.openedKey.empty() || HasKey(entry.openedKey.c_str())) continue;
        if (engine::Animation* a = ButtonAnimation(entry.name)) a->Play(entry.hintClip);
    }
}

void MainController::SetMonitorTip(bool on) {
    if (engine::GameObject* tip = MonitorTipBlinking.get()) tip->SetActive(on);
}

// Runs the chain of consent, update notes and bonus. Each step starts from the callback of the one
// before, and a missing panel ends the chain there. A player who has already accepted goes
// straight to the bonus check.
engine::Routine MainController::privacyPolicyChecker() {
    co_await engine::WaitSeconds(1.0);
    // Read after the wait and not passed in, since the record can change during that second.
    User* user = DataBaseController::localUser();
    if (!user) co_return;
    // A record without account info counts as not accepted.
    const bool accepted = user->accountInfo && user->accountInfo->privacyPolicyAccepted;
    if (!accepted) {
        engine::GameObject* panel =
            OpenUnderCanvas("privacy consent", PrefabsController::privacyPolicyPrefab());
        auto* consent = FindIn<PrivacyPolicyController>(panel);
        if (!consent) co_return;
        // The callbacks run after this routine has ended, so they hold no controller and find the
        // room again when they need it.
        consent->OnAccept([] {
            engine::GameObject* notes =
                OpenUnderCanvas("update notes", PrefabsController::updateDescriptionPanelPrefab());
            auto* controller = FindIn<UpdateDescriptionController>(notes);
            if (!controller) return;
            controller->OnClose([] {
                if (HasKey(UpdateBonusKey().c_str())) return;
                if (auto* room = MainController::Find()) room->OpenUpdateBonus();
            });
        });
    } else if (!HasKey(UpdateBonusKey().c_str())) {
        OpenUpdateBonus();
    }
}

// The key is stored on collecting and not on opening, so a bonus left uncollected is offered again
// at a later start. It is captured by value, which keeps the callback independent of this
// controller.
void MainController::OpenUpdateBonus() {
    engine::GameObject* panel = OpenUnderCanvas("update bonus", PrefabsController::updateBonusPanel());
    if (auto* bonus = FindIn<UpdateBonusController>(panel))
        bonus->OnCollect([key = UpdateBonusKey()] { E().store().SetInt(key, 1); });
}

// ------------------------------------------------------------------ room build

void MainController::GenerateRoom() {
    // Destroyed at once and not at a later point, so the searches by tag further down do not meet
    // objects of the old room.
    if (engine::GameObject* old = roomObject().get()) engine::DestroyImmediate(old);
    roomObject().reset();
    TableController::pcCases().clear();

    User* user = DataBaseController::localUser();
    const int roomId = user && user->property ? user->property->roomId : 0;
    const int r = RoomPresetIndex(roomId);
    if (r >= 0) {
        const RoomEP& preset = rooms[static_cast<size_t>(r)];
        engine::GameObject* room = E().templates().Instantiate(preset.prefab, nullptr);
        if (room) {
            room->name = preset.prefab;
            roomObject() = room;
        }
    } else {
        Log("No room presets in this scene");
    }
    // Must follow the lines that set roomObject, because the cases become children of the room.
    InstantiatePCs();

    // Old monitors go before the new one is created; in the other order this search could take the
    // new one too.
    for (engine::GameObject* m : E().FindAllWithTag(kMonitorTag))
        engine::Destroy(m);
    const int prefabId = user && user->property ? user->property->monitor.prefabId : 0;
    const int mi = MonitorIndex(prefabId);
    engine::GameObject* desk = E().FindWithTag(TableController::kTag);
    // With no monitor preset or no desk in the scene, no monitor is put up.
    if (mi >= 0 && desk) E().templates().Instantiate(monitors[static_cast<size_t>(mi)], desk);
}

void MainController::InstantiatePCs() {
    TableController::pcCases().clear();
    std::vector<PC>* pcs = PlayerPCs();
    engine::GameObject* room = roomObject().get();
    if (!pcs || !room) return;
    const int r = RoomPresetIndex(
        DataBaseController::localUser()->property ? DataBaseController::localUser()->property->roomId : 0);
    // The room check above covers this index: GenerateRoom sets the room only after it has found a
    // preset.
    const RoomEP& preset = rooms[static_cast<size_t>(r)];
    const size_t shown = ShownPCCount(preset, pcs->size());
    // In this branch shown is at least the number of places, so the unsigned subtraction cannot
    // wrap. Five PCs for three places report two in a row if the cap allows both.
    if (pcs->size() > preset.PCWaypoints.size()) {
        std::string line = std::to_string(pcs->size()) + " PCs for " +
                           std::to_string(preset.PCWaypoints.size()) + " places in room " + preset.prefab +
                           "; " + std::to_string(shown - preset.PCWaypoints.size()) + " stand in a row";
        if (shown < pcs->size()) line += ", " + std::to_string(pcs->size() - shown) + " are not shown";
        Log(line);
    }

    for (size_t i = 0; i < shown; ++i) {
        const PC& pc = (*pcs)[i];
        const PCCase* pcCase = pc.InstalledCase();
        // A PC without an installed case is shown with preset 0 and is left unpainted below.
        const int c = CasePresetIndex(pcCase ? pcCase->prefabIndex : 0);
        if (c < 0) {
            Log("No case presets in this scene");
            return;
        }
        const PCCaseEP& casePreset = pcCases[static_cast<size_t>(c)];
        engine::GameObject* obj = nullptr;
        {
            engine::Engine::BuildScope scope; // the place is set before the case wakes
            obj = E().templates().Instantiate(casePreset.prefab, room);
            if (!obj) continue;
            // The name carries the PC's index in the inventory. The position in pcCases may differ
            // from it, because a case that could not be instantiated adds no entry.
            obj->name = std::to_string(i);
            const PCWaypoint w = WaypointFor(preset, static_cast<int>(i));
            obj->transform.localPosition = w.position;
            obj->transform.localRotation = w.GetRotationAsQuaternion();
            if (auto* ctl = obj->GetComponent<PCCaseController>()) {
                // The case is given its own place here; ResetAllTableStates later puts it into the
                // native-position state.
                ctl->nativePosition = w.position;
                ctl->nativeRotation = w.rotation;
            }
            if (auto* mesh = obj->GetComponent<engine::MeshBox>(); mesh && pcCase)
                GameController::PaintCase(*mesh, casePreset.colorIndex, pcCase->color);
        }
        TableController::pcCases().emplace_back(obj);
    }

    // Looks through all PCs, including those not shown, and starts the mining panel for the first
    // active one; any later ones are left alone.
    for (size_t i = 0; i < pcs->size(); ++i) {
        if (!(*pcs)[i].miningInfo.active) continue;
        TableMiningPanel* mining = MiningPanel();
        if (!mining) {
            Log("PC " + std::to_string(i) + " mines, but this build has no mining panel");
            break;
        }
        // The panel type is reached through an interface, so a cast is needed to get at its
        // object, which is switched on before mining is initialized.
        if (auto* b = dynamic_cast<engine::Behaviour*>(mining)) b->gameObject()->SetActive(true);
        mining->InitializeMining(static_cast<int>(i));
        mining->StartMining();
        break;
    }
}

// miningController is tried first and serves as a cache. If it is empty or of another type, the
// panel under the canvas is searched and the find is kept for the next call.
TableMiningPanel* MainController::MiningPanel() {
    if (auto* b = miningController.get())
        if (auto* m = dynamic_cast<TableMiningPanel*>(b)) return m;
    engine::GameObject* canvas = CanvasObject();
    engine::GameObject* panel = canvas ? canvas->Find("MiningInfoPanel") : nullptr;
    if (!panel) return nullptr;
    for (const auto& b : panel->behaviours())
        if (auto* m = dynamic_cast<TableMiningPanel*>(b.get())) {
            miningController = b.get();
            return m;
        }
    return nullptr;
}

void MainController::GenerateUI() {
    User* user = DataBaseController::localUser();
    if (!user) return;
    // One id picks both pictures: avatar 3 uses Sprites/Persons/3 and Sprites/Avatars/3.
    const std::string id = std::to_string(user->avatarId);
    if (engine::Image* person = personImage.get()) person->SetSprite("Sprites/Persons/" + id);
    if (engine::Image* avatar = AvatarImage.get()) avatar->SetSprite("Sprites/Avatars/" + id);
    if (engine::Text* name = UserName.get()) name->text = user->userName;
}

void MainController::GenerateSceneFromSave() {
    GenerateRoom();
    GenerateUI();
}

void MainController::GeneratePC() {
    if (!DebugSettings::Enabled()) {
        Log("GeneratePC is a developer aid; it needs the debug setting");
        return;
    }
    std::vector<PC>* pcs = PlayerPCs();
    if (!pcs) return;
    // Generated before anything is removed, so a failed generation leaves the list as it was.
    std::optional<PC> pc = PC::GenerateRandom();
    if (!pc) return;
    // A PC taken away cannot be left out of a save: the rest of the run stays in memory.
    DeveloperAids::KeepRunInMemory("GeneratePC replaced the last PC");
    // An empty list is allowed: the new PC is then simply added.
    if (!pcs->empty()) pcs->pop_back();
    pcs->push_back(std::move(*pc));
    GenerateRoom();
    GenerateUI();
}

void MainController::AddRandomPC() {
    if (!DebugSettings::Enabled()) {
        Log("AddRandomPC is a developer aid; it needs the debug setting");
        return;
    }
    if (!PlayerPCs()) return;
    std::optional<PC> pc = PC::GenerateRandom();
    if (!pc) return;
    // The PC lives in the record for the run; no save takes it.
    DeveloperAids::KeepOutOfSave(*pc);
    // The PC is marked before this line because the move leaves pc without its content. The
    // command pushes a copy and keeps its own PC, so running it does not use it up.
    CommandRunner::Current().Run(InlineCommand("AddRandomPC", {}, [added = std::move(*pc)](User& user) {
        if (user.inventory) user.inventory->pc.push_back(added);
    }));
    GenerateRoom();
    GenerateUI();
}

// ------------------------------------------------------------------ main menu

void MainController::OpenMainMenuEntry(const std::string& name) {
    const MainMenuEntry* entry = RoomMenus::Current().FindMainMenuEntry(name);
    if (!entry) {
        Log("No main-menu entry " + name + " in this build");
        return;
    }
    // A copy: the action may register entries or load a scene.
    const MainMenuEntry e = *entry;
    // An open action takes precedence over a scene, and a negative scene means none. An entry with
    // neither still has its opened key stored below.
    if (e.open)
        e.open();
    else if (e.scene >= 0)
        E().LoadScene(e.scene);
    if (e.openedKey.empty()) return;
    E().store().SetInt(e.openedKey, 1);
    // Stops a hint that is still playing; the stored key only prevents the next one.
    if (engine::Animation* a = ButtonAnimation(e.name); a && !e.hintClip.empty()) a->Stop(e.hintClip);
}

void MainController::OpenInDevelopmentPanel() {
    PrefabsController::InstantiateInDevelopmentPrefab();
}

// ------------------------------------------------------------------ PC actions

void MainController::OpenPCMenuEntry(const std::string& name) {
    const PCMenuEntry* entry = RoomMenus::Current().FindPCMenuEntry(name);
    // An entry without an action is treated like a missing one.
    if (!entry || !entry->open) {
        Log("No PC action " + name + " in this build");
        return;
    }
    const int i = ActivePCIndex();
    if (i < 0) {
        Log("No PC on the desk for " + name);
        return;
    }
    // Copied before the call, because the action may change the list that the entry lives in.
    const std::function<void(int)> open = entry->open;
    open(i);
}

void MainController::DisassembleActivePC() {
    const int i = ActivePCIndex();
    if (i < 0) {
        Log("No PC on the desk for the disassembly panel");
        return;
    }
    OpenActivePCPanel(DisassembleController::kTemplate, i, true);
}

// The index is cleared first, so whatever runs while the view is left and the cases change state
// already sees no active PC. Cases are found by tag and not through pcCases, so one missing from
// that list is reset as well.
void MainController::ResetAllTableStates() {
    activePCIndex() = -1;
    LeavePCView();
    for (engine::GameObject* o : E().FindAllWithTag(kCaseTag))
        if (auto* c = o->GetComponent<PCCaseController>())
            c->SetState(PCCaseController::State::NativePosition);
}

} // namespace pcw
