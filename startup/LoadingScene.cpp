/*
 * Builds the loading scene in code and registers its clips, panels and scene builder with the
 * engine. RegisterLoadingScene must run first, as StartThroughLoadingScene can only load a
 * registered scene. The builder makes the hub and controllers, then a scene canvas with the
 * widgets, and a second canvas carrying the loader, which survives the scene change.
 * LoadingSceneHub, kept on the game session, passes the settings and the requested target scene
 * from the caller to the builder. Buttons reach the loader through weak references, so a click
 * after its removal does nothing.
 */
#include "startup/LoadingScene.h"

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/PrefabsController.h"
#include "startup/GameLoading.h"
#include "startup/PrivacyPolicyController.h"
#include "startup/Registration.h"
#include "startup/RestoringController.h"

namespace pcw {

using namespace engine;

namespace {

// Shared by the scene's background and the curtain's cover, so raising the curtain causes no
// change of colour.
constexpr Color kBackground = Color::RGBA8(27, 36, 54);
constexpr const char* kPulseClip = "LoadingPulse";

LanguageTranslator* Translate(Text* text, const char* key) {
    return AddTranslator(text, key);
}

// Relies on the button having a child named "Text". If it is missing, the button keeps its plain
// label and the result is null.
Text* TranslatedLabel(Button* button, const char* key) {
    GameObject* label = button->gameObject()->Find("Text");
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (text) AddTranslator(text, key);
    return text;
}

// The game's name and motto, on the loading screen and on the curtain.
void AddTitle(GameObject* parent) {
    Text* title =
        CreateText(parent, "Title", "PC WORKSHOP", 110, TextAnchor::MiddleCenter, ui_style::kTextLight);
    title->bold = true;
    title->raycastTarget = false;
    RectTransform::Of(title->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -120}, {1600, 150});
    Text* motto = CreateText(parent, "Motto", "Build. Tune. Deliver.", 40, TextAnchor::MiddleCenter,
                             Color::RGBA8(160, 178, 204));
    motto->raycastTarget = false;
    RectTransform::Of(motto->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -270}, {1600, 60});
    Translate(motto, LanguageKey("loadingMotto"));
}

GameObject* AddLoadingIndicator(GameObject* parent, const std::string& name) {
    GameObject* circle = CreateUIObject(name, parent);
    RectTransform::Of(circle)->Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 90});
    // The group on the parent is what GameLoading uses to show or hide the indicator, while the
    // pulse animates the child text. Keeping them on separate objects stops the clip from
    // overwriting the visibility.
    circle->AddComponent<CanvasGroup>();
    Text* dots = CreateText(circle, "Text", "Loading...", 40, TextAnchor::MiddleCenter, ui_style::kTextLight);
    dots->raycastTarget = false;
    RectTransform::Of(dots->gameObject())->Stretch();
    Translate(dots, LanguageKey("loadingText"));
    auto* pulse = dots->gameObject()->AddComponent<engine::Animation>();
    pulse->clip = kPulseClip;
    return circle;
}

GameObject* BuildChoicePanel(GameObject* canvas, GameLoading* loader) {
    GameObject* panel = CreateUIObject("ChoicePanel", canvas);
    RectTransform::Of(panel)->Place({0.5f, 0}, {0.5f, 0}, {0, 90}, {1200, 300});
    AddImage(panel, ui_style::kPanel)->cornerRadius = 24;
    Text* about = CreateText(panel, "Text",
                             "Your saved game could not be read; a copy of it was kept. Start a new game, or "
                             "bring back your account copy.",
                             30, TextAnchor::MiddleCenter);
    RectTransform::Of(about->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {1120, 130});
    Translate(about, LanguageKey("loadingUnreadableChoice"));
    Ref<GameLoading> self(loader);
    Button* fresh = CreateButton(panel, "NewGameButton", "New game");
    // Centres at -270 and 270 with a width of 480 leave a gap of 60 between the two buttons.
    RectTransform::Of(fresh->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {-270, 36}, {480, 96});
    TranslatedLabel(fresh, LanguageKey("loadingNewGame"));
    fresh->onClick.AddListener(loader, [self] {
        if (GameLoading* l = self.get()) l->ChooseNewGame();
    });
    Button* restore =
        CreateButton(panel, "RestoreButton", "Restore account copy", ui_style::kField, ui_style::kTextDark);
    RectTransform::Of(restore->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {270, 36}, {480, 96});
    TranslatedLabel(restore, LanguageKey("loadingRestore"));
    restore->onClick.AddListener(loader, [self] {
        if (GameLoading* l = self.get()) l->ChooseRestore();
    });
    // Stays hidden until GameLoading finds an unreadable record or store.
    panel->SetActive(false);
    return panel;
}

