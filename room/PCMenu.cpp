/*
 * Fills the PC menu for one PC, fades its lines in and swaps it with the main menu. EnterPCView
 * moves the camera, fills the menu from the active PC and then shows it; LeavePCView undoes the
 * view and switches "Info" off. The main menu's active flag is the only record of which menu
 * shows, so repeated show or hide calls have no effect. RemovePCCase drops a case from the shared
 * list, clears the active index and has the room built again.
 */
#include "room/PCMenu.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "room/MainCameraController.h"
#include "room/MainController.h"
#include "room/TableController.h"
#include "shell/SimpleAnimations.h"

namespace pcw {
namespace {

// Null without a current engine, which lets the Find functions and LeavePCView be called then and
// simply do nothing to the canvas.
engine::GameObject* CanvasObject() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find("Canvas") : nullptr;
}

// Running animations are stopped first, as one still going could raise the alpha again. A missing
// CanvasGroup is added, so FadeIn later has something to set.
void FadeTo0(engine::GameObject* o) {
    if (!o) return;
    if (auto* anim = o->GetComponent<SimpleAnimations>()) anim->StopAllAnimations();
    auto* group = o->GetComponent<engine::CanvasGroup>();
    if (!group) group = o->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
}

// An object without SimpleAnimations appears at once instead of fading; otherwise it would stay at
// the zero alpha that FadeTo0 gave it.
void FadeIn(engine::GameObject* o) {
    if (!o) return;
    if (auto* anim = o->GetComponent<SimpleAnimations>())
        anim->StartAnimation(0);
    else if (auto* group = o->GetComponent<engine::CanvasGroup>())
        group->alpha = 1;
}

// The line template of the menu for a part of kind T (the case has no line).
template <class T> const std::string& LineTemplate(const PCContextMenuController& menu) {
    // The result refers to the menu's own string, so its address can be kept while the list is
    // filled. A part kind not named in this chain gets the cooler's template.
    if constexpr (std::is_same_v<T, MotherBoard>)
        return menu.MBLinePrefab;
    else if constexpr (std::is_same_v<T, CPU>)
        return menu.CPULinePrefab;
    else if constexpr (std::is_same_v<T, RAM>)
        return menu.RAMLinePrefab;
    else if constexpr (std::is_same_v<T, VideoCard>)
        return menu.GPULinePrefab;
    else if constexpr (std::is_same_v<T, HDD> || std::is_same_v<T, SSD>)
        return menu.DiskLinePrefab;
    else if constexpr (std::is_same_v<T, PowerSupply>)
        return menu.PSLinePrefab;
    else
        return menu.CoolerLinePrefab;
}

} // namespace

// A rating of 3.5 on five stars gives 1, 1, 1, 0.5, 0, and 7 gives five full stars. Zero,
// negative, NaN and infinite ratings leave all stars empty, and a negative count gives an empty
// list.
std::vector<float> PCContextMenuController::StarFills(float rating, int starCount) {
    std::vector<float> fills(static_cast<size_t>(std::max(starCount, 0)), 0.f);
    if (!std::isfinite(rating) || rating <= 0) return fills;
    const float whole = std::floor(rating);
    // Compared as floats before the cast, because casting a rating beyond the int range would be
    // undefined.
    const int n = whole >= static_cast<float>(starCount) ? starCount : static_cast<int>(whole);
    for (int i = 0; i < n; ++i)
        fills[static_cast<size_t>(i)] = 1.f;
    // Skipped when all stars are full, since index n would then lie past the end.
    if (n < starCount) fills[static_cast<size_t>(n)] = rating - whole;
    return fills;
}

// An empty template name or a missing list gives null, and the callers then leave that line out. A
// null text keeps what the template itself shows.
engine::GameObject* PCContextMenuController::AddLine(const std::string& templateName,
                                                     const std::string* text) {
    engine::GameObject* list = HWList.get();
    if (!list || templateName.empty()) return nullptr;
    engine::GameObject* line = engine::Engine::Current().templates().Instantiate(templateName, list);
    if (!line) return nullptr;
    if (text)
        if (engine::GameObject* label = line->Find("Text"))
            if (auto* t = label->GetComponent<engine::Text>()) t->text = *text;
    return line;
}

