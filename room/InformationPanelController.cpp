/*
 * Builds a hidden modal panel in code and fills its texts, level colour and bar from the local
 * user's record. Build creates the widgets once and keeps them in the controller's Refs; the
 * header button then calls Open, which refreshes through GenerateInfoPanel before it shows the
 * panel. The values are a snapshot, so a change made while the panel is open shows only after
 * another GenerateInfoPanel call.
 */
#include "room/InformationPanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"

namespace pcw {
namespace {

using namespace engine;

// Rows hang from the window's top centre, so y is negative: rows at -220 and -296 are 64 high and
// leave 12 between them. Returns the value text, the part that GenerateInfoPanel rewrites.
Text* Row(GameObject* window, const char* name, const std::string& label, const std::string& key, float y) {
    GameObject* row = CreateUIObject(name, window);
    RectTransform::Of(row)->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {680, 64});
    AddImage(row, ui_style::kField)->cornerRadius = 14;
    // The label from the left edge, the value up to the right one, with room between them.
    BuildLabel(row, "Label", label, key, 26, {0, 0.5f}, {24, 0}, {280, 56}, TextAnchor::MiddleLeft,
               ui_style::kMuted);
    Text* value =
        BuildLabel(row, "Value", "", "", 30, {1, 0.5f}, {-24, 0}, {340, 56}, TextAnchor::MiddleRight);
    value->bold = true;
    return value;
}

} // namespace

// Returns before touching a widget when the user, the stats or the currency is null, so the panel
// keeps its earlier texts. Each Ref is tested on its own: a widget that is gone is skipped and the
// others are still filled.
void InformationPanelController::GenerateInfoPanel() {
    User* user = DataBaseController::localUser();
    if (!user || !user->stats || !user->currency) return;
    const Statistics& stats = *user->stats;
    const UserLevel& level = stats.userLevel;
    if (Image* i = userLevelImage.get()) i->color = GameController::UserLevelColor(level.levelOrder);
    if (Text* t = userLevelName.get()) t->text = level.name;
    if (Text* t = reputationValue.get()) t->text = Grouped(std::to_string(stats.reputation));
    if (Text* t = expValue.get())
        t->text = Grouped(FixedText(stats.EXP(), 0)) + " / " + Grouped(GeneralText(level.expRequired));
    if (Slider* s = expIndicator.get()) {
        // A level without a threshold (a damaged record) shows an empty bar rather than NaN.
        const float fill = level.expRequired > 0 ? stats.EXP() / level.expRequired : 0.f;
        // EXP 150 against a threshold of 600 gives 0.25, and EXP past the threshold stays at a
        // full bar. The isfinite test is needed because clamp passes a NaN through unchanged.
        s->SetValueWithoutNotify(std::isfinite(fill) ? std::clamp(fill, 0.f, 1.f) : 0.f);
    }
    if (Text* t = dollarsValue.get()) t->text = "$" + Grouped(GeneralText(user->currency->USD()));
    if (Text* t = bitcoinValue.get()) t->text = Grouped(FixedText(user->currency->BTC(), 5));
}

// Fills before showing, so the values of the previous opening do not appear first.
void InformationPanelController::Open() {
    GenerateInfoPanel();
    gameObject()->SetActive(true);
}

void InformationPanelController::Close() {
    gameObject()->SetActive(false);
}

// Returns null without a canvas. Without a header row the panel is still built, but the caller
// then has to open it through the returned controller.
InformationPanelController* InformationPanelController::Build(GameObject* canvas, GameObject* headerRow) {
    if (!canvas) return nullptr;
    ModalPanel p =
        BuildModalPanel(canvas, kObjectName, {800, 720}, "Your progress", LanguageKey("infoPanelTitle"));
    // Open and Close switch the panel with SetActive alone, so the root's Animation must not start
    // a clip by itself when the panel becomes active.
    p.root->GetComponent<engine::Animation>()->playAutomatically = false;
    auto* c = p.root->AddComponent<InformationPanelController>();

    GameObject* level = CreateUIObject("UserLevel", p.window);
    RectTransform::Of(level)->Place({0.5f, 1}, {0.5f, 1}, {0, -110}, {680, 90});
    Image* levelImage = AddImage(level, GameController::kDefaultColor);
    levelImage->cornerRadius = 20;
    c->userLevelImage = levelImage;
    Text* levelName = BuildLabel(level, "LevelName", "", "", 38, {0.5f, 0.5f}, {0, 0}, {640, 80},
                                 TextAnchor::MiddleCenter, ui_style::kTextLight);
    levelName->bold = true;
    c->userLevelName = levelName;

    c->reputationValue = Row(p.window, "Reputation", "Reputation", LanguageKey("infoPanelReputation"), -220);
    c->expValue = Row(p.window, "Experience", "Experience", LanguageKey("infoPanelExperience"), -296);
    // A bar that shows, not a control: the whole height filled, no knob.
    Slider* bar = CreateSlider(p.window, "ExpIndicator", 0, 1, 0);
    RectTransform::Of(bar->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -370}, {680, 28});
    bar->interactable = false;
    bar->transition = Selectable::Transition::None;
    // Both parts get the bar's whole area, so the fill starts and ends exactly where the
    // background does.
    for (const char* part : {"Background", "Fill Area"})
        if (GameObject* o = bar->gameObject()->Find(part)) RectTransform::Of(o)->Stretch();
    // 14 is half the bar's height of 28, which makes its ends fully round.
    if (GameObject* o = bar->gameObject()->Find("Background")) o->GetComponent<Image>()->cornerRadius = 14;
    if (GameObject* o = bar->gameObject()->Find("Fill Area/Fill")) {
        Image* fill = o->GetComponent<Image>();
        fill->color = Color::RGBA8(67, 160, 71);
        fill->cornerRadius = 14;
    }
    if (GameObject* o = bar->gameObject()->Find("Handle Slide Area")) o->SetActive(false);
    c->expIndicator = bar;
    c->dollarsValue = Row(p.window, "Dollars", "Dollars", LanguageKey("infoPanelDollars"), -416);
    c->bitcoinValue = Row(p.window, "Bitcoin", "Bitcoin", LanguageKey("infoPanelBitcoin"), -492);

    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     ui_style::kAccent, {0.5f, 0}, {0, 30}, {300, 86});
    OnTap(close, c, [](InformationPanelController& self) { self.Close(); });
    // Hidden once built: the value texts are empty until the first Open fills them.
    p.root->SetActive(false);

    if (headerRow) {
        Button* open = CreateButton(headerRow, "InfoButton", "i", Color::RGBA8(38, 50, 56, 230));
        // The header row lays out its children, so the button gives a preferred size here in place
        // of a fixed position.
        auto* size = open->gameObject()->AddComponent<LayoutElement>();
        size->preferredWidth = 90;
        size->preferredHeight = 124;
        if (auto* image = open->GetComponent<Image>()) image->cornerRadius = 22;
        if (GameObject* t = open->gameObject()->Find("Text"))
            if (auto* text = t->GetComponent<Text>()) {
                text->fontSize = 44;
                text->bold = true;
            }
        // The button is a child of the header row and not of the panel, so hiding the panel leaves
        // it in place.
        OnTap(open, c, [](InformationPanelController& self) { self.Open(); });
    }
    return c;
}

} // namespace pcw
