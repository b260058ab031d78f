#pragma once
// Puts a button into its loading state while a request, a purchase or an ad runs: the button stops
// reacting and shows its spinner instead of its content. The caller pairs the two calls itself.
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Button;
}

namespace pcw {

class ButtonLoading : public engine::Behaviour {
public:
    // The direct child that is the spinner.
    std::string LoadingObjectName = "LoadingCircle";

    // Not interactable; every direct child hidden, then the spinner shown.
    void StartLoading();
    // Interactable; every direct child shown (also one hidden before), then the spinner hidden.
    void StopLoading();

private:
    void SetLoading(bool loading);
};

// A panel button (BuildPanelButton) with its spinner and its ButtonLoading.
engine::Button* BuildLoadingButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& label, const std::string& key, engine::Color color,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// Starts or stops the button's loading state; a button without one only stops or starts reacting.
void SetButtonLoading(engine::Button* button, bool loading);

// Gives a button its spinner (a hidden round "LoadingCircle" of the given diameter in the label's
// colour) and its ButtonLoading; for template builders.
ButtonLoading* AddLoadingSpinner(engine::Button* button, float diameter = 52);

} // namespace pcw