void PCContextMenuController::GenerateNewHWList() {
    const PC* pc = MainController::ActivePC();
    if (!pc) {
        // Nothing lies on the desk (or the index names no PC any more): show nothing of the old one.
        if (engine::GameObject* list = HWList.get())
            for (const auto& child : list->children())
                engine::Destroy(child.get());
        if (engine::GameObject* info = gameObject()->Find(kInfoName)) info->SetActive(false);
        return;
    }
    GenerateNewHWList(*pc);
}

// Replaces the old lines, then adds parts, the "other" line, the space and the system panel in
// that order, which is also the order they fade in.
void PCContextMenuController::GenerateNewHWList(const PC& pc) {
    engine::GameObject* list = HWList.get();
    if (list)
        for (const auto& child : list->children())
            engine::Destroy(child.get());
    if (engine::ScrollRect* scroll = HWScroll.get())
        if (engine::RectTransform* content = scroll->content.get()) content->anchoredPosition = {0, 0};

    struct Part {
        const std::string* tmpl;
        std::string name;
    };
    // The parts are collected before any line is made, because their number decides whether the
    // "other" line is needed.
    std::vector<Part> parts;
    // One line per part but the case, memory before cards.
    ForEachPart(pc, PartOrder::MemoryFirst, [&](const auto& part) {
        using T = std::remove_cvref_t<decltype(part)>;
        if constexpr (!std::is_same_v<T, PCCase>)
            parts.push_back({&LineTemplate<T>(*this), part.shortName()});
    });

    std::vector<engine::Ref<engine::GameObject>> lines;
    // With 13 parts all 13 get a line and there is no "other" line; with 15 the first 13 are shown
    // and one "other" line stands for the last two.
    const size_t shown = std::min(parts.size(), static_cast<size_t>(kMaxPartLines));
    for (size_t i = 0; i < shown; ++i)
        if (engine::GameObject* line = AddLine(*parts[i].tmpl, &parts[i].name)) lines.emplace_back(line);
    // The lines past the limit are never made, which is the same as making and dropping them.
    if (parts.size() > static_cast<size_t>(kMaxPartLines))
        if (engine::GameObject* other = AddLine(OtherPrefab, nullptr)) lines.emplace_back(other);
    if (engine::GameObject* space = AddLine(SpacePrefab, nullptr)) lines.emplace_back(space);

    // A PC without a system gets OSPanel; a system with a name other than these two gets no panel.
    const std::string* osPanel = nullptr;
    if (pc.softWare.os.IsNull())
        osPanel = &OSPanel;
    else if (pc.softWare.os.osName == "WINDOWS")
        osPanel = &WindowsOSPanel;
    else if (pc.softWare.os.osName == "LINUX")
        osPanel = &LinuxOSPanel;
    if (osPanel)
        if (engine::GameObject* panel = AddLine(*osPanel, nullptr)) lines.emplace_back(panel);

    // The count comes from Stars itself, so every star has a matching entry in fills.
    const std::vector<float> fills = StarFills(pc.GetRating(), static_cast<int>(Stars.size()));
    for (size_t i = 0; i < Stars.size(); ++i)
        if (engine::Image* star = Stars[i].get()) star->SetFillAmount(fills[i]);

    // Wear is turned from a percentage into a fill: 25 becomes 0.25.
    if (engine::GameObject* wear = WearIndicator.get())
        if (engine::GameObject* value = wear->Find("WearIndicatorValue"))
            if (auto* image = value->GetComponent<engine::Image>())
                image->SetFillAmount(pc.GetWear() / 100.f);

    if (engine::GameObject* info = gameObject()->Find(kInfoName)) info->SetActive(true);

    // An earlier fade must end first: both would drive the same Rating and WearIndicator, and the
    // old one could show them while the new one wants them hidden.
    if (animation_) StopRoutine(animation_);
    animation_ = StartRoutine(ListAnimation(std::move(lines)));
}

