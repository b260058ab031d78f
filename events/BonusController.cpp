/*
 * Builds the bonus panel's template in code and carries one offer from display to pay-out. Create
 * copies the template, Generate fills its rows, and Get starts a pending payment before the ad,
 * whose result then finishes or cancels it. Two flags guard the flow: asked_ allows one started ad
 * per panel, and closing_ lets Close act once. Close cancels the payment, so a pay-out has to be
 * finished before the panel is closed.
 */
#include "events/BonusController.h"

#include <memory>
#include <string>

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "player/RewardCommand.h"
#include "shell/AdsController.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// Each panel pays under its own name: one offer, one pay-out.
struct BonusRun {
    // Kept in the session rather than in a panel, so the numbers run on: the first payment is
    // named "AdBonus1", the next "AdBonus2", even when they come from different panels.
    int panels = 0;
};

// Builds one reward line. ShowRow later finds the amount by the child name "Text", so that name
// must stay the same in both places.
GameObject* Row(GameObject* parent, const char* name, const char* label, const char* key, Color color) {
    GameObject* row = CreateUIObject(name, parent);
    row->AddComponent<LayoutElement>()->preferredHeight = 76;
    AddImage(row, ui_style::kField)->cornerRadius = 18;
    GameObject* dot = CreateUIObject("Icon", row);
    RectTransform::Of(dot)->Place({0, 0.5f}, {0, 0.5f}, {18, 0}, {44, 44});
    AddImage(dot, color)->cornerRadius = 22;
    BuildLabel(row, "Label", label, key, 26, {0, 0.5f}, {80, 0}, {300, 60}, TextAnchor::MiddleLeft,
               ui_style::kMuted);
    GameObject* labelObject = row->Find("Label");
    // With the pivot on the left edge, x = 80 is where the caption begins, 18 past the icon, which
    // spans 18 to 62.
    RectTransform::Of(labelObject)->pivot = {0, 0.5f};
    Text* value =
        BuildLabel(row, "Text", "", "", 32, {1, 0.5f}, {-24, 0}, {260, 60}, TextAnchor::MiddleRight, color);
    value->bold = true;
    // The pivot on the right edge keeps the amount ending 24 short of the row's border, whatever
    // its length.
    RectTransform::Of(value->gameObject())->pivot = {1, 0.5f};
    return row;
}

// The controller is added before the rows and buttons because they are stored in its fields and
// the tap handlers are bound to it.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, BonusController::kTemplate, {900, 700}, "Double your reward",
                                   LanguageKey("bonusTitle"));
    auto* c = p.root->AddComponent<BonusController>();
    BuildLabel(p.window, "Description", "Watch a short video and get the same reward once more.",
               LanguageKey("bonusDescription"), 26, {0.5f, 1}, {0, -96}, {800, 44}, TextAnchor::MiddleCenter,
               ui_style::kMuted);
    GameObject* rows = CreateUIObject("Rows", p.window);
    // The height fits all four rows exactly: 4 * 76 plus three gaps of 12 is 340.
    RectTransform::Of(rows)->Place({0.5f, 1}, {0.5f, 1}, {0, -156}, {720, 340});
    auto* layout = rows->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 12;
    // Rows keep their own height when some are hidden, instead of stretching over the free space.
    layout->childForceExpandHeight = false;
    c->EXPComponent =
        Row(rows, "EXPComponent", "Experience", LanguageKey("ordersRewardEXP"), ui_style::kAccent);
    c->REPComponent =
        Row(rows, "REPComponent", "Reputation", LanguageKey("ordersRewardREP"), Color::RGBA8(245, 124, 0));
    c->USDComponent =
        Row(rows, "USDComponent", "Dollars", LanguageKey("ordersRewardUSD"), Color::RGBA8(67, 160, 71));
    c->BTCComponent =
        Row(rows, "BTCComponent", "Bitcoin", LanguageKey("bonusBitcoin"), Color::RGBA8(251, 140, 0));

    Button* get = BuildPanelButton(p.window, "GetButton", "Watch and get", LanguageKey("bonusGet"),
                                   Color::RGBA8(67, 160, 71), {0.5f, 0}, {150, 56}, {340, 96});
    GameObject* spinner = CreateUIObject("LoadingCircle", get->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 26;
    spinner->SetActive(false);
    get->gameObject()->AddComponent<ButtonLoading>();
    OnTap(get, c, [](BonusController& self) { self.Get(); });
    c->GetButton = get;
    Button* close = BuildPanelButton(p.window, "CloseButton", "No, thanks", LanguageKey("bonusClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-190, 56}, {300, 96});
    OnTap(close, c, [](BonusController& self) { self.Close(); });
    return p.root;
}

// The text is written even when the row is switched off; a row that no longer exists is skipped.
void ShowRow(const Ref<GameObject>& row, bool on, const std::string& text) {
    GameObject* o = row.get();
    if (!o) return;
    o->SetActive(on);
    if (GameObject* t = o->Find("Text"))
        if (auto* label = t->GetComponent<Text>()) label->text = text;
}

} // namespace

// Also null when the copy carries no controller, so callers test the result before Generate.
BonusController* BonusController::Create() {
    GameObject* panel = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate),
                                                             Engine::Current().Find("Canvas"), false);
    return panel ? panel->GetComponent<BonusController>() : nullptr;
}

