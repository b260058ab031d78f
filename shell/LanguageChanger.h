#pragma once
// The flag button: each tap moves to the next language of the list (after the last comes the
// first), stores its index under "ActiveLanguage" and shows its flag on the child "Image".
#include <functional>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}

namespace pcw {

class LanguageChanger : public engine::Behaviour {
public:
    // One action run after the player changed the language; assigning replaces what it held.
    static std::function<void()>& OnLanguageChange();

    void Change();
    // Shows the flag of the language in use (the default language's when it is not listed).
    void ShowActiveFlag();

    void Start() override;

private:
    engine::Routine ShowFlagWhenLoaded();
};

// A button "LanguageButton" with its flag image "Image", bound to Change.
engine::Button* CreateLanguageButton(engine::GameObject* parent);

} // namespace pcw
