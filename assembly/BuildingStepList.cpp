// The step list: one row per working-inventory item of the current step's kind, and the select and
// deselect actions that put parts into the working PC and take them out again.
#include <type_traits>

#include "assembly/BuildingController.h"
#include "assembly/BuildingExceptionPanel.h"
#include "assembly/TGSpreadController.h"
#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/AdvancedButton.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// The kinds of the nine steps, in step order.
using StepKinds = KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler>;

template <class T>
constexpr bool kSingle =
    part_detail::IsOptional<std::remove_cvref_t<decltype(ItemKind<T>::SlotIn(std::declval<PC&>()))>>::value;

template <class T> bool Holds(const PC& pc, const std::string& hash) {
    bool found = false;
    ForEachPartOfKind<T>(pc, [&](const T& part) { found = found || part.hwHash == hash; });
    return found;
}

template <class T> std::string SlotHash(const PC& pc) {
    std::string hash;
    ForEachPartOfKind<T>(pc, [&](const T& part) { hash = part.hwHash; });
    return hash;
}

RectTransform* RowButton(GameObject* row) {
    GameObject* button = row ? row->Find("HWButton") : nullptr;
    return button ? RectTransform::Of(button) : nullptr;
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

} // namespace

template <class T> bool BuildingController::IsInstalled(const std::string& hash) const {
    return Holds<T>(ActivePC, hash);
}

void BuildingController::ClearHWList() {
    GameObject* content = HWScrollContent.get();
    if (!content) return;
    while (content->childCount() > 0)
        DestroyImmediate(content->Child(content->childCount() - 1));
}

template <class T> bool BuildingController::AddRow(const T& item, int index) {
    GameObject* content = HWScrollContent.get();
    // The row: the shared item button as its first child "HWButton", with the rarity mark added.
    GameObject* row =
        CreateUIObject(ItemKind<T>::category->name + " [" + std::to_string(index) + "]", content);
    RectTransform::Of(row)->sizeDelta = {220, 260};
    row->tag = kRowTag;
    GameObject* buttonObject =
        PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(item), row, false);
    if (!buttonObject) return false;
    buttonObject->name = "HWButton";
    GameObject* mark = CreateUIObject("Mark", buttonObject);
    RectTransform::Of(mark)->Place({1, 1}, {1, 1}, {-12, -12}, {28, 28});
    Image* markImage = AddImage(mark, item.rarityColor());
    markImage->cornerRadius = 14;
    markImage->raycastTarget = false;
    {
        Engine::BuildScope scope;
        // The part the edited PC had when the workshop opened (made only where it shows: a long
        // list stays light).
        if (buildingMode() == BuildingMode::Editor && Holds<T>(StartPC, item.hwHash)) {
            GameObject* ex = CreateUIObject("ExItemIcon", buttonObject);
            RectTransform::Of(ex)->Place({0, 1}, {0, 1}, {12, -12}, {64, 30});
            Image* exImage = AddImage(ex, Color::RGBA8(38, 50, 56));
            exImage->cornerRadius = 12;
            exImage->raycastTarget = false;
            Text* exText = CreateText(ex, "Text", "PC", 18, TextAnchor::MiddleCenter, ui_style::kTextLight);
            exText->bold = true;
            RectTransform::Of(exText->gameObject())->Stretch();
        }
        auto* button = buttonObject->AddComponent<AdvancedButton>();
        // Both decide when they happen whether the item is installed, and find it again by hash.
        Ref<BuildingController> self(this);
        button->OnClick([self, hash = item.hwHash] {
            BuildingController* c = self.get();
            if (!c) return;
            for (const T& entry : c->ActiveInventory.ListOf<T>())
                if (entry.hwHash == hash) return c->OpenContextMenu(entry);
        });
        button->OnLongClick([self, hash = item.hwHash] {
            BuildingController* c = self.get();
            if (!c) return;
            if (c->IsInstalled<T>(hash))
                c->DeselectHW<T>(hash);
            else
                c->SelectHW<T>(hash);
        });
    }
    return IsInstalled<T>(item.hwHash);
}