// The hold on taps taken here is given back by Close for the same object.
void BonusController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

// Keeps the reward for Get and hides each row whose amount is not above zero. Bitcoin gets five
// decimals because a sum such as 0.00125 would read as zero with two.
void BonusController::Generate(const RewardStack& reward) {
    rewardStack = reward;
    ShowRow(EXPComponent, reward.EXP > 0, FixedText(reward.EXP, 0));
    ShowRow(REPComponent, reward.REP > 0, FixedText(reward.REP, 0));
    ShowRow(USDComponent, reward.USD > 0, FixedText(reward.USD, 2));
    ShowRow(BTCComponent, reward.BTC > 0, FixedText(reward.BTC, 5));
}

void BonusController::Get() {
    if (closing_ || asked_) return;
    // This return comes before asked_ is set, so the player can try again once the connection is
    // back.
    if (!GameController::InternetIsAvailable()) {
        PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey("noInternetError"));
        return;
    }
    Reward reward;
    reward.BTC = rewardStack.BTC;
    reward.USD = rewardStack.USD;
    reward.EXP = static_cast<float>(rewardStack.EXP);
    reward.REP = rewardStack.REP;
    // The counter goes up before the payment is started, so a start that fails still uses up its
    // number.
    const std::string source = "AdBonus" + std::to_string(++GameSession::Current().Part<BonusRun>().panels);
    payment_ = CommandRunner::Current().Start(std::make_unique<RewardCommand>(source, reward), this);
    // A payment that could not be started leaves asked_ false and shows no ad.
    if (!payment_) return;
    asked_ = true;
    // The loading look starts before the ad is requested, so the result handler that ends it
    // cannot run first.
    if (Button* b = GetButton.get())
        if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StartLoading();
    // The panel may be destroyed while the ad runs; the handler holds a Ref instead of a bare this
    // and finds out when the result arrives.
    Ref<BonusController> self(this);
    AdsController::Show(this, [self](AdsResultType result) {
        BonusController* c = self.get();
        // A result that comes after the panel is gone, or when no payment is pending any more, is
        // dropped.
        if (!c || !c->payment_) return;
        if (result != AdsResultType::Completed) {
            // The offer is spent: the button keeps its loading look and takes no more taps.
            c->payment_.Cancel();
            return;
        }
        // Must precede the Close below, which cancels the payment.
        c->payment_.Finish();
        if (Button* b = c->GetButton.get())
            if (auto* loading = b->GetComponent<ButtonLoading>()) {
                loading->StopLoading();
                // Ending the loading look must not make the button usable again while the panel
                // hides.
                b->interactable = false;
            }
        c->Close();
    });
}

void BonusController::Close() {
    if (closing_) return;
    closing_ = true;
    // Closing while the ad still runs gives up the pending pay-out, so a late result pays nothing.
    payment_.Cancel();
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// Has to run before the first Create, which looks the template up by its name.
void BonusController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