// The list is taken by value because the routine outlives the call that starts it; a reference
// would dangle after the first wait. With ten lines the last starts at about 0.65 seconds, the
// rating at 0.9 and the wear at 1.1.
engine::Routine PCContextMenuController::ListAnimation(std::vector<engine::Ref<engine::GameObject>> lines) {
    for (auto& line : lines)
        FadeTo0(line.get());
    FadeTo0(Rating.get());
    FadeTo0(WearIndicator.get());
    co_await engine::WaitSeconds(0.2);
    for (auto& line : lines) {
        FadeIn(line.get());
        co_await engine::WaitSeconds(0.05);
    }
    co_await engine::WaitSeconds(0.2);
    FadeIn(Rating.get());
    co_await engine::WaitSeconds(0.2);
    FadeIn(WearIndicator.get());
}

PCContextMenuController* PCContextMenuController::Find() {
    engine::GameObject* canvas = CanvasObject();
    engine::GameObject* menu = canvas ? canvas->Find(kObjectName) : nullptr;
    return menu ? menu->GetComponent<PCContextMenuController>() : nullptr;
}

// Measured every frame, so the window follows lines being added or removed: with a limit of 400,
// content of 250 gives 250 and content of 600 gives 400.
void FitScrollHeight::Update() {
    engine::RectTransform* rt = content.get();
    if (!rt) return;
    auto* element = GetComponent<engine::LayoutElement>();
    if (!element) element = gameObject()->AddComponent<engine::LayoutElement>();
    const float wanted = engine::PreferredSizeOf(rt->gameObject(), rt->sizeDelta).y;
    element->preferredHeight = std::min(wanted, maxHeight);
}

// HidePCContextMenu depends on this lookup also finding the menu while it is switched off.
engine::GameObject* MainCanvasController::MainMenu() const {
    return gameObject()->Find(kMainMenuName);
}

void MainCanvasController::ShowPCContextMenu() {
    engine::GameObject* menu = MainMenu();
    if (!menu || !menu->activeSelf()) return;
    // The main menu goes at once, so a hide asked later in the same frame sees the menu as shown.
    menu->SetActive(false);
    if (auto* anim = GetComponent<engine::Animation>()) anim->Play(kShowClip);
}

void MainCanvasController::HidePCContextMenu() {
    engine::GameObject* menu = MainMenu();
    // An active main menu means the PC menu is already hidden. This keeps the clip from restarting
    // when a mining case calls LeavePCView every frame.
    if (!menu || menu->activeSelf()) return;
    menu->SetActive(true);
    if (auto* anim = GetComponent<engine::Animation>()) anim->Play(kHideClip);
}

MainCanvasController* MainCanvasController::Find() {
    engine::GameObject* canvas = CanvasObject();
    return canvas ? canvas->GetComponent<MainCanvasController>() : nullptr;
}

// Each step checks its own object, so a scene lacking the camera or the canvas still gets the
// remaining steps.
void LeavePCView() {
    if (auto* camera = MainCameraController::Find()) camera->SetMainState();
    if (engine::GameObject* canvas = CanvasObject())
        if (engine::GameObject* info = canvas->Find(std::string(PCContextMenuController::kObjectName) + "/" +
                                                    PCContextMenuController::kInfoName))
            info->SetActive(false);
    if (auto* c = MainCanvasController::Find()) c->HidePCContextMenu();
}

// The menu is filled before it is shown. When it already shows, the content is renewed and the
// show clip does not play again.
void EnterPCView() {
    if (auto* camera = MainCameraController::Find()) camera->SetPCContextState();
    if (auto* menu = PCContextMenuController::Find()) menu->GenerateNewHWList();
    if (auto* c = MainCanvasController::Find()) c->ShowPCContextMenu();
}

void RemovePCCase(int index) {
    auto& cases = TableController::pcCases();
    if (index >= 0 && index < static_cast<int>(cases.size())) {
        if (engine::GameObject* pcCase = cases[static_cast<size_t>(index)].get()) engine::Destroy(pcCase);
        // Later entries move down: removing 1 of three cases puts the entry from slot 2 into slot
        // 1, though that object's name is not changed here.
        cases.erase(cases.begin() + index);
    }
    // Cleared even when the index is out of range, and before the room is rebuilt, so no old index
    // can point at an entry that has moved.
    MainController::activePCIndex() = -1;
    LeavePCView();
    if (MainController* room = MainController::Find()) room->GenerateRoom();
}

} // namespace pcw