GameObject* BuildRestoreWindow(GameObject* canvas, GameLoading* loader) {
    GameObject* holder = CreateUIObject("RestorePanelWindow", canvas);
    RectTransform::Of(holder)->Stretch();
    AddImage(holder, ui_style::kShade)->cornerRadius = 0;
    // The window fills the canvas and is modal, so the choice panel cannot be used behind it.
    // ChooseRestore and CloseRestore swap the two.
    holder->AddComponent<Modal>();
    Engine::Current().templates().Instantiate(RestoringController::kTemplate, holder);
    // Created after the restore panel, so it is drawn above it.
    Button* close = CreateButton(holder, "CloseButton", "Close");
    RectTransform::Of(close->gameObject())->Place({0.5f, 0.5f}, {0.5f, 1}, {0, -250}, {320, 90});
    TranslatedLabel(close, LanguageKey("restoreClose"));
    Ref<GameLoading> self(loader);
    close->onClick.AddListener(loader, [self] {
        if (GameLoading* l = self.get()) l->CloseRestore();
    });
    holder->SetActive(false);
    return holder;
}

void BuildLoadingScene(Scene&) {
    // The hub starts before the loader: it is made first.
    LoadingSceneHub& hub = LoadingSceneHubSetup();
    // Settings come from the hub's function when one is set, and otherwise from the environment.
    // The function is called here, at build time, so each build of the scene asks it again.
    CreateDataBaseHub(hub.settings ? hub.settings() : DataBaseSettings::FromEnvironment(), hub.services);
    CreateLanguagesController();
    CreatePrefabsController();

    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    GameObject* background = CreateUIObject("Background", root);
    RectTransform::Of(background)->Stretch();
    AddImage(background, kBackground)->cornerRadius = 0;
    AddTitle(root);
    GameObject* circle = AddLoadingIndicator(root, "LoadingCircle");

    // The loader, on a canvas of its own that outlives the scene: its curtain covers the change.
    Canvas* own = CreateCanvas(GameLoading::kObjectName);
    // Places the curtain above the scene canvas and whatever canvas the next scene brings with a
    // lower order.
    own->sortingOrder = 20;
    GameObject* loaderObject = own->gameObject();
    auto* loader = loaderObject->AddComponent<GameLoading>();
    auto* anim = loaderObject->AddComponent<engine::Animation>();
    // The Flayer clip ends by destroying this object, so it must play only when PlayFlayerLater
    // asks for it.
    anim->playAutomatically = false;
    GameObject* curtain = CreateUIObject("Flayer", loaderObject);
    RectTransform::Of(curtain)->Stretch();
    auto* curtainGroup = curtain->AddComponent<CanvasGroup>();
    // Invisible while loading is undecided; FinishLoading raises it to 1 in a single step.
    curtainGroup->alpha = 0;
    curtainGroup->blocksRaycasts = false;
    Image* cover = AddImage(curtain, kBackground);
    cover->cornerRadius = 0;
    cover->raycastTarget = false;
    // The title and indicator are repeated at the same positions as on the scene canvas, so the
    // screen looks unchanged when the curtain goes up.
    AddTitle(curtain);
    AddLoadingIndicator(curtain, "LoadingCircle");

    Button* retry = CreateButton(root, "RetryButton", "Try again");
    // Same spot as the loading circle. StartLoading hides this button before a new attempt and
    // ShowCloudFailure hides the circle before showing it, so they do not overlap.
    RectTransform::Of(retry->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {420, 100});
    TranslatedLabel(retry, LanguageKey("loadingRetry"));
    Ref<GameLoading> self(loader);
    retry->onClick.AddListener(loader, [self] {
        if (GameLoading* l = self.get()) l->Retry();
    });
    retry->gameObject()->SetActive(false);

    GameObject* choice = BuildChoicePanel(root, loader);
    // The registration panel is built when a registration starts: a returning player never sees it.
    GameObject* restore = BuildRestoreWindow(root, loader);

    // GameLoading checks each of these links before use, so one left unset makes its widget stay
    // as it is without any error.
    loader->LoadingCircle = Ref<CanvasGroup>(circle->GetComponent<CanvasGroup>());
    loader->RetryButton = retry->gameObject();
    loader->ChoicePanel = choice;
    loader->RestorePanelWindow = restore;
    loader->Curtain = Ref<CanvasGroup>(curtainGroup);
    // A negative number means that no scene was asked for, and the loader keeps its default, the
    // main room. Resetting it afterwards makes the request count once: after a start at scene 3,
    // the next build goes to the main room again.
    if (hub.sceneAfterLoading >= 0) loader->sceneAfterLoading = hub.sceneAfterLoading;
    hub.sceneAfterLoading = -1;
}

