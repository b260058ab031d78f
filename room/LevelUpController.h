#pragma once
// The level-up panel (registry template "LevelUpPanel"): the level just completed and the new one in
// their colours, the rewards the completed level paid, and confetti in front of the room camera.
// The main room opens it from the record's level-up action, in whatever scene the level is reached.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Engine;
}

namespace pcw {

class LevelUpController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "LevelUpPanel";
    static constexpr const char* kHideClip = "LevelUpPanelHide";
    static constexpr const char* kConfettiTemplate = "ConfettiPack";

    // Each has an image coloured with the level's colour and a child text "LevelName".
    engine::Ref<engine::GameObject> OldLevel;
    engine::Ref<engine::GameObject> NewLevel;
    engine::Ref<engine::Text> REPValue;
    engine::Ref<engine::Text> USDValue;
    engine::Ref<engine::Text> BTCValue;
    std::string ConfettiPackPrefab = kConfettiTemplate;
    engine::Ref<engine::GameObject> InstantiatedFX;

    // Confetti under "Camera Target" (none in a scene without one).
    void SpawnFX();
    void HideFX();
    // Confetti off, then the hide clip, at whose end the panel goes.
    void Close();

    void Start() override;
    void OnDestroy() override { HideFX(); }

    static void RegisterTemplates(engine::Engine& engine);

private:
    bool closing_ = false;
};

// The falling confetti: small coloured pieces that drift down and start again at the top.
class ConfettiPack : public engine::Behaviour {
public:
    float top = 3.6f;
    float bottom = 0.f;
    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<float> fallSpeeds; // per piece, units per second
    std::vector<float> spinSpeeds; // per piece, degrees per second

    void Update() override;
};

} // namespace pcw
