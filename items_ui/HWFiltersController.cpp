/*
 * Builds the filters panel and its rows as templates and turns dropdown picks into an HWFilter.
 * Open checks that the category has filters, puts up the panel and calls Initialize, which copies
 * the keys and makes a row for each. A dropdown's change reaches SelectOption with the row's key
 * and is written into activeFilters. Apply passes that filter to the callback and then closes;
 * closing_ blocks further taps while the panel hides. RegisterTemplates has to run before Open,
 * since panel and rows are made from registered templates.
 */
#include "items_ui/HWFiltersController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[FILTERS] " + line);
}

// Serves as both the rect height and the layout's preferred height, so the two agree.
constexpr float kRowHeight = 96;

// Initialize finds the label and the dropdown by child position, so the label has to be created
// first.
GameObject* BuildRow(GameObject* parent) {
    GameObject* row = CreateUIObject("HWFilterRow", parent);
    RectTransform::Of(row)->sizeDelta = {880, kRowHeight};
    row->AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
    Text* label = CreateText(row, "Label", "", 30, TextAnchor::MiddleLeft);
    label->bold = true;
    RectTransform::Of(label->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {360, 80});
    Dropdown* dropdown = CreateDropdown(row, "Dropdown", {HWFiltersController::kAllOption});
    RectTransform::Of(dropdown->gameObject())->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {500, 76});
    if (auto* image = dropdown->GetComponent<Image>()) image->cornerRadius = 14;
    return row;
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, HWFiltersController::kTemplate, {1000, 740}, "Filters",
                                   LanguageKey("filtersTitle"));
    if (auto* anim = p.root->GetComponent<engine::Animation>()) anim->clip = "FiltersShow";
    auto* c = p.root->AddComponent<HWFiltersController>();

    GameObject* rows = CreateUIObject("FilterPanel", p.window);
    RectTransform::Of(rows)->Stretch(60, 150, 60, 120);
    auto* layout = rows->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 18;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    // Initialize puts its rows under this object and stops early if it is not set.
    c->FilterPanel = rows;

    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-170, 40}, {300, 88});
    OnTap(close, c, [](HWFiltersController& self) { self.Close(); });
    c->CloseButton = close;
    // The buttons sit at x -170 and 170, so their centres are 340 apart; at a width of 300 that
    // leaves a gap of 40.
    Button* apply = BuildPanelButton(p.window, "ApplyButton", "Apply", LanguageKey("filtersApply"),
                                     ui_style::kAccent, {0.5f, 0}, {170, 40}, {300, 88});
    OnTap(apply, c, [](HWFiltersController& self) { self.Apply(); });
    c->ApplyButton = apply;
    return p.root;
}

} // namespace

void HWFiltersController::Initialize(const HWCategory& hwCategory, SubmitAction onSubmit) {
    const HWFilterKeyTable* keys = HWFilterValues::KeysOf(hwCategory);
    // A copy, so a rebuild of the session's table while the panel is open can't change the values
    // the dropdown options were numbered by.
    keys_ = keys ? *keys : HWFilterKeyTable{};
    onSubmit_ = std::move(onSubmit);
    GameObject* panel = FilterPanel.get();
    if (!panel) return;
    // Removes rows of an earlier call. The loop ends only because DestroyImmediate lowers the
    // child count at once; a delayed destroy would keep it running forever.
    while (panel->childCount() > 0)
        engine::DestroyImmediate(panel->Child(panel->childCount() - 1));
    activeFilters = HWFilterValues::NewFilter(hwCategory);
    for (const auto& [key, values] : keys_) {
        GameObject* row =
            PrefabsController::InstantiatePrefab(PrefabsController::Get(rowTemplate), panel, false);
        // A key whose row can't be set up is passed over; its element in activeFilters keeps the
        // starting value.
        if (!row || row->childCount() < 2) continue;
        row->name = key; // the row by its key, for scripts
        if (auto* label = row->Child(0)->GetComponent<Text>())
            label->text = LanguageTranslator::TranslateByKey(key);
        auto* dropdown = row->Child(1)->GetComponent<Dropdown>();
        if (!dropdown) continue;
        dropdown->ClearOptions();
        // ALL takes position 0, so the options run one ahead of the values.
        std::vector<std::string> options{kAllOption};
        options.insert(options.end(), values.begin(), values.end());
        dropdown->AddOptions(options);
        // The listener outlives this loop, so it holds its own copy of the key, and a Ref through
        // which it can tell that the controller is gone.
        dropdown->onValueChanged.AddListener(this,
                                             [ref = Ref<HWFiltersController>(this), key = key](int option) {
                                                 if (HWFiltersController* self = ref.get())
                                                     self->SelectOption(key, option);
                                             });
        // Shows ALL without calling the listener; activeFilters already starts that way.
        dropdown->SetValueWithoutNotify(0);
    }
}

// With the values A and B, option 2 picks values[1], which is B. Option 3 is past the end and is
// treated like option 0, as is a negative one. An unknown key changes nothing.
void HWFiltersController::SelectOption(const std::string& key, int option) {
    for (const auto& [k, values] : keys_) {
        if (k != key) continue;
        if (option <= 0 || option > static_cast<int>(values.size()))
            activeFilters.SetFilterValue(key, "");
        else
            activeFilters.SetFilterValue(key, values[static_cast<std::size_t>(option - 1)]);
        return;
    }
}

// The closing_ check keeps a second tap from submitting twice. The callback runs before the panel
// closes and gets a reference to the controller's own filter, so it must copy what it wants to
// keep.
void HWFiltersController::Apply() {
    if (closing_) return;
    if (onSubmit_) onSubmit_(activeFilters);
    Close();
}

void HWFiltersController::Close() {
    if (closing_) return;
    // Set before the hide starts, so taps on either button during it do nothing.
    closing_ = true;
    HidePanel(gameObject(), kHideClip);
}

// The category is checked before a panel is opened, so no empty one appears. onSubmit is dropped
// uncalled when null is returned.
HWFiltersController* HWFiltersController::Open(const HWCategory& hwCategory, SubmitAction onSubmit) {
    if (!HWFilterValues::HasFilters(hwCategory)) {
        Log("No filters for " + hwCategory.name);
        return nullptr;
    }
    GameObject* panel = OpenRoomPanel(kTemplate);
    auto* c = panel ? panel->GetComponent<HWFiltersController>() : nullptr;
    if (c) c->Initialize(hwCategory, std::move(onSubmit));
    return c;
}

void HWFiltersController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "Filters");
    PrefabsController::Register(e, kTemplate, BuildPanel);
    PrefabsController::Register(e, kRowTemplate, BuildRow);
}

} // namespace pcw
