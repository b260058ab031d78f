/*
 * Shows one monitor preset at a time and lets the player buy it or take it for a watched ad.
 * activeMonitorIndex is the page shown; the arrows move it, and GenerateUI redraws the whole panel
 * from it and from the user record. Buy and Free both go through UpgradeMonitorCommand, which
 * checks the offer again, and on success rebuild the room, redraw and close. The order of the
 * presets is the order of quality, and an owned monitor's prefabId is compared directly with a
 * preset's index.
 */
#include "room/UpgradeMonitorController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/Statistics.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/MainRoomScene.h"
#include "room/UpgradeMonitorCommand.h"
#include "shell/AdsController.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/LayoutRebuild.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

// These helpers do nothing on an empty handle, so GenerateUI works on a panel that lacks some of
// its widgets.
void SetShown(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->gameObject()->SetActive(on);
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

constexpr Color kScreenColors[] = {
    Color::RGBA8(96, 125, 139), Color::RGBA8(79, 130, 190), Color::RGBA8(66, 150, 230),
    Color::RGBA8(38, 166, 154), Color::RGBA8(126, 87, 194), Color::RGBA8(236, 64, 122),
};

// Draws a monitor from plain rectangles, scaled by its diagonal. Each picture fills the whole
// parent and they lie on top of each other; GenerateUI leaves one active.
GameObject* Picture(GameObject* parent, int index, const Monitor& m) {
    GameObject* o = CreateUIObject("Monitor" + std::to_string(index), parent);
    RectTransform::Of(o)->Stretch();
    // Nine units are added per inch above 20, held between 300 and 480. A 27 inch monitor is 300 +
    // 63 = 363 wide; from 40 inches on the width stays at 480.
    const float width = std::clamp(300.f + 9.f * static_cast<float>(m.diagonal - 20), 300.f, 480.f);
    // From 34 inches a monitor is drawn in the flatter shape: 34 gives a width of 426 and a height
    // of about 179, while 27 gives 363 by about 211.
    const bool wide = m.diagonal >= 34;
    const float height = width * (wide ? 0.42f : 0.58f);
    GameObject* bezel = CreateUIObject("Bezel", o);
    RectTransform::Of(bezel)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {width, height});
    AddImage(bezel, Color::RGBA8(28, 30, 34))->cornerRadius = 10;
    GameObject* screen = CreateUIObject("Screen", bezel);
    RectTransform::Of(screen)->Stretch(10, 10, 10, 10);
    // The modulo repeats the six colours when there are more presets: index 6 gets the first one
    // again.
    AddImage(screen, kScreenColors[static_cast<size_t>(index) % std::size(kScreenColors)])->cornerRadius = 4;
    GameObject* neck = CreateUIObject("Neck", o);
    // The bezel is centred at 40, so 40 - height / 2 is its lower edge and the neck hangs from
    // there at any size. The base starts 66 below that edge, 4 less than the neck's length, so
    // that no gap shows.
    RectTransform::Of(neck)->Place({0.5f, 0.5f}, {0.5f, 1}, {0, 40 - height / 2}, {30, 70});
    AddImage(neck, Color::RGBA8(58, 62, 70))->cornerRadius = 0;
    GameObject* base = CreateUIObject("Base", o);
    RectTransform::Of(base)->Place({0.5f, 0.5f}, {0.5f, 1}, {0, 40 - height / 2 - 66}, {160, 16});
    AddImage(base, Color::RGBA8(58, 62, 70))->cornerRadius = 6;
    return o;
}

