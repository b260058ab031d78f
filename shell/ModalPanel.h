#pragma once
// Builders shared by the room's modal panels: a shaded full-screen panel with a window, a title and
// a close button, the panel's show clip on its Animation, and the hide that removes it.
//
//   ModalPanel p = BuildModalPanel(parent, "DisassemblePanel", {1100, 760}, "Disassemble PC",
//                                  LanguageKey("disassembleTitle"));
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"

namespace pcw {

struct ModalPanel {
    engine::GameObject* root = nullptr;   // the shade: Modal, CanvasGroup, Animation, EditorHelperActions
    engine::GameObject* window = nullptr; // "Window"
    engine::Text* title = nullptr;        // "Window/Title"
};

// The root is named `name`; it plays name + "Show" when it appears. An empty key leaves the title
// untranslated.
ModalPanel BuildModalPanel(engine::GameObject* parent, const std::string& name, engine::Vec2 windowSize,
                           const std::string& title, const std::string& titleKey);

// A button of a panel, placed at an anchor of its parent; its label translated by the key.
engine::Button* BuildPanelButton(engine::GameObject* parent, const std::string& name,
                                 const std::string& label, const std::string& key, engine::Color color,
                                 engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A label text at a place in its parent, translated by the key (none when empty).
engine::Text* BuildLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                         const std::string& key, float fontSize, engine::Vec2 anchor, engine::Vec2 position,
                         engine::Vec2 size, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                         engine::Color color = engine::ui_style::kTextDark);

// A figure's row across a dialog at a height: its muted label "<name>Label" on the left, translated
// by the key, and the bold value text `name` on the right, which is returned.
engine::Text* BuildFigureRow(engine::GameObject* parent, const std::string& name, const std::string& label,
                             const std::string& key, float y);

// Plays the hide clip, whose last frame removes the panel; without the clip the panel goes at once.
void HidePanel(engine::GameObject* panel, const std::string& clip);

// Calls fn on the behaviour when the button is tapped, while the behaviour lives.
template <class T, class Fn> void OnTap(engine::Button* button, T* owner, Fn fn) {
    if (!button || !owner) return;
    engine::Ref<T> ref(owner);
    button->onClick.AddListener(owner, [ref, fn] {
        if (T* self = ref.get()) fn(*self);
    });
}

} // namespace pcw
