#pragma once
// Which UI roles a behaviour plays, found once per class and cached: the UI walks every object
// each frame, and asking each behaviour by dynamic_cast for each role cost more than the rest of
// the frame.
#include <cstdint>

#include "engine/GameObject.h"

namespace engine {

class RectTransform;
class Canvas;
class Graphic;
class Text;
class CanvasGroup;
class RectMask2D;
class ScrollRect;
class Selectable;
class Modal;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class InputField;

namespace ui_kind {
enum : uint32_t {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kGraphic = 1u << 2,
    kText = 1u << 3,
    kCanvasGroup = 1u << 4,
    kRectMask = 1u << 5,
    kScrollRect = 1u << 6,
    kSelectable = 1u << 7,
    kModal = 1u << 8,
    kLayoutGroup = 1u << 9,
    kFitter = 1u << 10,
    kLayoutElement = 1u << 11,
    kInputField = 1u << 12,
    kPointerHandler = 1u << 13, // mixed in: reach it with dynamic_cast
};
template <class T> constexpr uint32_t FlagOf();
template <> constexpr uint32_t FlagOf<RectTransform>() {
    return kRectTransform;
}
template <> constexpr uint32_t FlagOf<Canvas>() {
    return kCanvas;
}
template <> constexpr uint32_t FlagOf<Graphic>() {
    return kGraphic;
}
template <> constexpr uint32_t FlagOf<Text>() {
    return kText;
}
template <> constexpr uint32_t FlagOf<CanvasGroup>() {
    return kCanvasGroup;
}
template <> constexpr uint32_t FlagOf<RectMask2D>() {
    return kRectMask;
}
template <> constexpr uint32_t FlagOf<ScrollRect>() {
    return kScrollRect;
}
template <> constexpr uint32_t FlagOf<Selectable>() {
    return kSelectable;
}
template <> constexpr uint32_t FlagOf<Modal>() {
    return kModal;
}
template <> constexpr uint32_t FlagOf<LayoutGroup>() {
    return kLayoutGroup;
}
template <> constexpr uint32_t FlagOf<ContentSizeFitter>() {
    return kFitter;
}
template <> constexpr uint32_t FlagOf<LayoutElement>() {
    return kLayoutElement;
}
template <> constexpr uint32_t FlagOf<InputField>() {
    return kInputField;
}
} // namespace ui_kind

// The roles of a behaviour's class.
uint32_t UIKindOf(const Behaviour* b);

// The first live behaviour of the role on o (enabled ones only, unless asked otherwise). Every
// role but the pointer handler is a class derived from Behaviour alone, so the cast is static.
template <class T> T* FindUI(const GameObject* o, bool enabledOnly = true) {
    if (!o) return nullptr;
    for (const auto& b : o->behaviours()) {
        if (!b->IsAlive() || (enabledOnly && !b->enabled())) continue;
        if (UIKindOf(b.get()) & ui_kind::FlagOf<T>()) return static_cast<T*>(b.get());
    }
    return nullptr;
}

} // namespace engine
