#pragma once
// Shorthands for the monitor panel's screens (the systems' screens, the desktop, the BIOS): a
// coloured box, a placement by one anchor, and a label that takes no taps.
#include <string>

#include "engine/ui/UIBuilder.h"
#include "shell/ModalPanel.h"

namespace pcw::screen_build {

inline engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Color c,
                               float radius = 0) {
    engine::GameObject* o = engine::CreateUIObject(name, parent);
    engine::AddImage(o, c)->cornerRadius = radius;
    return o;
}

inline void Place(engine::GameObject* o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform::Of(o)->Place(anchor, anchor, position, size);
}

inline engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                           const std::string& key, float size, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 box, engine::Color color,
                           engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false) {
    engine::Text* t = BuildLabel(parent, name, text, key, size, anchor, position, box, align, color);
    t->bold = bold;
    t->raycastTarget = false;
    return t;
}

// A key that may be null: no translation.
inline engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                           const char* key, float size, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 box, engine::Color color,
                           engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false) {
    return Label(parent, name, text, std::string(key ? key : ""), size, anchor, position, box, color, align,
                 bold);
}

} // namespace pcw::screen_build
