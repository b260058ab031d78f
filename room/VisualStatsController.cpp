/*
 * Keeps four header counters moving toward the player record and sends small icons across the
 * screen while a counter climbs. On a frame with a record, the controller moves its shown numbers
 * one step closer and rewrites the texts, which also sets the counter widths. A rising number
 * launches an icon, taken from a pool or built from the registered template; the icon appears,
 * glides to its end anchors, fades and goes back to the pool. Clip events move it from stage to
 * stage, and RegisterTemplates has to run before an icon can be built.
 */
#include "room/VisualStatsController.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/DeveloperAids.h"
#include "player/RewardCommand.h"
#include "player/User.h"
#include "shell/DebugSettings.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/NumberText.h"

namespace pcw {
namespace {

using namespace engine;

float Glide(float a, float b, float fraction) {
    const float s = std::clamp(fraction, 0.f, 1.f);
    const float w = 3 * s * s - 2 * s * s * s;
    return a + (b - a) * w;
}

// Per type: the icon's colour and glyph.
struct TypeLook {
    Color color;
    const char* glyph;
};
// Indexed by the number behind VisualStatsElementType, as are the sprites BuildElement makes from
// it, so the entries have to keep the enum's order.
constexpr TypeLook kLooks[] = {
    {Color::RGBA8(66, 99, 235), "\xE2\x98\x85"}, // reputation: a star
    {Color::RGBA8(67, 160, 71), "XP"},           // experience
    {Color::RGBA8(46, 125, 50), "$"},            // dollars
    {Color::RGBA8(245, 124, 0), "B"},            // bitcoin
};

GameObject* BuildElement(GameObject* parent) {
    GameObject* icon = CreateUIObject(VisualStatsController::kElementTemplate, parent);
    auto* rt = RectTransform::Of(icon);
    // With no size of its own the icon is as large as the gap between its anchors, which Launch
    // sets: 0.03 by 0.055 of the layer with the default bounds.
    rt->sizeDelta = {0, 0};
    auto* group = icon->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* element = icon->AddComponent<VisualStatsElement>();
    element->rect = rt;
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        const TypeLook& look = kLooks[i];
        GameObject* o = CreateUIObject("Type" + std::to_string(i), icon);
        RectTransform::Of(o)->Stretch();
        Image* image = AddImage(o, look.color);
        image->cornerRadius = 40;
        image->raycastTarget = false;
        Text* glyph = CreateText(o, "Glyph", look.glyph, 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
        glyph->bold = true;
        glyph->raycastTarget = false;
        RectTransform::Of(glyph->gameObject())->Stretch();
        element->elementTypeSprites.emplace_back(image);
    }
    auto* anim = icon->AddComponent<engine::Animation>();
    anim->clip = VisualStatsElement::kShowClip;
    // Launch plays the clip itself, after it has reset the icon's place, scale and alpha.
    anim->playAutomatically = false;
    return icon;
}

struct CounterLook {
    const char* name;
    const char* label;
    const char* key;
    VisualStatsElementType type;
};

// BuildCounters assigns its results by position in this table, so reordering the rows here alone
// would connect values to the wrong counters.
constexpr CounterLook kCounters[] = {
    {"ReputationCounter", "Reputation", "infoPanelReputation", VisualStatsElementType::Reputation},
    {"ExperienceCounter", "Experience", "infoPanelExperience", VisualStatsElementType::Experience},
    {"DollarsCounter", "Dollars", "infoPanelDollars", VisualStatsElementType::Dollar},
    {"BitcoinCounter", "Bitcoin", "infoPanelBitcoin", VisualStatsElementType::Bitcoin},
};

// Builds one counter and hands its extra panel and value text back through the last two
// parameters. The value text has to stay a direct child of the counter: DisplayValues finds the
// LayoutElement it widens through the text's parent.
void BuildCounter(GameObject* row, const CounterLook& c, GameObject*& extraPanel, Text*& value) {
    GameObject* counter = CreateUIObject(c.name, row);
    auto* size = counter->AddComponent<LayoutElement>();
    size->preferredWidth = VisualStatsController::kCounterWidth;
    size->preferredHeight = 124;
    AddImage(counter, Color::RGBA8(255, 255, 255, 235))->cornerRadius = 22;

    const TypeLook& look = kLooks[static_cast<int>(c.type)];
    GameObject* icon = CreateUIObject("Icon", counter);
    RectTransform::Of(icon)->Place({0, 0.5f}, {0, 0.5f}, {12, 0}, {54, 54});
    Image* circle = AddImage(icon, look.color);
    circle->cornerRadius = 27;
    circle->raycastTarget = false;
    Text* glyph = CreateText(icon, "Glyph", look.glyph, 26, TextAnchor::MiddleCenter, ui_style::kTextLight);
    glyph->bold = true;
    glyph->raycastTarget = false;
    RectTransform::Of(glyph->gameObject())->Stretch();

    Text* label = CreateText(counter, "Label", c.label, 20, TextAnchor::MiddleLeft, ui_style::kMuted);
    label->wrap = false;
    RectTransform::Of(label->gameObject())
        ->Stretch(VisualStatsController::kCounterValueLeft, 64, VisualStatsController::kCounterValueRight,
                  16);
    AddTranslator(label, c.key);
    value = CreateText(counter, "Value", "0", 32, TextAnchor::MiddleLeft);
    value->bold = true;
    value->wrap = false;
    RectTransform::Of(value->gameObject())
        ->Stretch(VisualStatsController::kCounterValueLeft, 14, VisualStatsController::kCounterValueRight,
                  56);

    // Drawn over the counter while it moves: a tint in the currency's colour.
    extraPanel = CreateUIObject("ExtraPanel", counter);
    RectTransform::Of(extraPanel)->Stretch();
    Color tint = look.color;
    tint.a = 0.18f;
    Image* glow = AddImage(extraPanel, tint);
    glow->cornerRadius = 22;
    glow->raycastTarget = false;
    auto* group = extraPanel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    extraPanel->AddComponent<EditorHelperActions>(); // DisableMySelf at the clip's end
    auto* anim = extraPanel->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    extraPanel->SetActive(false);
}

void ShowExtraPanel(GameObject* panel) {
    if (!panel || panel->activeSelf()) return;
    // The hiding clip leaves alpha at 0, so a panel shown again would be invisible without this.
    if (auto* group = panel->GetComponent<CanvasGroup>()) group->alpha = 1;
    panel->SetActive(true);
}

} // namespace

// ------------------------------------------------------------------ counters

double VisualStatsController::NextShownValue(double shown, double target, double step, bool whole) {
    // A NaN target would otherwise get into the shown value and stay there.
    if (!std::isfinite(target)) return shown;
    if (!std::isfinite(step) || step < 0) step = 0;
    // At 60 frames a second a speed of 50 gives a step of 0.83; a whole counter raises it to 1, so
    // 100 on its way to 180 shows 101 next.
    if (whole) step = std::max(step, 1.0);
    const double gap = target - shown;
    // Returning the target itself, not a sum, makes the equality tests in Chase reliable: 99.5
    // shown, target 100 and step 0.83 give exactly 100.
    if (std::fabs(gap) <= step) return target;
    const double next = shown + (gap > 0 ? step : -step);
    if (!whole) return next;
    // Rounds in the direction of travel: from 100 with a step of 1.5, 102 going up and 98 going
    // down. A whole target is not passed, since next still lies short of it.
    return gap > 0 ? std::ceil(next) : std::floor(next);
}

// Copies the record's values without counting. If the user, stats or currency is absent it changes
// nothing, so initialized_ stays false and Update tries again.
bool VisualStatsController::TakeRecordValues() {
    User* user = DataBaseController::localUser();
    if (!user || !user->stats || !user->currency) return false;
    activeUSD = user->currency->USD();
    activeBTC = user->currency->BTC();
    activeREP = user->stats->reputation;
    activeEXP = user->stats->EXP();
    initialized_ = true;
    return true;
}

void VisualStatsController::Start() {
    TakeRecordValues();
    DisplayValues();
}

void VisualStatsController::Update() {
    User* user = DataBaseController::localUser();
    if (!user || !user->stats || !user->currency) return;
    // A record that arrives after the screen started is shown as it is, not counted up from zero.
    if (!initialized_) TakeRecordValues();

    // Chase needs a double to write to, so reputation and experience go through a local copy.
    // Values on the way are whole numbers, so the cast back to int loses no progress.
    double rep = activeREP;
    Chase(rep, user->stats->reputation, ReputationTransitionSpeed, true, VisualStatsElementType::Reputation,
          ReputationExtraPanel.get());
    activeREP = static_cast<int>(rep);
    double exp = activeEXP;
    Chase(exp, user->stats->EXP(), ExperienceTransitionSpeed, true, VisualStatsElementType::Experience,
          ExperienceExtraPanel.get());
    activeEXP = static_cast<float>(exp);
    Chase(activeUSD, user->currency->USD(), DollarsTransitionSpeed, false, VisualStatsElementType::Dollar,
          DollarsExtraPanel.get());
    Chase(activeBTC, user->currency->BTC(), BitcoinTransitionSpeed, false, VisualStatsElementType::Bitcoin,
          BitcoinExtraPanel.get());
    DisplayValues();
}

// Moves one counter by a frame's step. Dollars at speed 50 need about two seconds for a gain of
// 100, which at 60 frames a second launches some 120 icons. The early return on equality means the
// routine that hides the panel starts on the arriving frame and not on the idle ones after it.
void VisualStatsController::Chase(double& shown, double target, float speed, bool whole,
                                  VisualStatsElementType type, GameObject* extraPanel) {
    if (shown == target || !std::isfinite(target)) return;
    if (shown < target) SpawnElements(1, type);
    shown = NextShownValue(shown, target, speed * engine::Engine::Current().time().deltaTime, whole);
    ShowExtraPanel(extraPanel);
    if (shown == target && extraPanel) StartRoutine(ExtraPanelDisabler(extraPanel));
}

// For "12,345.67" at size 32: seven digits and two marks make 5.66 em, or 181 units; with the
// insets and 8 spare the counter is about 275 wide. A plain "0" needs about 116 and gets the
// minimum of 200.
float VisualStatsController::CounterWidth(const std::string& value, float fontSize) {
    // Bold digits of the window's sans font are about 0.7 em wide, a comma or point about 0.38.
    float em = 0;
    for (char ch : value)
        em += ch >= '0' && ch <= '9' ? 0.7f : 0.38f;
    return std::max(kCounterWidth, kCounterValueLeft + kCounterValueRight + em * fontSize + 8);
}

void VisualStatsController::DisplayValues() {
    const auto show = [](const Ref<Text>& ref, const std::string& value) {
        Text* t = ref.get();
        if (!t) return;
        t->text = value;
        // The counter grows with its value rather than shrink the text.
        if (GameObject* counter = t->gameObject()->parent())
            if (auto* size = counter->GetComponent<LayoutElement>())
                size->preferredWidth = CounterWidth(value, t->fontSize);
    };
    show(ReputationValue, Grouped(FixedText(activeREP, 0)));
    show(ExperienceValue, Grouped(FixedText(activeEXP, 0)));
    show(DollarsValue, Grouped(FixedText(activeUSD, 2)));
    show(BitcoinValue, Grouped(FixedText(activeBTC, 5)));
}

// Takes a Ref because the panel may be destroyed during the wait; it is looked up again
// afterwards, and a panel already hidden is left alone.
engine::Routine VisualStatsController::ExtraPanelDisabler(engine::Ref<GameObject> panel) {
    co_await engine::WaitSeconds(kExtraPanelDelay);
    GameObject* p = panel.get();
    if (!p || !p->activeInHierarchy()) co_return;
    auto* anim = p->GetComponent<engine::Animation>();
    // A clip that plays switches the panel off through its last event. If none plays, that event
    // does not come, so the panel is switched off here.
    if (!anim || !anim->Play(kExtraPanelClip)) p->SetActive(false);
}

void VisualStatsController::SpawnElements(int count, VisualStatsElementType type) {
    engine::Engine& e = engine::Engine::Current();
    GameObject* layer = e.FindWithTag(kLayerTag);
    if (!layer) return;
    // A pooled icon may have been destroyed in the meantime; dropping dead refs first lets back()
    // below be used without a null check.
    std::erase_if(pool_, [](const auto& ref) { return !ref; });
    for (int i = 0; i < count; ++i) {
        VisualStatsElement* element = nullptr;
        if (!pool_.empty()) {
            element = pool_.back().get();
            pool_.pop_back();
            // The pool belongs to the controller, not to the layer, so a reused icon may still
            // hang under another parent.
            if (element->gameObject()->parent() != layer) element->gameObject()->SetParent(layer);
            element->gameObject()->SetActive(true);
        } else {
            GameObject* o = e.templates().Instantiate(visualStatsElement, layer);
            element = o ? o->GetComponent<VisualStatsElement>() : nullptr;
            // Without a usable template the half-made object is removed and the spawn gives up;
            // neither count goes up.
            if (!element) {
                if (o) engine::Destroy(o);
                return;
            }
            ++made_;
        }
        ++spawned_;
        // The icon needs its owner set so that its release event leads back to this pool.
        element->visualStatsController = this;
        element->SetType(type);
        element->Launch();
    }
}

// Last stop of an icon's flight, called from its release event. It is switched off before it is
// pooled, and SpawnElements switches it on again.
void VisualStatsController::Release(VisualStatsElement* element) {
    if (!element) return;
    element->gameObject()->SetActive(false);
    pool_.emplace_back(element);
}

void VisualStatsController::AddExp() {
    if (!DebugSettings::Enabled()) {
        engine::Log::Write("[STATS] AddExp is a developer aid; it needs the debug setting");
        return;
    }
    // Experience cannot be left out of a save item by item: the rest of the run stays in memory.
    DeveloperAids::KeepRunInMemory("AddExp added experience and reputation");
    // The shown values are not touched here: Update sees the record differ and lets the counters
    // climb.
    CommandRunner::Current().Run(RewardCommand("AddExp", {.EXP = 250, .REP = 130}));
}

VisualStatsController* VisualStatsController::BuildCounters(GameObject* row) {
    if (!row) return nullptr;
    auto* controller = row->AddComponent<VisualStatsController>();
    GameObject* panels[4] = {};
    Text* values[4] = {};
    for (int i = 0; i < 4; ++i)
        BuildCounter(row, kCounters[i], panels[i], values[i]);
    controller->ReputationExtraPanel = panels[0];
    controller->ExperienceExtraPanel = panels[1];
    controller->DollarsExtraPanel = panels[2];
    controller->BitcoinExtraPanel = panels[3];
    controller->ReputationValue = values[0];
    controller->ExperienceValue = values[1];
    controller->DollarsValue = values[2];
    controller->BitcoinValue = values[3];
    return controller;
}

void VisualStatsController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    AnimationClip extra{kExtraPanelClip, 0.3f};
    extra.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.3f, {0, 0, 0}}});
    // Received by the EditorHelperActions that BuildCounter puts on the panel.
    extra.AddEvent(0.3f, "DisableMySelf");
    clips.Register(extra);

    AnimationClip show{VisualStatsElement::kShowClip, 0.15f};
    show.Add(AnimProperty::Scale,
             {Keyframe{0, {0, 0, 1}, Interpolation::Smooth}, Keyframe{0.15f, {1, 1, 1}}});
    // The glide waits for this event, so the icon grows to full size in place before it moves.
    show.AddEvent(0.15f, VisualStatsElement::kStartEvent);
    clips.Register(show);
    AnimationClip hide{VisualStatsElement::kHideClip, 0.25f};
    hide.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.25f, {0, 0, 0}}});
    hide.Add(AnimProperty::Scale, {Keyframe{0, {1, 1, 1}}, Keyframe{0.25f, {0.5f, 0.5f, 1}}});
    // Sent at the end of the fade, when the icon is already invisible and can be pooled unseen.
    hide.AddEvent(0.25f, VisualStatsElement::kReleaseEvent);
    clips.Register(hide);

    e.templates().Register(kElementTemplate, BuildElement);
}