// Puts a muted label on the left and a bold value on the right of the same line. The value starts
// empty and is returned for GenerateUI to fill.
Text* SpecRow(GameObject* parent, const char* name, const std::string& label, const std::string& key,
              float y) {
    BuildLabel(parent, name + std::string("Label"), label, key, 24, {0, 1}, {20, y}, {240, 48},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* value = BuildLabel(parent, name, "", "", 28, {1, 1}, {-20, y}, {280, 48}, TextAnchor::MiddleRight);
    value->bold = true;
    return value;
}

// The height of 40 is that of the bezel's centre in Picture, which keeps the arrows level with the
// screen.
Button* ArrowButton(GameObject* parent, const char* name, const char* glyph, float x) {
    Button* b = CreateButton(parent, name, glyph, Color::RGBA8(38, 50, 56, 220));
    RectTransform::Of(b->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 40}, {72, 120});
    if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 16;
    return b;
}

// Builds the picture side and the details side and stores each widget GenerateUI needs in the
// controller. Only the close button is wired here; the arrows are wired in Start, and the buy and
// free buttons whenever an offer is available.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, UpgradeMonitorController::kTemplate, {1300, 780},
                                   "Upgrade monitor", LanguageKey("monitorUpgradeTitle"));
    auto* c = p.root->AddComponent<UpgradeMonitorController>();
    c->monitorPresets = DeskMonitorPresets();

    GameObject* left = CreateUIObject("Showcase", p.window);
    RectTransform::Of(left)->Place({0, 0.5f}, {0, 0.5f}, {40, -20}, {640, 600});
    AddImage(left, ui_style::kField)->cornerRadius = 20;
    GameObject* pictures = CreateUIObject("MonitorsPanel", left);
    RectTransform::Of(pictures)->Stretch(80, 0, 80, 0);
    // Pictures are added in preset order and nothing else goes under this parent, because
    // GenerateUI picks the visible one by child index.
    for (size_t i = 0; i < c->monitorPresets.size(); ++i)
        Picture(pictures, static_cast<int>(i), c->monitorPresets[i]);
    c->MonitorsPanel = pictures;
    c->LeftButton = ArrowButton(left, "LeftButton", "\xE2\x97\x80", -270);
    c->RightButton = ArrowButton(left, "RightButton", "\xE2\x96\xB6", 270);
    Text* model = BuildLabel(left, "MonitorModel", "", "", 34, {0.5f, 0}, {0, 40}, {560, 56});
    model->bold = true;
    c->MonitorModel = model;

    GameObject* right = CreateUIObject("Details", p.window);
    RectTransform::Of(right)->Place({1, 0.5f}, {1, 0.5f}, {-40, -20}, {540, 600});
    c->MonitorFrequency =
        SpecRow(right, "MonitorFrequency", "Refresh rate", LanguageKey("monitorFrequency"), -40);
    c->MonitorResolution =
        SpecRow(right, "MonitorResolution", "Resolution", LanguageKey("monitorResolution"), -100);
    c->MonitorSize = SpecRow(right, "MonitorSize", "Diagonal", LanguageKey("monitorDiagonal"), -160);
    c->MonitorMatrix = SpecRow(right, "MonitorMatrix", "Panel", LanguageKey("monitorMatrix"), -220);
    BuildLabel(right, "PriceLabel", "Price", LanguageKey("monitorPrice"), 24, {0, 1}, {20, -300}, {240, 48},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* price = BuildLabel(right, "BuyPrice", "", "", 34, {1, 1}, {-96, -300}, {220, 48},
                             TextAnchor::MiddleRight, Color::RGBA8(245, 124, 0));
    price->bold = true;
    c->BuyPrice = price;
    // The price is in bitcoin, and says so.
    Text* unit = BuildLabel(right, "BuyPriceUnit", "BTC", LanguageKey("bitcoinUnit"), 26, {1, 1}, {-20, -302},
                            {70, 48}, TextAnchor::MiddleLeft, Color::RGBA8(245, 124, 0));
    unit->bold = true;

    Button* buy = BuildPanelButton(right, "BuyButton", "Buy", LanguageKey("monitorUpgradeBuy"),
                                   Color::RGBA8(245, 124, 0), {0.5f, 0}, {-135, 60}, {250, 92});
    c->BuyButton = buy;
    Button* free =
        BuildPanelButton(right, "FreeButton", "Free for a video", LanguageKey("monitorUpgradeFree"),
                         Color::RGBA8(67, 160, 71), {0.5f, 0}, {135, 60}, {250, 92});
    GameObject* spinner = CreateUIObject("LoadingCircle", free->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 28;
    spinner->SetActive(false);
    free->gameObject()->AddComponent<ButtonLoading>();
    c->FreeButton = free;

    // This panel, the "already have" panel and the buy and free pair share the bottom of the
    // details side. GenerateUI shows one of the three at a time.
    GameObject* requirement = CreateUIObject("RequirementPanel", right);
    RectTransform::Of(requirement)->Place({0.5f, 0}, {0.5f, 0}, {0, 50}, {520, 110});
    Text* needs =
        CreateText(requirement, "Label", "Requires level", 26, TextAnchor::MiddleRight, ui_style::kMuted);
    RectTransform::Of(needs->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {240, 72});
    AddTranslator(needs, "monitorUpgradeRequirement");
    GameObject* levelBadge = CreateUIObject("RequirementUserLevelPanel", requirement);
    RectTransform::Of(levelBadge)->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {260, 72});
    Image* levelImage = AddImage(levelBadge, GameController::kDefaultColor);
    levelImage->cornerRadius = 18;
    c->RequirementUserLevelPanel = levelImage;
    Text* levelName = BuildLabel(levelBadge, "RequirementUserLevelName", "", "", 28, {0.5f, 0.5f}, {0, 0},
                                 {240, 64}, TextAnchor::MiddleCenter, ui_style::kTextLight);
    levelName->bold = true;
    c->RequirementUserLevelName = levelName;
    auto* rebuild = requirement->AddComponent<LayoutRebuild>();
    c->RequirementLayoutRebuild = rebuild;
    c->RequirementPanel = requirement;

    GameObject* owned = CreateUIObject("AlreadyHavePanel", right);
    RectTransform::Of(owned)->Place({0.5f, 0}, {0.5f, 0}, {0, 50}, {520, 100});
    AddImage(owned, Color::RGBA8(232, 245, 233))->cornerRadius = 18;
    BuildLabel(owned, "Text", "You already have this monitor or a better one",
               LanguageKey("monitorUpgradeAlreadyHave"), 26, {0.5f, 0.5f}, {0, 0}, {490, 90},
               TextAnchor::MiddleCenter, Color::RGBA8(46, 125, 50));
    c->AlreadyHavePanel = owned;

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](UpgradeMonitorController& self) { self.Close(); });
    return p.root;
}

} // namespace

