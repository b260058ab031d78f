/*
 * Builds a one-button message panel and closes it on OK. Show and ShowDialog log the message, find
 * or make a canvas, and build the panel with its clips, button and PopupDialogPanel. The OK tap
 * reaches PopupDialogPanel::Close, which plays the hide clip or destroys the panel at once.
 */
#include "shell/PopupDialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/BackKey.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"

namespace pcw {
namespace {

using namespace engine;

// Both names start with PopupDialog::kPanelName, which is also what the clips are registered
// under, so the three must change together.
constexpr const char* kShowClip = "PopupDialogShow";
constexpr const char* kHideClip = "PopupDialogHide";

GameObject* PopupParent() {
    Engine& e = Engine::Current();
    if (GameObject* canvas = e.Find("Canvas")) return canvas;
    // A scene without the usual canvas still gets its message across.
    Log::Write("[POPUP] no \"Canvas\" in the scene; the popup gets a canvas of its own");
    Canvas* own = CreateCanvas("PopupCanvas");
    own->sortingOrder = 100;
    return own->gameObject();
}

GameObject* BuildPopup(GameObject* parent, const std::string& title, const std::string& message) {
    AnimationClips& clips = Clips();
    // The clips are registered by the first popup. Later ones find the show clip and skip this.
    if (!clips.Has(kShowClip)) RegisterPanelClips(clips, PopupDialog::kPanelName, 0.2f, 0.2f);

    // Held until the function returns, so the components wake with the clip name set and the
    // window complete.
    Engine::BuildScope scope;
    GameObject* panel = CreateUIObject(PopupDialog::kPanelName, parent);
    RectTransform::Of(panel)->Stretch();
    AddImage(panel, ui_style::kShade)->cornerRadius = 0;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<EditorHelperActions>();
    auto* closer = panel->AddComponent<PopupDialogPanel>();
    auto* anim = panel->AddComponent<engine::Animation>();
    anim->clip = kShowClip;

    GameObject* window = CreateUIObject("Window", panel);
    RectTransform::Of(window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420});
    AddImage(window, ui_style::kPanel)->cornerRadius = 18;

    Text* titleText = CreateText(window, "Title", title, 40, TextAnchor::MiddleCenter, ui_style::kTextDark);
    titleText->bold = true;
    RectTransform::Of(titleText->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -28}, {680, 60});

    Text* body = CreateText(window, "Text", message, 30, TextAnchor::MiddleCenter, ui_style::kTextDark);
    // The body gets 680 by 190 of the 760 by 420 window. The 230 taken from the height makes room
    // for the title (28 + 60) and the button (32 + 80).
    RectTransform::Of(body->gameObject())->Stretch(40, 130, 40, 100);

    Button* ok = CreateButton(window, "OkButton", "OK");
    RectTransform::Of(ok->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 32}, {280, 80});
    if (GameObject* label = ok->gameObject()->Find("Text"))
        AddTranslator(label->GetComponent<Text>(), "popupOkButton");
    Ref<PopupDialogPanel> ref(closer);
    // The listener holds a Ref, not a bare pointer, so a tap that comes after the panel is gone
    // does nothing.
    ok->onClick.AddListener(closer, [ref] {
        if (PopupDialogPanel* p = ref.get()) p->Close();
    });
    BackKey::Add(panel, ok);
    return panel;
}

} // namespace

const char* PopupDialog::Title(PopupType type) {
    return type == PopupType::Warning ? "WARNING" : "ERROR";
}

void PopupDialog::Show(PopupType type, const std::string& text) {
    ShowDialog(Title(type), text);
}

GameObject* PopupDialog::ShowDialog(const std::string& title, const std::string& text) {
    // Logged before the engine check, so the message leaves a trace even when there is nothing to
    // draw it on.
    Log::Write("[POPUP] " + title + ": " + Excerpt(text));
    if (!Engine::HasCurrent()) return nullptr;
    return BuildPopup(PopupParent(), title, text);
}

void PopupDialogPanel::Close() {
    // OK can be tapped again while the hide clip runs. Without this guard each tap would play the
    // clip anew and delay the removal.
    if (closing_) return;
    closing_ = true;
    auto* anim = GetComponent<engine::Animation>();
    if (!anim || !anim->Play(kHideClip)) Destroy(gameObject());
}

} // namespace pcw