// ------------------------------------------------------------------ one icon

void VisualStatsElement::SetType(VisualStatsElementType type) {
    visualStatsElementType = type;
    const size_t shown = static_cast<size_t>(type);
    for (size_t i = 0; i < elementTypeSprites.size(); ++i)
        if (Image* image = elementTypeSprites[i].get()) image->gameObject()->SetActive(i == shown);
}

// Resets what the previous flight left behind, since icons are reused: the hide clip ends at alpha
// 0 and half scale, and both flags are still set.
void VisualStatsElement::Launch() {
    animationStarted = false;
    animationEnded = false;
    if (!rect) rect = RectTransform::Of(gameObject());
    if (RectTransform* r = rect.get()) {
        if (randomizePosition) {
            const float x = Random::Shared().Float(0.3f, 0.7f);
            const float y = Random::Shared().Float(0.3f, 0.7f);
            r->anchorMin = {x, y};
            // Adds the end bounds' size to the drawn corner, so a start at 0.5, 0.5 reaches to
            // 0.53, 0.555 and the icon keeps its size along the way.
            r->anchorMax = engine::Vec2{x, y} + (maxB - minB);
        }
        r->sizeDelta = {0, 0};
        r->anchoredPosition = {0, 0};
        r->localScale = {1, 1};
    }
    if (randomizeSpeed) speed = Random::Shared().Float(8, 13);
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
    SetType(visualStatsElementType);
    if (auto* anim = GetComponent<engine::Animation>()) {
        anim->Stop();
        // Update holds the icon still until animationStarted is set, so without the clip and its
        // event the glide has to be started directly.
        if (!anim->Play(kShowClip)) StartAnimation();
    } else {
        StartAnimation();
    }
}

