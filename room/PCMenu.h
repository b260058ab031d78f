#pragma once
// The PC menu of the main room, on "Canvas/PCContextMenu": the parts of the PC on the desk by short
// name, its operating-system panel, its stars and its wear, faded in one after the other. The PC
// action buttons live in its child "Info" with the content, so nothing of a hidden menu takes taps.
// A long parts list scrolls in a window that ends above the action buttons.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace pcw {

struct PC;

class PCContextMenuController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "PCContextMenu";
    static constexpr const char* kInfoName = "Info";
    // Part lines beyond this many give way to one "other" line.
    static constexpr int kMaxPartLines = 13;

    // Line templates (engine template names); each has a child "Text".
    std::string MBLinePrefab, CPULinePrefab, RAMLinePrefab, GPULinePrefab, DiskLinePrefab, PSLinePrefab,
        CoolerLinePrefab;
    std::string SpacePrefab;
    std::string OtherPrefab;
    std::string WindowsOSPanel, LinuxOSPanel, OSPanel;
    engine::Ref<engine::GameObject> HWList;
    // The window the lines scroll in, when the menu has one; a new fill starts at the top.
    engine::Ref<engine::ScrollRect> HWScroll;
    engine::Ref<engine::GameObject> Rating;
    std::vector<engine::Ref<engine::Image>> Stars; // filled 0 to 1 each
    engine::Ref<engine::GameObject> WearIndicator; // its child "WearIndicatorValue" shows the wear

    // Fills the menu for the PC at MainController::activePCIndex() and fades it in. With no PC there
    // (an index past the end counts as none) the menu is emptied and "Info" stays off.
    void GenerateNewHWList();
    // Fills the menu for a PC of the caller's.
    void GenerateNewHWList(const PC& pc);
    engine::Routine ListAnimation(std::vector<engine::Ref<engine::GameObject>> lines);

    // The fill of each star for a rating: whole stars first, the remainder on the next one; a rating
    // above the number of stars fills them all.
    static std::vector<float> StarFills(float rating, int starCount);

    // The menu of the current scene; null when there is none.
    static PCContextMenuController* Find();

private:
    engine::GameObject* AddLine(const std::string& templateName, const std::string* text);
    engine::RoutineId animation_ = 0;
};

// Gives a scroll window the height of its content up to maxHeight (through its LayoutElement), so a
// short list takes no more room than it needs and a long one scrolls.
class FitScrollHeight : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> content;
    float maxHeight = 400;

    void Update() override;
};

// The canvas of the main room: swaps the main menu and the PC menu by its two clips.
class MainCanvasController : public engine::Behaviour {
public:
    static constexpr const char* kShowClip = "ShowPCContextMenu";
    static constexpr const char* kHideClip = "HidePCContextMenu";
    static constexpr const char* kMainMenuName = "MainMenu";

    // Only while the main menu shows.
    void ShowPCContextMenu();
    // Only while the main menu is hidden.
    void HidePCContextMenu();

    // The canvas controller of the current scene; null when there is none.
    static MainCanvasController* Find();

private:
    engine::GameObject* MainMenu() const;
};

// Main view for the camera, "Info" off, PC menu hidden: what every taker of a PC off the desk does.
void LeavePCView();
// PC-menu view for the camera, the menu filled for the active PC and shown.
void EnterPCView();
// The PC at this index has left the room (sold, taken apart): its case goes, nothing stays on the
// desk, the camera leaves the PC view and the room is built again.
void RemovePCCase(int index);

} // namespace pcw
