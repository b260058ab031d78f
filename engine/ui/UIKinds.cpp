#include "engine/ui/UIKinds.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
uint32_t Compute(const Behaviour* b) {
    using namespace ui_kind;
    uint32_t k = 0;
    if (dynamic_cast<const RectTransform*>(b)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(b)) k |= kCanvas;
    if (dynamic_cast<const Graphic*>(b)) k |= kGraphic;
    if (dynamic_cast<const Text*>(b)) k |= kText;
    if (dynamic_cast<const CanvasGroup*>(b)) k |= kCanvasGroup;
    if (dynamic_cast<const RectMask2D*>(b)) k |= kRectMask;
    if (dynamic_cast<const ScrollRect*>(b)) k |= kScrollRect;
    if (dynamic_cast<const Selectable*>(b)) k |= kSelectable;
    if (dynamic_cast<const Modal*>(b)) k |= kModal;
    if (dynamic_cast<const LayoutGroup*>(b)) k |= kLayoutGroup;
    if (dynamic_cast<const ContentSizeFitter*>(b)) k |= kFitter;
    if (dynamic_cast<const LayoutElement*>(b)) k |= kLayoutElement;
    if (dynamic_cast<const InputField*>(b)) k |= kInputField;
    if (dynamic_cast<const UIPointerHandler*>(b)) k |= kPointerHandler;
    return k;
}
} // namespace

uint32_t UIKindOf(const Behaviour* b) {
    // Game thread only, like the rest of the UI. Keyed by class: the same class may show up
    // under two type_info objects across libraries, which only costs a second entry. A small
    // direct-mapped table answers first, the map on a miss.
    struct Slot {
        const std::type_info* type;
        uint32_t kind;
    };
    static Slot slots[256];
    const std::type_info* t = &typeid(*b);
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(t) >> 4) & 255u];
    if (slot.type == t) return slot.kind;
    static std::unordered_map<const std::type_info*, uint32_t> cache;
    auto it = cache.find(t);
    uint32_t k = it != cache.end() ? it->second : cache.emplace(t, Compute(b)).first->second;
    slot = {t, k};
    return k;
}

} // namespace engine