void VisualStatsElement::StartAnimation() {
    animationStarted = true;
}

void VisualStatsElement::EndAnimation() {
    // Set before the clip plays, so that Update does not restart the hide clip on the following
    // frames.
    animationEnded = true;
    auto* anim = GetComponent<engine::Animation>();
    if (anim && anim->Play(kHideClip)) return;
    // With no hide clip to send the release event, one is made here, so the icon still leaves the
    // screen the usual way.
    engine::AnimationEvent release;
    release.function = kReleaseEvent;
    OnAnimationEvent(release);
}

void VisualStatsElement::Update() {
    RectTransform* r = rect.get();
    if (!animationStarted || !r) return;
    const float fraction = speed * static_cast<float>(engine::Engine::Current().time().deltaTime);
    r->anchorMin = {Glide(r->anchorMin.x, minB.x, fraction), Glide(r->anchorMin.y, minB.y, fraction)};
    r->anchorMax = {Glide(r->anchorMax.x, maxB.x, fraction), Glide(r->anchorMax.y, maxB.y, fraction)};
    // Steps below a full fraction only approach the bound, so being within 0.01 counts as arrival.
    // Testing x is enough, as all edges cover the same share of their gap per frame. From a right
    // edge at 0.53 with speed 10 this takes about 46 frames at 60 a second. The glide goes on
    // while the icon fades.
    if (maxB.x <= r->anchorMax.x + 0.01f && !animationEnded) EndAnimation();
}

bool VisualStatsElement::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.function == kStartEvent) {
        StartAnimation();
        return true;
    }
    if (event.function == kReleaseEvent) {
        // An icon that outlives its controller has no pool to return to and destroys itself.
        if (VisualStatsController* owner = visualStatsController.get())
            owner->Release(this);
        else
            engine::Destroy(gameObject());
        return true;
    }
    return false;
}

} // namespace pcw