// Ownership is tested before the level, so a monitor the player has already passed never shows a
// level requirement. With prefabId 2 owned, presets 0 to 2 are AlreadyHave; preset 3 with a
// minimum level of 5 is LevelTooLow at level 4 and Available at level 5.
UpgradeMonitorController::Offer UpgradeMonitorController::OfferFor(int presetIndex, const Monitor& preset,
                                                                   int ownedPrefabId, int levelOrder) {
    // This works only while prefabId equals the monitor's position in monitorPresets.
    if (presetIndex <= ownedPrefabId) return Offer::AlreadyHave;
    if (preset.minimumRequirementUserLevel > levelOrder) return Offer::LevelTooLow;
    return Offer::Available;
}

// Returns false, with offer left as it was, when the user record is incomplete or the index is out
// of range. Callers may read offer only after true.
bool UpgradeMonitorController::Offered(int index, Offer& offer) const {
    User* user = DataBaseController::localUser();
    if (!user || !user->property || !user->stats) return false;
    if (index < 0 || index >= static_cast<int>(monitorPresets.size())) return false;
    offer = OfferFor(index, monitorPresets[static_cast<size_t>(index)], user->property->monitor.prefabId,
                     user->stats->userLevel.levelOrder);
    return true;
}

void UpgradeMonitorController::Start() {
    engine::Engine& e = engine::Engine::Current();
    // Opening the panel counts as having seen it: the flag is stored and the blinking tip in the
    // room is switched off.
    e.store().SetInt(MainController::kMonitorPanelOpenedKey, 1);
    if (MainController* room = MainController::Find())
        if (GameObject* tip = room->MonitorTipBlinking.get()) tip->SetActive(false);

    const int n = static_cast<int>(monitorPresets.size());
    User* user = DataBaseController::localUser();
    const int owned = user && user->property ? user->property->monitor.prefabId : 0;
    // Opens on the next monitor after the owned one. With six presets, owned 2 opens page 3, and
    // owned 5 stays on 5, the last. Without a user record the owned id counts as 0.
    activeMonitorIndex = n > 0 ? std::clamp(owned + 1, 0, n - 1) : 0;
    GenerateUI();

    // The arrows are wired once, here, and not in GenerateUI, which runs again on each step and
    // would add a further listener every time.
    if (Button* b = LeftButton.get()) OnTap(b, this, [](UpgradeMonitorController& self) { self.Previous(); });
    if (Button* b = RightButton.get()) OnTap(b, this, [](UpgradeMonitorController& self) { self.Next(); });
    RayCastController::DisableRayCasts(gameObject());
}