void BuildingController::ShowItemList() {
    ClearHWList();
    SetShown(HWScrollContent, true);
    SetShown(HWLoadingCircle, false);
    SetShown(NoItemPanel, false);
    const int step = CurrentStep();
    if (GameObject* strip = StepStrip.get())
        for (int i = 0; i < strip->childCount(); ++i) {
            GameObject* chip = strip->Child(i);
            const bool current = i == step;
            if (auto* image = chip->GetComponent<Image>())
                image->color = current    ? ui_style::kAccent
                               : i < step ? Color::RGBA8(200, 230, 201)
                                          : Color::RGBA8(255, 255, 255, 235);
            if (GameObject* t = chip->Find("Text"))
                if (auto* text = t->GetComponent<Text>())
                    text->color = current ? ui_style::kTextLight : ui_style::kTextDark;
        }
    GameObject* content = HWScrollContent.get();
    if (!content) return;
    // Built hidden: the tile template is looked up by name in the scene, and a hidden list is not
    // searched, so a long list does not make every look-up walk the rows before it.
    content->SetActive(false);
    std::vector<int> marked;
    int kindIndex = 0;
    ForEachKind<StepKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        if (kindIndex++ != step) return;
        const std::vector<T>& list = ActiveInventory.ListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (AddRow(list[i], static_cast<int>(i))) marked.push_back(static_cast<int>(i));
    });
    content->SetActive(true);
    for (int i : marked)
        SetMarkItem(i); // the clips play on shown rows only
    if (content->childCount() > 0) return;
    GameObject* panel = NoItemPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    auto setText = [&](const char* name, const std::vector<std::string>& texts) {
        GameObject* o = panel->Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (t && step < static_cast<int>(texts.size())) t->text = texts[static_cast<size_t>(step)];
    };
    setText("NoItemHeader", NoItemHeader);
    setText("NoItemMain", NoItemMain);
}

void BuildingController::AddMarkParts(GameObject* row) {
    GameObject* buttonObject = row ? row->Find("HWButton") : nullptr;
    if (!buttonObject) return;
    // The installed mark: a green check at the foot of the tile.
    GameObject* check = CreateUIObject("Check", buttonObject);
    RectTransform::Of(check)->Place({0.5f, 0}, {0.5f, 0}, {0, 78}, {56, 56});
    Image* checkImage = AddImage(check, Color::RGBA8(67, 160, 71));
    checkImage->cornerRadius = 28;
    checkImage->raycastTarget = false;
    Text* tick = CreateText(check, "Text", "✓", 34, TextAnchor::MiddleCenter, ui_style::kTextLight);
    tick->bold = true;
    RectTransform::Of(tick->gameObject())->Stretch();
    check->SetActive(false);
    auto* animation = row->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
}

void BuildingController::PlayMark(GameObject* row, bool on) {
    if (!row) return;
    // The check and the clip player come with the first mark.
    if (on && !row->GetComponent<engine::Animation>()) AddMarkParts(row);
    // The clip holds the button where it puts it; set at once so the mark reads true this frame.
    if (RectTransform* rt = RowButton(row)) rt->anchoredPosition = on ? kMarkedOffset : Vec2{0, 0};
    if (GameObject* check = row->Find("HWButton/Check")) check->SetActive(on);
    if (auto* a = row->GetComponent<engine::Animation>()) a->Play(on ? kMarkClip : kUnMarkClip);
}

bool BuildingController::IsMarked(const GameObject* row) {
    GameObject* button = row ? const_cast<GameObject*>(row)->Find("HWButton") : nullptr;
    RectTransform* rt = button ? RectTransform::Of(button) : nullptr;
    return rt && rt->anchoredPosition.x != 0;
}

void BuildingController::SetMarkItem(int index) {
    GameObject* content = HWScrollContent.get();
    if (content && index >= 0 && index < content->childCount()) PlayMark(content->Child(index), true);
}

// Only a marked row plays its unmark clip.
void BuildingController::ResetMarkItem(int index) {
    GameObject* content = HWScrollContent.get();
    if (!content || index < 0 || index >= content->childCount()) return;
    if (IsMarked(content->Child(index))) PlayMark(content->Child(index), false);
}

