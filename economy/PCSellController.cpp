/*
 * Runs the panel that offers a PC for sale or manages one already listed. Open only creates the
 * panel; the caller then picks the mode through one of the two Initialize overloads, which store
 * the PC and the callbacks and let Fill set up buttons, icon, parts and instant price. Typed text
 * passes through ParsePrice, both to colour the indicator and to get the price for Sell and Edit.
 * Sell, Edit and Stop each close the panel before running their callback, and the shared closing_
 * flag lets only the first of them act.
 */
#include "economy/PCSellController.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// Builds the widgets and stores them in the component's fields. The callbacks are still empty here
// and come with Initialize.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, PCSellController::kTemplate, {1100, 860}, "Sell PC",
                                   LanguageKey("pcSellTitle"));
    auto* c = p.root->AddComponent<PCSellController>();

    GameObject* icon = CreateUIObject("CaseIcon", p.window);
    RectTransform::Of(icon)->Place({0, 1}, {0.5f, 0.5f}, {190, -240}, {260, 260});
    c->CaseIcon = AddImage(icon, Color::RGBA8(255, 255, 255));

    // The left column's texts stand centred under the icon.
    auto centred = [](Text* t) {
        // With a centred pivot the given position is the label's middle: x 190 and width 280 span
        // 50 to 330, around the same axis as the icon, which spans 60 to 320.
        RectTransform::Of(t->gameObject())->pivot = {0.5f, 0.5f};
        return t;
    };
    centred(BuildLabel(p.window, "InstantlyLabel", "Instant price", LanguageKey("pcSellInstantPrice"), 24,
                       {0, 1}, {190, -400}, {280, 32}, TextAnchor::MiddleCenter, ui_style::kMuted));
    Text* instant =
        centred(BuildLabel(p.window, "InstantlyPrice", "$0.00", "", 34, {0, 1}, {190, -440}, {280, 44}));
    instant->bold = true;
    c->InstantlyPrice = instant;

    GameObject* list = CreateUIObject("HWListPanel", p.window);
    RectTransform* lrt = RectTransform::Of(list);
    // Anchored to both sides of the window, so sizeDelta.x is a difference from its width: 1100 -
    // 400 gives 700, running from 360 to 1060 and leaving 40 free on the right.
    lrt->anchorMin = {0, 1};
    lrt->anchorMax = {1, 1};
    lrt->pivot = {0, 1};
    lrt->anchoredPosition = {360, -110};
    lrt->sizeDelta = {-400, 560};
    auto* lines = list->AddComponent<VerticalLayoutGroup>();
    lines->spacing = 4;
    // Keeps a short list from being stretched over the full height of 560.
    lines->childForceExpandHeight = false;
    c->HWListPanel = list;

    centred(BuildLabel(p.window, "PriceLabel", "Your price", LanguageKey("pcSellYourPrice"), 24, {0, 0},
                       {190, 290}, {280, 32}, TextAnchor::MiddleCenter, ui_style::kMuted));
    InputField* field =
        CreateInputField(p.window, "PriceInputField", "0.00", InputField::ContentType::DecimalNumber);
    RectTransform::Of(field->gameObject())->Place({0, 0}, {0.5f, 0.5f}, {190, 235}, {260, 70});
    field->characterLimit = 12;
    // The listener holds a Ref and resolves it on each change, so it does nothing once the
    // component is gone.
    Ref<PCSellController> ref(c);
    field->onValueChanged.AddListener(c, [ref](const std::string&) {
        if (PCSellController* self = ref.get()) self->OnPriceChange();
    });
    c->PriceInputField = field;
    GameObject* indicator = CreateUIObject("AffordabilityIndicator", p.window);
    RectTransform::Of(indicator)->Place({0, 0}, {0.5f, 0.5f}, {190, 186}, {260, 12});
    Image* bar = AddImage(indicator, Color::RGBA8(200, 204, 210));
    bar->cornerRadius = 6;
    c->AffordabilityIndicator = bar;

    // The action buttons start hidden and Fill shows those of the mode. All are 260 wide with
    // centres 280 apart, which leaves gaps of 20: Close and Sell at -140 and 140, or Close, Edit
    // and Stop at -280, 0 and 280.
    auto button = [&](const char* name, const char* label, const char* key, Color color, float x) {
        Button* b = BuildPanelButton(p.window, name, label, key, color, {0.5f, 0}, {x, 34}, {260, 88});
        b->gameObject()->SetActive(false);
        return b;
    };
    Button* sell = button("SellButton", "Sell", LanguageKey("pcMenuSell"), Color::RGBA8(67, 160, 71), 140);
    OnTap(sell, c, [](PCSellController& self) { self.Sell(); });
    c->SellButton = sell->gameObject();
    Button* edit =
        button("EditButton", "Change price", LanguageKey("pcSellEdit"), Color::RGBA8(58, 123, 213), 0);
    OnTap(edit, c, [](PCSellController& self) { self.Edit(); });
    c->EditButton = edit->gameObject();
    Button* stop =
        button("StopButton", "Take back", LanguageKey("pcSellStop"), Color::RGBA8(229, 57, 53), 280);
    OnTap(stop, c, [](PCSellController& self) { self.Stop(); });
    c->StopButton = stop->gameObject();
    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-280, 34}, {260, 88});
    OnTap(close, c, [](PCSellController& self) { self.Close(); });
    return p.root;
}

} // namespace

