/*
 * Both ways into the loading state, the component's own methods and SetButtonLoading, end in
 * SetLoading when the button carries a ButtonLoading. SetLoading finds the spinner by name among
 * the direct children, so the name AddLoadingSpinner gives its object has to stay equal to
 * LoadingObjectName. No count of nested starts is kept: one stop ends the state.
 */
#include "shell/ButtonLoading.h"

#include <vector>

#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "shell/ModalPanel.h"

namespace pcw {

void ButtonLoading::StartLoading() {
    SetLoading(true);
}

void ButtonLoading::StopLoading() {
    SetLoading(false);
}

void ButtonLoading::SetLoading(bool loading) {
    engine::GameObject* self = gameObject();
    if (!self) return;
    if (auto* button = self->GetComponent<engine::Button>()) button->interactable = !loading;
    // Listed first: enabling a child may run code that changes the children.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (const auto& child : self->children())
        children.emplace_back(child.get());
    engine::GameObject* spinner = nullptr;
    // The spinner gets the same switch as its siblings here and is corrected after the loop; of
    // several children with the name, the first one counts.
    for (auto& ref : children) {
        engine::GameObject* child = ref.get();
        if (!child) continue;
        child->SetActive(!loading);
        if (!spinner && child->name == LoadingObjectName) spinner = child;
    }
    if (spinner)
        spinner->SetActive(loading);
    else
        engine::Log::Write("[BUTTON LOADING] No child named " + engine::Excerpt(LoadingObjectName, 60) +
                           " on " + engine::Excerpt(self->Path(), 120));
}

engine::Button* BuildLoadingButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& label, const std::string& key, engine::Color color,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Button* b = BuildPanelButton(parent, name, label, key, color, anchor, position, size);
    AddLoadingSpinner(b, size.y * 0.5f);
    return b;
}

// A null button is ignored, so callers may pass one that was never built.
void SetButtonLoading(engine::Button* button, bool loading) {
    if (!button) return;
    if (auto* l = button->GetComponent<ButtonLoading>()) {
        if (loading)
            l->StartLoading();
        else
            l->StopLoading();
    } else {
        button->interactable = !loading;
    }
}

ButtonLoading* AddLoadingSpinner(engine::Button* button, float diameter) {
    if (!button) return nullptr;
    engine::GameObject* spinner = engine::CreateUIObject("LoadingCircle", button->gameObject());
    engine::RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
    engine::Image* dot = engine::AddImage(spinner, engine::ui_style::kTextLight);
    // Half the side as corner radius turns the square into a circle: 52 gives 26.
    dot->cornerRadius = diameter / 2;
    // Lets taps pass through to the button's own graphic.
    dot->raycastTarget = false;
    spinner->SetActive(false);
    return button->gameObject()->AddComponent<ButtonLoading>();
}

} // namespace pcw
