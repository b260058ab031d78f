/*
 * Steps through the controller's language list from a flag button. Change picks the next entry,
 * stores its index, sets its texts, switches the active language, updates the flag and last runs
 * the optional action. Start only launches a routine that waits for the languages controller
 * before it shows the first flag. CreateLanguageButton builds the button and binds its tap to
 * Change.
 */
#include "shell/LanguageChanger.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguagesController.h"

namespace pcw {

std::function<void()>& LanguageChanger::OnLanguageChange() {
    return LanguagesController::OnLanguageChangeSlot();
}

namespace {

const LanguageConfig* FlagOf(const LanguagesController& c, engine::SystemLanguage language) {
    auto it = std::find_if(c.languageConfigs.begin(), c.languageConfigs.end(),
                           [&](const LanguageConfig& e) { return e.language == language; });
    return it != c.languageConfigs.end() ? &*it : nullptr;
}

// A null button, a missing child or one without an Image component leaves the flag as it is.
void ShowFlag(engine::GameObject* button, const std::string& sprite) {
    engine::GameObject* image = button ? button->Find("Image") : nullptr;
    if (auto* i = image ? image->GetComponent<engine::Image>() : nullptr) i->SetSprite(sprite);
}

} // namespace

void LanguageChanger::Change() {
    LanguagesController* c = LanguagesController::GetInstance();
    if (!c || c->languageConfigs.empty()) {
        engine::Log::Write("[LANGUAGE] no languages to change to");
        return;
    }
    auto& configs = c->languageConfigs;
    auto it = std::find_if(configs.begin(), configs.end(),
                           [&](const LanguageConfig& e) { return e.language == c->activeLanguage; });
    // An unlisted language gives -1, which makes the next index 0. With three languages, index 1
    // gives 2, and index 2 gives 3, which is not below the size, so 0.
    int index = it == configs.end() ? -1 : static_cast<int>(it - configs.begin());
    int next = index + 1 < static_cast<int>(configs.size()) ? index + 1 : 0;
    // A copy, so the entry stays valid even if the list changes during the calls below.
    const LanguageConfig entry = configs[static_cast<size_t>(next)];

    engine::Engine::Current().store().SetInt(LanguagesController::kActiveLanguageKey, next);
    // A broken file shows the default texts, but the cycle still moves on from this entry.
    LanguagesController::SetActiveLanguagePreset(c->ReadPreset(entry));
    c->SetActiveLanguage(entry.language);
    ShowFlag(gameObject(), entry.languageSprite);
    if (auto& action = OnLanguageChange()) {
        auto run = action; // the action may assign the slot
        run();
    }
}

void LanguageChanger::ShowActiveFlag() {
    LanguagesController* c = LanguagesController::GetInstance();
    if (!c) return;
    const LanguageConfig* entry = FlagOf(*c, c->activeLanguage);
    ShowFlag(gameObject(), entry ? entry->languageSprite : c->defaultLanguage.languageSprite);
}

void LanguageChanger::Start() {
    StartRoutine(ShowFlagWhenLoaded());
}

engine::Routine LanguageChanger::ShowFlagWhenLoaded() {
    // The controller of this scene may start after the button.
    co_await engine::WaitUntil([] {
        // Looked up afresh at each check, since there may be no controller yet.
        LanguagesController* c = LanguagesController::GetInstance();
        return c && c->started();
    });
    ShowActiveFlag();
}

engine::Button* CreateLanguageButton(engine::GameObject* parent) {
    engine::Engine::BuildScope scope;
    engine::Button* button = engine::CreateButton(parent, "LanguageButton", "", engine::ui_style::kField);
    // The flag says it all; the label stays empty.
    if (engine::GameObject* label = button->gameObject()->Find("Text")) label->SetActive(false);
    engine::GameObject* image = engine::CreateUIObject("Image", button->gameObject());
    engine::RectTransform::Of(image)->Stretch(8, 8, 8, 8);
    // The image covers the button up to a margin of 8; it takes no raycasts, so taps reach the
    // button beneath.
    engine::AddImage(image, engine::Color::RGBA8(255, 255, 255))->raycastTarget = false;
    auto* changer = button->gameObject()->AddComponent<LanguageChanger>();
    // The listener reaches the changer through a Ref and does nothing once that yields null.
    engine::Ref<LanguageChanger> ref(changer);
    button->onClick.AddListener(changer, [ref] {
        if (LanguageChanger* c = ref.get()) c->Change();
    });
    return button;
}

} // namespace pcw
