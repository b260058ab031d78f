#pragma once
// The workshop (scene 4), on "Canvas": a new PC is built, or an owned one reworked, part by part in
// nine steps. The scene works on copies of the player's inventory and PC; only the construction at
// the end writes the visit back into the record (ConstructPCCommand), by hwHash on the live record.
//
// The step lists (the item rows of each step) read and change ActivePC and ActiveInventory through
// this controller: a row's tap opens the item card with the select or deselect action of its kind,
// a long press runs that action at once. Rows and actions keep the item's hwHash, never the item.
#include <functional>
#include <string>
#include <vector>

#include "core/HWCategory.h"
#include "core/PC.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "items_ui/HWContextMenu.h"
#include "player/Inventory.h"

namespace pcw {

enum class BuildingMode : int {
    Builder = 0, // a new PC
    Editor = 1,  // rework Inventory.pc[EditoringPCIndex]
};

// Snaps a scroll view to a fixed normalized position (the progress list to its top).
class ScrollViewMagnitude : public engine::Behaviour {
public:
    engine::Vec2 magnitudeDirection{0, 1};
    engine::Ref<engine::ScrollRect> scrollRect;

    void Start() override;
    void Magnetize();
};

class TGSpreadController;

class BuildingController : public engine::Behaviour {
public:
    static constexpr int kBuildIndex = 4;
    static constexpr int kMainRoomScene = 1;
    static constexpr const char* kObjectName = "Canvas";
    static constexpr const char* kFadeClip = "CanvasGroupAlpha130";
    static constexpr const char* kPCAnimationClip = "PCAnimation";
    static constexpr const char* kMonitorTag = "Monitor";
    static constexpr float kCaseScale = 0.25f;
    static constexpr float kCaseTurnSpeed = 35.0f;
    static constexpr const char* kMarkClip = "MarkHW";
    static constexpr const char* kUnMarkClip = "UnMarkHW";
    static constexpr const char* kRowTag = "HWItem";
    // Where a marked row's "HWButton" stands (at rest it is at 0, 0).
    static constexpr engine::Vec2 kMarkedOffset{8, 0};

    // The kinds of progress line, each with its own template.
    enum class LineKind { MotherBoard, CPU, RAM, VideoCard, Disk, PowerSupply, Cooler };

    // ---- set by the main room before it loads the workshop (the run's, never saved) ----
    static BuildingMode& buildingMode();
    static int& EditoringPCIndex();

    // ---- state of one visit ----
    PC ActivePC;
    PC StartPC;
    Inventory ActiveInventory;
    std::vector<const HWCategory*> HWOrder;
    const HWCategory* activeCategory = &HWCategory::PCCase;
    std::vector<std::string> HWStatuses;
    std::vector<std::string> NoItemHeader;
    std::vector<std::string> NoItemMain;
    PCCaseColor pcColor = PCCaseColor::Red;
    // The hwHash of the edited PC when the visit began (Editor).
    std::string editedPCHash;

    // ---- screen objects, set by the scene's builder ----
    engine::Ref<engine::GameObject> WorkshopTable;
    std::vector<std::string> Monitors;  // templates, by the bought monitor's prefabId
    std::vector<std::string> PCModels;  // case model templates, by a case's prefabIndex
    std::vector<int> PCModelColorSlots; // the material slot of each model that takes the colour
    engine::Ref<engine::GameObject> PCCaseMessagePanel;
    engine::Ref<engine::GameObject> BuildingProgressPanel;
    engine::Ref<engine::Text> StatusText;
    engine::Ref<engine::GameObject> NextButton;
    engine::Ref<engine::GameObject> PrevButton;
    engine::Ref<engine::GameObject> PCConstructingLoading;
    engine::Ref<engine::GameObject> BuildingColorPickerPanel;
    engine::Ref<engine::GameObject> FadePanel;
    engine::Ref<engine::GameObject> BuildingFinishPanel; // shown with the fade after an edit
    engine::Ref<engine::GameObject> HWScrollContent;
    engine::Ref<engine::GameObject> HWLoadingCircle;
    engine::Ref<engine::GameObject> NoItemPanel;
    engine::Ref<TGSpreadController> TGSpreadPanel;
    engine::Ref<engine::GameObject> ConfirmColorButton;
    engine::Ref<engine::GameObject> BuildingRewardPanel;
    engine::Ref<engine::GameObject> StepStrip; // one chip per step, the current one lit
    engine::Ref<engine::GameObject> BuildingProgressLinesContent;
    engine::Ref<ScrollViewMagnitude> BuildingProgressScrollViewMagnitude;
    std::vector<std::string> lineTemplates; // by LineKind
    engine::Color noneNameColor;
    engine::Color indicatorNone;

