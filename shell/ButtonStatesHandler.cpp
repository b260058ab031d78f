/*
 * Each switch writes colours straight into the graphics and stores no current state, so repeating
 * a call is harmless and a colour table edited later shows only after the next call. The set
 * version paints without asking about a button, while the image version goes through Apply, which
 * does.
 */
#include "shell/ButtonStatesHandler.h"

#include "engine/ui/Selectable.h"

namespace pcw {
namespace {

// An element may hold an image, a text, both or neither; what is there gets the same colour.
void Paint(const std::vector<ButtonStateElement>& elements, bool active) {
    for (const auto& e : elements) {
        const engine::Color c = active ? e.activeColor : e.idleColor;
        if (engine::Image* image = e.image.get()) image->color = c;
        if (engine::Text* text = e.text.get()) text->color = c;
    }
}

} // namespace

void ButtonStatesHandler::SetActiveState() {
    Paint(elements, true);
}

void ButtonStatesHandler::SetIdleState() {
    Paint(elements, false);
}

void ButtonImageColorSwaper::SetActiveState() {
    Apply(activeColor);
}

void ButtonImageColorSwaper::SetIdleState() {
    Apply(idleColor);
}

void ButtonImageColorSwaper::Apply(engine::Color color) {
    engine::GameObject* self = gameObject();
    if (!self) return;
    // A switched-off button keeps its look; without a button nothing holds the image back.
    if (auto* button = self->GetComponent<engine::Button>(); button && !button->IsInteractable()) return;
    // A missing child, or one without an Image, leaves everything unchanged.
    engine::GameObject* child = self->Find(imageName);
    if (auto* image = child ? child->GetComponent<engine::Image>() : nullptr) image->color = color;
}

void TextColorChanger::SetActiveColor() {
    if (auto* text = GetComponent<engine::Text>()) text->color = activeColor;
}

void TextColorChanger::SetIdleColor() {
    if (auto* text = GetComponent<engine::Text>()) text->color = idleColor;
}

} // namespace pcw
