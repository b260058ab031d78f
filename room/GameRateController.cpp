/*
 * Builds the rating prompt and answers its taps. The builder wires the five stars, the close
 * button and a button covering the whole panel to one controller, which it also gives references
 * to the objects that change later. A star tap goes to SetStars, which colours the row, unlocks
 * both ways of closing and then either opens the rate URL or shows the request for comments. Show
 * is the entry point that also records in the local store that the prompt was opened.
 */
#include "room/GameRateController.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, GameRateController::kTemplate, {860, 520},
                                   "Do you like the workshop?", LanguageKey("rateTitle"));
    auto* c = p.root->AddComponent<GameRateController>();
    // After a rating, a tap anywhere on the panel closes it.
    Button* whole = p.root->AddComponent<Button>();
    // Off until SetStars turns it on, so a tap that misses the stars does not close the prompt
    // before a rating is given.
    whole->interactable = false;
    whole->transition = Selectable::Transition::None;
    OnTap(whole, c, [](GameRateController& self) { self.Close(); });

    GameObject* row = CreateUIObject("Stars", p.window);
    RectTransform::Of(row)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {620, 110});
    for (int i = 1; i <= 5; ++i) {
        Button* star = CreateButton(row, "Star" + std::to_string(i), "\xE2\x98\x85", c->NonActiveStarColor,
                                    ui_style::kTextLight);
        // Offsets count from the middle star: i = 1 gives -248, i = 3 gives 0 and i = 5 gives 248.
        // A step of 124 with a width of 104 leaves gaps of 20, and the row spans 600 of its 620.
        RectTransform::Of(star->gameObject())
            ->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(i - 3) * 124.f, 0}, {104, 104});
        if (auto* image = star->GetComponent<Image>()) image->cornerRadius = 52;
        if (GameObject* t = star->gameObject()->Find("Text"))
            if (auto* text = t->GetComponent<Text>()) text->fontSize = 56;
        OnTap(star, c, [i](GameRateController& self) { self.SetStars(i); });
        c->Stars.emplace_back(star->gameObject());
    }
    Text* description = BuildLabel(p.window, "Description", "Thank you! Tell us what we could do better.",
                                   LanguageKey("rateDescription"), 28, {0.5f, 0}, {0, 60}, {760, 90},
                                   TextAnchor::MiddleCenter, ui_style::kMuted);
    description->gameObject()->SetActive(false);
    c->Description = description->gameObject();
    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-56, -56}, {72, 72});
    OnTap(close, c, [](GameRateController& self) { self.Close(); });
    close->gameObject()->SetActive(false);
    c->CloseIcon = close->gameObject();
    return p.root;
}

} // namespace

void GameRateController::SetStars(int starsCount) {
    if (auto* button = GetComponent<Button>()) button->interactable = true;
    for (size_t i = 0; i < Stars.size(); ++i)
        if (GameObject* star = Stars[i].get())
            if (auto* image = star->GetComponent<Image>())
                image->color = static_cast<int>(i) < starsCount ? ActiveStarColor : NonActiveStarColor;
    if (starsCount >= 5)
        engine::Engine::Current().device().OpenURL(RateURL);
    else if (GameObject* d = Description.get())
        d->SetActive(true);
    if (GameObject* close = CloseIcon.get()) close->SetActive(true);
}

// Both the close button and the whole panel lead here; the flag lets the hide clip start only
// once.
void GameRateController::Close() {
    if (closing_) return;
    closing_ = true;
    HidePanel(gameObject(), kHideClip);
}

GameObject* GameRateController::Show() {
    engine::Engine& e = engine::Engine::Current();
    GameObject* panel =
        PrefabsController::InstantiatePrefab(PrefabsController::ratePanel(), e.Find("Canvas"), false);
    // The key is set only when a panel was really created, so a failed opening leaves WasShown
    // false and the prompt can be tried again.
    if (panel) e.store().SetInt(kRatedKey, 1);
    return panel;
}

// Tests that the key exists, not what it holds.
bool GameRateController::WasShown() {
    return engine::Engine::Current().store().HasKey(kRatedKey);
}

void GameRateController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "RatePanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