    // ---- the visit ----
    void Start() override;
    void StartBuilding();
    void StartEditing();
    void NextCategory();
    void PrevCategory();
    void ConstructPC();
    void Close();
    void UpdateInventory() { ShowItemList(); }

    // The index of the current step in HWOrder.
    int CurrentStep() const;
    void SetStep(int step);

    // ---- the step list ----
    void ShowItemList();
    void ClearHWList();
    void SetMarkItem(int index);
    void ResetMarkItem(int index);
    // Marks or unmarks a row or tile whose child "HWButton" moves away from rest when marked.
    static void PlayMark(engine::GameObject* row, bool on);
    // Adds the mark's check and the row's Animation (under the row's "HWButton").
    static void AddMarkParts(engine::GameObject* row);
    static bool IsMarked(const engine::GameObject* row);
    // Opens the item card for the item: BuildingDeselect with the kind's deselect action when the
    // item is installed, else BuildingSelect with the select action. T is one of the nine step kinds.
    template <class T> void OpenContextMenu(const T& item);
    // The kind's select and deselect actions, for the working inventory's item of that hash. A
    // select of an installed hash, a deselect of one not installed, or a hash that is gone do nothing.
    template <class T> void SelectHW(const std::string& hash);
    template <class T> void DeselectHW(const std::string& hash);
    // Whether the working PC holds an item of the hash in the kind's place.
    template <class T> bool IsInstalled(const std::string& hash) const;
    // What the last card opened with; the card's button runs the action (kept for tests to press
    // while the card is not on screen).
    HWContextMenuMode lastCardMode = HWContextMenuMode::Overview;
    std::function<void()> lastCardAction;

    // ---- the colour screen ----
    // Records the colour's index in pcColor and colours the case model (index 8: the gradient).
    void ChangePCColor(int index);
    // Stores pcColor in the built PC's case and saves; once per build.
    void ConfirmColor();

    // ---- the progress list, the built PC's tiles, the case model ----
    void GeneratePCHWList();
    void ClearPCHWList();
    void ShowPCHWList();
    void InstantiatePCPrefab(const PCCase& pcCase);
    void DestroyPCPrefab();
    // The case model on the table (its last child that is no monitor); null when none.
    engine::GameObject* CaseModel() const;

    // The scene's controller; null outside the workshop.
    static BuildingController* Find();

private:
    void ShowStatus();
    void PlaceMonitor();
    void ShowConstructing(bool on);
    template <class T> void AddLine(LineKind kind, const T* part, bool highlighted);
    // Whether the row is of an installed part.
    template <class T> bool AddRow(const T& item, int index);
    bool constructing_ = false;
    bool colorConfirmed_ = false;
    // The greases of the record when the visit began: construction carries their changes over.
    std::vector<ThermalGrease> startGrease_;
};

// The nine steps and their rules, as functions a test can call.
namespace building_steps {
constexpr int kCount = 9;
// The categories of the steps, in order.
const std::vector<const HWCategory*>& Order();
// "PC CASE", "MOTHERBOARD", "CPU", "RAM", "VIDEO CARD", "HDD", "SSD", "POWER SUPPLY", "COOLER".
const char* KindWord(int step);
// Whether Next may leave the step with the PC as it is.
bool NextAllowed(int step, const PC& pc);
// Takes the step's parts out of the PC, as Prev does (nothing on step 0, nor on step 1 of an edit).
void TakeOut(int step, BuildingMode mode, PC& pc);
// Every "{0}" of the text replaced by the value, as it is; nothing else of the text is read.
std::string ReplacePlaceholder(const std::string& text, const std::string& value);
} // namespace building_steps

} // namespace pcw
