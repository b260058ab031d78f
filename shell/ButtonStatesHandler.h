#pragma once
// Colour switches between an active and an idle look: ButtonStatesHandler for a set of images and
// texts (the orders panel marks the chosen customer with it), ButtonImageColorSwaper for a
// button's child image and TextColorChanger for a text; the last two are bound to button events.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace pcw {

struct ButtonStateElement {
    engine::Ref<engine::Image> image; // may be empty
    engine::Ref<engine::Text> text;   // may be empty
    engine::Color activeColor;
    engine::Color idleColor;
};

class ButtonStatesHandler : public engine::Behaviour {
public:
    std::vector<ButtonStateElement> elements;

    void SetActiveState();
    void SetIdleState();
};

class ButtonImageColorSwaper : public engine::Behaviour {
public:
    engine::Color idleColor;
    engine::Color activeColor;
    // The button's child image.
    std::string imageName = "Image";

    // Only while the button on the same object is interactable.
    void SetActiveState();
    void SetIdleState();

private:
    void Apply(engine::Color color);
};

class TextColorChanger : public engine::Behaviour {
public:
    engine::Color activeColor;
    engine::Color idleColor;

    void SetActiveColor();
    void SetIdleColor();
};

} // namespace pcw
