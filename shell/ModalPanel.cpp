/*
 * Assembles the common parts of modal panels and takes the panels down again. BuildModalPanel
 * makes the shade, window and title and returns them for the caller to fill, using the button,
 * label and figure-row builders. Each text with a key gets a translator, so it follows the
 * language. HidePanel ends the panel's life, through its clip or directly.
 */
#include "shell/ModalPanel.h"

#include "engine/anim/Animation.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

using namespace engine;

ModalPanel BuildModalPanel(GameObject* parent, const std::string& name, Vec2 windowSize,
                           const std::string& title, const std::string& titleKey) {
    ModalPanel p;
    p.root = CreateUIObject(name, parent);
    RectTransform::Of(p.root)->Stretch();
    AddImage(p.root, ui_style::kShade)->cornerRadius = 0;
    p.root->AddComponent<Modal>();
    p.root->AddComponent<CanvasGroup>();
    p.root->AddComponent<EditorHelperActions>(); // DestroyMySelf at the end of the hide clip
    auto* anim = p.root->AddComponent<engine::Animation>();
    // Only the name is set here, so "DisassemblePanel" needs a clip registered as
    // "DisassemblePanelShow". Renaming the panel means renaming its clip.
    anim->clip = name + "Show";

    p.window = CreateUIObject("Window", p.root);
    RectTransform::Of(p.window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, windowSize);
    AddImage(p.window, ui_style::kPanel)->cornerRadius = 24;
    p.title = CreateText(p.window, "Title", title, 42, TextAnchor::MiddleCenter);
    p.title->bold = true;
    // The title is 160 narrower than the window and centred, which leaves 80 free on each side: a
    // window 1100 wide gets a title of 940.
    RectTransform::Of(p.title->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {windowSize.x - 160, 64});
    if (!titleKey.empty()) AddTranslator(p.title, titleKey);
    return p;
}

Button* BuildPanelButton(GameObject* parent, const std::string& name, const std::string& label,
                         const std::string& key, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
    Button* b = CreateButton(parent, name, label, color);
    RectTransform::Of(b->gameObject())->Place(anchor, anchor, position, size);
    if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 18;
    // The label is found by its child name "Text". If that child is missing, the button is still
    // returned, but unstyled and untranslated.
    if (GameObject* t = b->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) {
            text->bold = true;
            text->fontSize = 28;
            if (!key.empty()) AddTranslator(text, key);
        }
    return b;
}

Text* BuildLabel(GameObject* parent, const std::string& name, const std::string& text, const std::string& key,
                 float fontSize, Vec2 anchor, Vec2 position, Vec2 size, TextAnchor alignment, Color color) {
    Text* t = CreateText(parent, name, text, fontSize, alignment, color);
    RectTransform::Of(t->gameObject())->Place(anchor, anchor, position, size);
    if (!key.empty()) AddTranslator(t, key);
    return t;
}

Text* BuildFigureRow(GameObject* parent, const std::string& name, const std::string& label,
                     const std::string& key, float y) {
    BuildLabel(parent, name + "Label", label, key, 26, {0, 1}, {40, y}, {420, 50}, TextAnchor::MiddleLeft,
               ui_style::kMuted);
    // The empty key matters: with a translator, a language change could overwrite the figure the
    // caller writes here. Label and value take 420 and 300 plus 40 at each edge, so a parent
    // narrower than 800 makes them overlap.
    Text* value = BuildLabel(parent, name, "", "", 30, {1, 1}, {-40, y}, {300, 50}, TextAnchor::MiddleRight);
    value->bold = true;
    return value;
}

void HidePanel(GameObject* panel, const std::string& clip) {
    if (!panel) return;
    // When Play succeeds, removal is left to the clip. A hide clip without its DestroyMySelf event
    // would leave the panel in the scene.
    if (auto* a = panel->GetComponent<engine::Animation>(); a && a->Play(clip)) return;
    Destroy(panel);
}

} // namespace pcw
