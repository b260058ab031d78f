#pragma once
// Stand-ins for the update notes and the update bonus until the prize games bring the real panels:
// the two controllers with the hooks the main room hands its actions to, and plain modal panels
// under the real template names for tests (the game registers none, so the room opens nothing
// after the consent until the real panels exist). The stand-in bonus hands out nothing.
#include <functional>

#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class UpdateDescriptionController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UpdateDescriptionPanelPrefab";
    std::function<void()> onClose;

    // Replaces the earlier action.
    void OnClose(std::function<void()> action) { onClose = std::move(action); }
    // Plays "UpdateDescriptionPanelHide", switches taps back on, then runs the action.
    void Close();
    void Start() override;

private:
    bool closed_ = false;
};

class UpdateBonusController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UpdateBonusPanel";
    std::function<void()> onCollect;

    // Replaces the earlier action; it runs when the panel closes after the collect.
    void OnCollect(std::function<void()> action) { onCollect = std::move(action); }
    void Collect();
    void Start() override;

private:
    bool closed_ = false;
};

// Registers both stand-in templates and their clips, each only where no real panel is registered
// (tests).
void RegisterUpdatePanelStubs(engine::Engine& engine);

} // namespace pcw