// Stops at the first page without wrapping round, as Next does at the last. GenerateUI hides the
// arrow at that end, and this test holds even if a tap still gets through.
void UpgradeMonitorController::Previous() {
    if (activeMonitorIndex <= 0) return;
    --activeMonitorIndex;
    GenerateUI();
}

void UpgradeMonitorController::Next() {
    if (activeMonitorIndex >= static_cast<int>(monitorPresets.size()) - 1) return;
    ++activeMonitorIndex;
    GenerateUI();
}

void UpgradeMonitorController::GenerateUI() {
    const int n = static_cast<int>(monitorPresets.size());
    const int i = activeMonitorIndex;
    // With no presets the index is 0 and n is 0, so the panel keeps its texts as built.
    if (i < 0 || i >= n) return;
    const Monitor& m = monitorPresets[static_cast<size_t>(i)];

    if (GameObject* pictures = MonitorsPanel.get())
        for (int k = 0; k < pictures->childCount(); ++k)
            pictures->Child(k)->SetActive(k == i);
    SetText(MonitorModel, m.model);
    SetText(MonitorFrequency, std::to_string(m.frequencyLimit) + "Hz");
    SetText(MonitorResolution, m.resolution);
    SetText(MonitorSize, std::to_string(m.diagonal) + "\"");
    SetText(MonitorMatrix, m.matrix);
    SetShown(LeftButton, i != 0);
    SetShown(RightButton, i != n - 1);
    SetText(BuyPrice, Grouped(FixedText(m.price, 5)));

    Offer offer = Offer::AlreadyHave;
    // Without a usable user record the panel falls back to the "already have" state, so neither
    // buy nor free is offered.
    if (!Offered(i, offer)) offer = Offer::AlreadyHave;
    const bool available = offer == Offer::Available;
    SetShown(BuyButton, available);
    SetShown(FreeButton, available);
    SetShown(RequirementPanel, offer == Offer::LevelTooLow);
    SetShown(AlreadyHavePanel, offer == Offer::AlreadyHave);
    if (offer == Offer::LevelTooLow) {
        const int level = m.minimumRequirementUserLevel;
        if (Image* image = RequirementUserLevelPanel.get())
            image->color = GameController::UserLevelColor(level);
        const auto& levels = UserLevel::userLevels;
        // A level outside the table leaves the badge without a name and reads nothing past the
        // end.
        SetText(RequirementUserLevelName, level >= 0 && level < static_cast<int>(levels.size())
                                              ? levels[static_cast<size_t>(level)].name
                                              : "");
        // The rebuild follows the new name, so the layout is worked out from the text now shown.
        if (LayoutRebuild* rebuild = RequirementLayoutRebuild.get()) rebuild->Rebuild();
    }
    if (available) {
        if (Button* b = BuyButton.get()) {
            // GenerateUI runs for every page, so the old listener is removed first. Without this,
            // a tap after paging through three available monitors would call Buy three times.
            b->onClick.RemoveAllListeners();
            OnTap(b, this, [](UpgradeMonitorController& self) { self.Buy(); });
        }
        if (Button* b = FreeButton.get()) {
            b->onClick.RemoveAllListeners();
            OnTap(b, this, [](UpgradeMonitorController& self) { self.Free(); });
        }
    }
}