template <class T> void BuildingController::OpenContextMenu(const T& item) {
    Ref<BuildingController> self(this);
    const std::string hash = item.hwHash;
    if (IsInstalled<T>(hash)) {
        lastCardMode = HWContextMenuMode::BuildingDeselect;
        lastCardAction = [self, hash] {
            if (BuildingController* c = self.get()) c->DeselectHW<T>(hash);
        };
    } else {
        lastCardMode = HWContextMenuMode::BuildingSelect;
        lastCardAction = [self, hash] {
            if (BuildingController* c = self.get()) c->SelectHW<T>(hash);
        };
    }
    HWContextMenu(item, lastCardMode, lastCardAction);
}

template <class T> void BuildingController::SelectHW(const std::string& hash) {
    // The card's button may run a select chosen before the part went in.
    if (constructing_ || IsInstalled<T>(hash)) return;
    const std::vector<T>& list = ActiveInventory.ListOf<T>();
    int row = -1;
    for (size_t j = 0; j < list.size() && row < 0; ++j)
        if (list[j].hwHash == hash) row = static_cast<int>(j);
    if (row < 0) return;
    const T item = list[static_cast<size_t>(row)];
    bool completed = false;
    // The check calls back before it returns: messages first, then at most one completion.
    ActivePC.AddHW(item, [&](const BuildingTask& task) {
        if (!task.isCompleted) {
            BuildingExceptionPanel{task};
            return;
        }
        PutPart(ActivePC, item);
        completed = true;
    });
    if constexpr (std::is_same_v<T, PCCase>) {
        if (!completed) return;
        SetMarkItem(row);
        InstantiatePCPrefab(item);
        NextCategory(); // the board's list replaces this one
        return;
    } else {
        if (completed) SetMarkItem(row);
        if constexpr (kSingle<T>) {
            const std::string installed = SlotHash<T>(ActivePC);
            if (!installed.empty())
                for (size_t j = 0; j < list.size(); ++j)
                    if (list[j].hwHash != installed) ResetMarkItem(static_cast<int>(j));
        }
        if constexpr (std::is_same_v<T, CPU>)
            if (completed)
                if (TGSpreadController* tg = TGSpreadPanel.get()) tg->gameObject()->SetActive(true);
        GeneratePCHWList();
    }
}

template <class T> void BuildingController::DeselectHW(const std::string& hash) {
    if (constructing_ || !IsInstalled<T>(hash)) return;
    auto& slot = ItemKind<T>::SlotIn(ActivePC);
    if constexpr (kSingle<T>)
        slot.reset();
    else
        slot.erase(
            std::find_if(slot.begin(), slot.end(), [&](const T& part) { return part.hwHash == hash; }));
    const std::vector<T>& list = ActiveInventory.ListOf<T>();
    for (size_t j = 0; j < list.size(); ++j)
        if (list[j].hwHash == hash) ResetMarkItem(static_cast<int>(j));
    if constexpr (std::is_same_v<T, PCCase>)
        DestroyPCPrefab(); // the progress list keeps the case until it is rebuilt
    else
        GeneratePCHWList();
}

#define PCW_STEP_KIND_(T)                                                                                    \
    template void BuildingController::OpenContextMenu<T>(const T&);                                          \
    template void BuildingController::SelectHW<T>(const std::string&);                                       \
    template void BuildingController::DeselectHW<T>(const std::string&);                                     \
    template bool BuildingController::IsInstalled<T>(const std::string&) const;
PCW_STEP_KIND_(PCCase)
PCW_STEP_KIND_(MotherBoard)
PCW_STEP_KIND_(CPU)
PCW_STEP_KIND_(RAM)
PCW_STEP_KIND_(VideoCard)
PCW_STEP_KIND_(HDD)
PCW_STEP_KIND_(SSD)
PCW_STEP_KIND_(PowerSupply)
PCW_STEP_KIND_(Cooler)
#undef PCW_STEP_KIND_

} // namespace pcw
