#pragma once
// The main room, on "Scene Controller": it builds the room from the player's room preset with one
// case per owned PC on the room's places (ShownPCCount) and the desk monitor, fills the header, runs the
// opening sequence (hints, the start-up dialogs), keeps the index of the PC on the desk and offers the
// main-menu and PC actions.
//
// Later screens plug in without the room knowing them: their main-menu and PC-menu buttons are
// entries of RoomMenus (RoomMenus.h), a panel that a PC action opens with the active PC implements
// ActivePCPanel, the table-mining panel implements TableMiningPanel, and MainRoomHooks
// (MainRoomHooks.h) adds parts to the scene and steps to the room start.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Math3D.h"

namespace pcw {

struct PC;
struct User;

// The place of one PC in a room, local to the room instance; rotation in Euler degrees.
struct PCWaypoint {
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Quaternion GetRotationAsQuaternion() const { return engine::Quaternion::Euler(rotation); }
};

struct RoomEP {
    std::string prefab; // the room's 3D template
    std::vector<PCWaypoint> PCWaypoints;
};

struct PCCaseEP {
    std::string prefab; // the case's 3D template (with a PCCaseController and a MeshBox)
    int colorIndex = 0; // the material slot that takes the case colour
};

// A panel that a PC action opens for the PC on the desk. It gets the PC's index; when it acts it
// finds the PC again by its hwHash and does nothing if it is gone.
class ActivePCPanel {
public:
    virtual ~ActivePCPanel() = default;
    virtual void Initialize(int pcid) = 0;
    virtual void ShowItems() {}
};

// The table-mining panel on "Canvas/MiningInfoPanel"; the room resumes mining through it.
class TableMiningPanel {
public:
    virtual ~TableMiningPanel() = default;
    // Sends every case to its place and the case of pcid into the mining state on the desk.
    virtual void InitializeMining(int pcid) = 0;
    virtual void StartMining() = 0;
};

// The main menu's component; it has no fields.
class MainMenuController : public engine::Behaviour {};

class MainController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Scene Controller";
    static constexpr int kBuildIndex = 1;
    // The main-menu entry that OpenOrdersPanelOnStart() opens (registered by the orders).
    static constexpr const char* kOrdersEntry = "OrdersButton";
    static constexpr const char* kWheelOpenedKey = "WheelOpened[45]";
    static constexpr const char* kSantaOpenedKey = "SantaOpened[45]";
    static constexpr const char* kMonitorPanelOpenedKey = "MonitorPanelOpened[45]";
    static constexpr const char* kUpdateBonusKeyPrefix = "UpdateBonus_";
    static constexpr const char* kMonitorTag = "Monitor";
    static constexpr const char* kCaseTag = "PCCase";

    // ---- scene data ----
    std::vector<RoomEP> rooms;         // by the record's roomId
    std::vector<PCCaseEP> pcCases;     // by a case's prefabIndex
    std::vector<std::string> monitors; // desk monitor templates, by the monitor's prefabId
    engine::Ref<engine::Image> personImage;
    engine::Ref<engine::Image> AvatarImage;
    engine::Ref<engine::Text> UserName;
    // The main-menu buttons of the wheel and the Santa game, when their entries are registered.
    engine::Ref<engine::GameObject> WheelButton;
    engine::Ref<engine::GameObject> SantaButton;
    engine::Ref<engine::GameObject> MonitorTipBlinking;
    // The component that implements TableMiningPanel; found on "MiningInfoPanel" when unset.
    engine::Ref<engine::Behaviour> miningController;

    // ---- the run's (the session's), never saved ----
    // Index in the player's PCs of the PC on the desk; -1 when the desk is empty. An index at or
    // past the end of the list counts as -1 everywhere (read it through ActivePCIndex()).
    static int& activePCIndex();
    static engine::Ref<engine::GameObject>& roomObject();
    static bool& OpenOrdersPanelOnStart();

    void Start() override;

    // ---- room ----
    void GenerateRoom();
    void GenerateUI();
    void GenerateSceneFromSave();
    // Developer aid (DebugSettings only): the last PC replaced by a random one; the rest of the run
    // is not saved (DeveloperAids).
    void GeneratePC();
    // Developer aid (DebugSettings only): a random PC added after the last, never saved, by this or
    // any later save (DeveloperAids). The room's debug button calls it, since GeneratePC never adds
    // to the count.
    void AddRandomPC();

    // ---- main menu ----
    // What a tap on the entry's button does (its action or its scene, then its opened key); other
    // screens open a panel of the main menu this way (the orders toast, the shop's prize items).
    // Logged when no such entry is registered.
    void OpenMainMenuEntry(const std::string& name);
    void OpenInDevelopmentPanel();

    // ---- PC actions, on the PC at activePCIndex(); each does nothing when it names no PC ----
    // What a tap on the entry's button does: its action with activePCIndex().
    void OpenPCMenuEntry(const std::string& name);
    void DisassembleActivePC();
    // Leaves the PC view: no PC on the desk, every case back to its place.
    void ResetAllTableStates();

    // The start-up dialogs, one second after the room start.
    engine::Routine privacyPolicyChecker();

    // ---- look-ups ----
    static MainController* Find();
    // activePCIndex() when it names one of the player's PCs, else -1.
    static int ActivePCIndex();
    // The player's PC on the desk (for immediate use only); null when none.
    static PC* ActivePC();
    // The player's PCs; null without a record.
    static std::vector<PC>* PlayerPCs();
    // The preset indexes the room uses for a record's values: out-of-range values fall back to a
    // valid preset (logged); the record is left as it is.
    int RoomPresetIndex(int roomId) const;
    int CasePresetIndex(int prefabIndex) const;
    int MonitorIndex(int prefabId) const;
    // The place of PC i in a room preset; PCs beyond the preset's places fill the room's grid of
    // places (kGridColumns across from the first place, rows toward the camera), clear of the desk;
    // past them, columns to the right in the rows in front of the desk.
    static PCWaypoint WaypointFor(const RoomEP& room, int i);
    static constexpr int kGridColumns = 4;
    static constexpr int kGridRows = 3; // rows from the first place's (all in view), then columns
    static constexpr engine::Vector3 kGridStep{0.95f, 0, 1.6f}; // the front row keeps clear of the rack
    // The game never brings more PCs than places into the room; a record that holds more (an older
    // or edited one) shows that many beyond the places, so they can be sold or taken apart.
    static constexpr std::size_t kMaxPCsInRow = 8;
    // How many of the player's PCs get a case: the first ones, one per place and the extra ones; the room
    // builds nothing for the rest (a record of thousands must not build thousands).
    static std::size_t ShownPCCount(const RoomEP& room, std::size_t pcs);
    // "UpdateBonus_" and the application version.
    static std::string UpdateBonusKey();

private:
    void InstantiatePCs();
    void PlayHints();
    void OpenUpdateBonus();
    TableMiningPanel* MiningPanel();
    void SetMonitorTip(bool on);
};

} // namespace pcw