AnimationClip FlayerClip() {
    AnimationClip clip;
    clip.name = GameLoading::kFlayerClip;
    clip.length = 0.6f;
    // The path must match the name of the curtain object made in BuildLoadingScene. The first key
    // is 1, the value FinishLoading has set, so the fade begins without a jump.
    clip.Add(AnimProperty::Alpha, {{0, {1, 0, 0}, Interpolation::Smooth}, {0.6f, {0, 0, 0}}}, "Flayer");
    // Placed at the full length of 0.6 s, when alpha has reached 0, so the loader disappears
    // unseen.
    clip.AddEvent(0.6f, "DestroyMySelf");
    return clip;
}

AnimationClip PulseClip() {
    AnimationClip clip;
    clip.name = kPulseClip;
    clip.length = 1.6f;
    clip.wrapMode = WrapMode::Loop;
    // The first and last keys are equal, so the loop repeats without a visible jump; the text dims
    // to 0.35 halfway through.
    clip.Add(AnimProperty::Alpha, {{0, {1, 0, 0}, Interpolation::Smooth},
                                   {0.8f, {0.35f, 0, 0}, Interpolation::Smooth},
                                   {1.6f, {1, 0, 0}}});
    return clip;
}

} // namespace

LoadingSceneHub& LoadingSceneHubSetup() {
    return GameSession::Current().Part<LoadingSceneHub>();
}

bool StartThroughLoadingScene(Engine& engine, int buildIndex) {
    // Checked before anything is written, so an unknown index leaves no request behind for a later
    // start.
    if (!engine.scenes().Has(buildIndex)) return false;
    // The loading scene itself is not recorded as a target, since the loader would then load it
    // again after finishing.
    if (buildIndex != kLoadingScene) {
        // LoadingSceneHubSetup works on the current session, so the given engine is made current
        // for the write.
        Engine::CurrentScope use(engine);
        LoadingSceneHubSetup().sceneAfterLoading = buildIndex;
    }
    return engine.LoadSceneNow(kLoadingScene);
}

void RegisterLoadingScene(Engine& engine) {
    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    clips.Register(FlayerClip());
    clips.Register(PulseClip());
    RegisterRegistrationClips(clips);
    RegisterPrivacyPolicyPanel(engine);
    RegisterRestoringPanel(engine);
    engine.templates().Register("RegistrationPanel",
                                [](GameObject* parent) { return BuildRegistrationPanel(parent); });
    engine.scenes().Register(kLoadingScene, "Loading", BuildLoadingScene);
}

} // namespace pcw