// Accepts the text only if all of it is a plain, finite decimal number of zero or more. "12.50"
// gives 12.5; "12a" and "1e3" fail because parsing stops before the end, and "-1" fails the sign
// check. Zero is a valid price.
std::optional<float> PCSellController::ParsePrice(const std::string& text) {
    if (text.empty()) return std::nullopt;
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// Paired with the EnableRayCasts call in Close.
void PCSellController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

// Sale mode: only onSell is set, matching the single action button that Fill shows.
void PCSellController::Initialize(const PC& pc, std::function<void(float)> sell) {
    activePC = pc;
    onSell = std::move(sell);
    Fill(false);
}

void PCSellController::Initialize(const PCLot& lot, std::function<void(float)> edit,
                                  std::function<void()> stop) {
    activePC = lot.obj;
    onEdit = std::move(edit);
    onStop = std::move(stop);
    Fill(true);
    // Put in as real text, unlike the placeholder from Fill, so Edit has a price to read even if
    // the player types nothing.
    if (InputField* field = PriceInputField.get()) field->SetText(FixedText(lot.price, 2));
}

void PCSellController::Fill(bool listing) {
    // Hiding all three first means a repeated call in the other mode leaves no button of the old
    // one behind.
    for (auto* b : {SellButton.get(), EditButton.get(), StopButton.get()})
        if (b) b->SetActive(false);
    if (GameObject* b = (listing ? EditButton : SellButton).get()) b->SetActive(true);
    if (listing)
        if (GameObject* b = StopButton.get()) b->SetActive(true);
    // Two buttons side by side in sale mode, three in listing mode.
    if (GameObject* close = gameObject()->Find("Window/CloseButton"))
        RectTransform::Of(close)->anchoredPosition.x = listing ? -280.0f : -140.0f;
    if (Image* icon = CaseIcon.get())
        if (activePC.pcCase) icon->SetSprite(activePC.pcCase->iconSprite());
    GenerateHWList();
    const std::string instant = FixedText(activePC.GetInstantlyPrice(), 2);
    if (Text* t = InstantlyPrice.get()) t->text = "$" + instant;
    // The instant price is only a hint in the empty field. The field's text stays empty, so Sell
    // does nothing until a price is typed.
    if (InputField* field = PriceInputField.get())
        if (Graphic* placeholder = field->placeholder.get())
            if (auto* t = dynamic_cast<Text*>(placeholder)) t->text = instant;
}

// Works in two passes: it first collects a template and a name for each part, then creates the
// lines, because the total decides whether the closing OtherPrefab line is needed.
void PCSellController::GenerateHWList() {
    GameObject* list = HWListPanel.get();
    if (!list) return;
    for (const auto& child : list->children())
        engine::Destroy(child.get());
    // tmpl points at the component's own prefab name strings, which outlive this local list.
    struct Line {
        const std::string* tmpl;
        std::string name;
    };
    std::vector<Line> parts;
    // Every part but the case; all hard disks before all SSDs.
    ForEachPart(activePC, PartOrder::MemoryFirst, [&](const auto& part) {
        using T = std::remove_cvref_t<decltype(part)>;
        // Stays null for a part type without a branch below, and such a part is left out. A new
        // part type needs its own branch to appear in the list.
        const std::string* tmpl = nullptr;
        if constexpr (std::is_same_v<T, MotherBoard>) tmpl = &MBLinePrefab;
        if constexpr (std::is_same_v<T, CPU>) tmpl = &CPULinePrefab;
        if constexpr (std::is_same_v<T, RAM>) tmpl = &RAMLinePrefab;
        if constexpr (std::is_same_v<T, VideoCard>) tmpl = &GPULinePrefab;
        if constexpr (std::is_same_v<T, HDD> || std::is_same_v<T, SSD>) tmpl = &DiskLinePrefab;
        if constexpr (std::is_same_v<T, PowerSupply>) tmpl = &PSLinePrefab;
        if constexpr (std::is_same_v<T, Cooler>) tmpl = &CoolerLinePrefab;
        if (tmpl) parts.push_back({tmpl, part.shortName()});
    });
    Templates& templates = Engine::Current().templates();
    // Were kMaxPartLines 8, ten parts would give eight lines and the OtherPrefab line, while
    // exactly eight parts would give no extra line.
    const size_t shown = std::min(parts.size(), static_cast<size_t>(kMaxPartLines));
    for (size_t i = 0; i < shown; ++i)
        if (GameObject* line = templates.Instantiate(*parts[i].tmpl, list))
            if (GameObject* label = line->Find("Text"))
                if (auto* t = label->GetComponent<Text>()) t->text = parts[i].name;
    if (parts.size() > static_cast<size_t>(kMaxPartLines)) templates.Instantiate(OtherPrefab, list);
}

// Runs on each edit, so text that is not a valid price yet just keeps the last colour; the error
// popup is left to ReadPrice.
void PCSellController::OnPriceChange() {
    InputField* field = PriceInputField.get();
    Image* indicator = AffordabilityIndicator.get();
    if (!field || !indicator) return;
    const std::optional<float> price = ParsePrice(field->text());
    if (!price) return;
    // The grade serves as an index into the colour table, so the order of the colours has to
    // follow the values GetAffordabilityByPrice returns.
    const auto grade = static_cast<size_t>(activePC.GetAffordabilityByPrice(*price));
    if (grade < EstimatedAffordabilityColors.size()) indicator->color = EstimatedAffordabilityColors[grade];
}

// Empty text gives no price silently, while wrong text also shows a popup. In both cases the
// caller returns early and the panel stays open.
std::optional<float> PCSellController::ReadPrice() {
    InputField* field = PriceInputField.get();
    if (!field || field->text().empty()) return std::nullopt;
    std::optional<float> price = ParsePrice(field->text());
    if (!price)
        PopupDialog::Show(PopupType::Error,
                          LanguageTranslator::TranslateByKey(LanguageKey("popupErrorWrongPrice")));
    return price;
}

void PCSellController::Sell() {
    if (closing_) return;
    const std::optional<float> price = ReadPrice();
    if (!price) return;
    if (!onSell) {
        engine::Log::Write("[PC SELL] On Sell Action is NULL");
        return;
    }
    // The callback is copied and the panel closed before the call, so the action does not depend
    // on the component any more, and closing_ already blocks a second sale if the button is tapped
    // again.
    std::function<void(float)> action = onSell;
    Close();
    action(*price);
}

// Same order of steps as Sell. onEdit is set only by the listing overload of Initialize.
void PCSellController::Edit() {
    if (closing_) return;
    const std::optional<float> price = ReadPrice();
    if (!price) return;
    if (!onEdit) {
        engine::Log::Write("[PC SELL] On Edit Action is NULL");
        return;
    }
    std::function<void(float)> action = onEdit;
    Close();
    action(*price);
}

// Doesn't read the price field, so an empty or wrong price can't keep the player from taking the
// PC back.
void PCSellController::Stop() {
    if (closing_) return;
    if (!onStop) {
        engine::Log::Write("[PC SELL] On Stop Action is NULL");
        return;
    }
    std::function<void()> action = onStop;
    Close();
    action();
}

// Nothing here resets closing_, so a panel serves once and the next use needs a new one from Open.
void PCSellController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// Returns a panel without a PC and with its action buttons hidden; the caller has to call
// Initialize on it. Null if the copy could not be made or lacks the component.
PCSellController* PCSellController::Open() {
    GameObject* canvas = Engine::Current().Find("Canvas");
    GameObject* copy = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    return copy ? copy->GetComponent<PCSellController>() : nullptr;
}

// Has to run before Open, which fetches the panel under kTemplate.
void PCSellController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "PCSellPanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
