/*
 * Holds a dropdown's options and chosen index, and builds its pop-up list on demand. SetValue,
 * SetValueWithoutNotify and SetOptions go through Set, which clamps the index, updates the caption
 * and notifies if asked. A click runs Show, which puts a blocker and a scrolling list under the
 * root canvas; tapping the blocker runs Hide, and tapping a row runs Hide and then SetValue. The
 * list reference doubles as the open state. Since the list hangs off the root and not the
 * dropdown, OnDisable and OnDestroy have to take it down through Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/UIBuilder.h"

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // The old index is clamped to the new list without notifying: index 4 with three new options
    // becomes 2.
    Set(value_, false);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options_.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // The index goes back to 0 without calling onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) {
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = value_ >= 0 && value_ < static_cast<int>(options_.size())
                      ? options_[static_cast<size_t>(value_)].text
                      : "";
}

GameObject* Dropdown::itemObject(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !gameObject()) return;
    auto* rt = GetComponent<RectTransform>();
    GameObject* root = gameObject()->root();
    if (!rt || !root->GetComponent<Canvas>()) return;
    CanvasRect at = rt->WorldRect();

    // Above everything: a clear blocker that closes the list, then the list.
    GameObject* blocker = CreateUIObject("Blocker", root);
    RectTransform::Of(blocker)->Stretch();
    AddImage(blocker, Color{0, 0, 0, 0});
    // The callbacks go through a reference they check, because the dropdown may be gone when one
    // runs.
    Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener(this, [self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_ = Ref<GameObject>(blocker);

    // An empty list still gets one row of height, and a maxVisibleItems below 1 counts as 1.
    int visible = std::clamp(static_cast<int>(options_.size()), 1, std::max(1, maxVisibleItems));
    ScrollRect* scroll = CreateScrollView(root, "Dropdown List");
    GameObject* list = scroll->gameObject();
    // Ten options with the default settings give 6 * 56 = 336, so a dropdown whose bottom edge is
    // at 300 opens upwards.
    float listH = itemHeight * static_cast<float>(visible);
    // Below the dropdown, or above it when the screen ends first.
    if (at.y - listH >= 0)
        RectTransform::Of(list)->Place({0, 0}, {0, 1}, {at.x, at.y}, {at.w, listH});
    else
        RectTransform::Of(list)->Place({0, 0}, {0, 0}, {at.x, at.y + at.h}, {at.w, listH});
    AddImage(list, ui_style::kPanel)->cornerRadius = 4;
    list_ = Ref<GameObject>(list);

    items_.clear();
    GameObject* content = scroll->content->gameObject();
    for (size_t i = 0; i < options_.size(); ++i) {
        Button* item = CreateButton(content, "Item " + std::to_string(i), options_[i].text,
                                    static_cast<int>(i) == value_ ? ui_style::kField : ui_style::kPanel,
                                    ui_style::kTextDark);
        item->gameObject()->AddComponent<LayoutElement>()->preferredHeight = itemHeight;
        if (auto* label = item->gameObject()->Find("Text")) {
            RectTransform::Of(label)->Stretch(16, 0, 16, 0);
            if (auto* t = label->GetComponent<Text>()) t->alignment = TextAnchor::MiddleLeft;
        }
        int index = static_cast<int>(i);
        item->onClick.AddListener(this, [self, index] {
            Dropdown* d = self.get();
            if (!d) return;
            // Closing first lets onValueChanged listeners find the dropdown already closed.
            d->Hide();
            d->SetValue(index);
        });
        items_.emplace_back(item->gameObject());
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(list));
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Destroy(l);
    if (GameObject* b = blocker_.get()) Destroy(b);
    // Dropping the references here makes IsExpanded false at once, so Show can build a new list.
    list_.reset();
    blocker_.reset();
    items_.clear();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

} // namespace engine