// The desk monitor is part of the room, so the room is generated again to show the new one.
// Outside the main room there is nothing to redraw.
void UpgradeMonitorController::MonitorTaken() {
    if (MainController* room = MainController::Find()) room->GenerateRoom();
}

void UpgradeMonitorController::Buy() {
    const int i = activeMonitorIndex;
    Offer offer;
    // The order matters: offer has no value until Offered returns true, and the || stops before
    // reading it otherwise.
    if (closing_ || !Offered(i, offer) || offer != Offer::Available) return;
    const CommandResult result =
        RunCommand(UpgradeMonitorCommand(monitorPresets[static_cast<size_t>(i)], i, true));
    // Nothing changes on the panel when the command is not done, so the player can page on or try
    // again. Only a refusal, such as too little bitcoin, is logged.
    if (!result.done()) {
        if (result.status == CommandStatus::Refused) engine::Log::Write("NOT ENOUGHT MONEY");
        return;
    }
    MonitorTaken();
    // The page is redrawn before closing, so it no longer offers the monitor just bought while the
    // hide clip plays.
    GenerateUI();
    Close();
}

// Starts the command without finishing it, shows the ad, and finishes or cancels the command by
// the ad's result. No price is taken, as the command is made with paid set to false.
void UpgradeMonitorController::Free() {
    const int i = activeMonitorIndex;
    Offer offer;
    if (closing_ || !Offered(i, offer) || offer != Offer::Available) return;
    // Held while the ad runs; the ad's answer runs it, checked again on the record as it is then.
    freeMonitor_ = CommandRunner::Current().Start(
        std::make_unique<UpgradeMonitorCommand>(monitorPresets[static_cast<size_t>(i)], i, false), this);
    // If the command could not be started, no ad is shown, so the player does not watch one for
    // nothing.
    if (!freeMonitor_) return;
    ButtonLoading* loading = FreeButton ? FreeButton->GetComponent<ButtonLoading>() : nullptr;
    if (loading) loading->StartLoading();
    // The ad's answer comes through a callback, and the panel may be gone by then; the Ref then
    // reads empty and the callback returns.
    engine::Ref<UpgradeMonitorController> self(this);
    AdsController::Show(this, [self](AdsResultType result) {
        UpgradeMonitorController* c = self.get();
        if (!c) return;
        ButtonLoading* l = c->FreeButton ? c->FreeButton->GetComponent<ButtonLoading>() : nullptr;
        if (result == AdsResultType::Completed) {
            // When the panel began to close during the ad, the command is cancelled before Finish
            // is asked. A result that is not done stops the loading state and leaves the room as
            // it is.
            if (c->closing_) c->freeMonitor_.Cancel();
            if (!c->freeMonitor_.Finish().done()) {
                if (l) l->StopLoading();
                return;
            }
            c->MonitorTaken();
            if (l) l->StopLoading();
            c->GenerateUI();
            c->Close();
        } else {
            // An ad that was not completed gives nothing: the held command is dropped and the
            // button is released for another try.
            c->freeMonitor_.Cancel();
            if (l) l->StopLoading();
        }
    });
}

// The flag makes closing happen once, so ray casts are enabled once for the one disable in Start.
// It also blocks Buy and Free while the hide clip plays.
void UpgradeMonitorController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// The clips must be registered under the panel's name for the show and hide animations to be
// found. PrefabsController then calls BuildPanel with the parent each time the template is
// instantiated.
void UpgradeMonitorController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "UpgradeMonitorPanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
