#pragma once
// The colour screen after a new build: eight free case colours and a gradient behind a rewarded ad,
// the case model taking the colour at once, and the confirmation that stores it in the record. The
// reward panel's counter runs to 750 EXP as a display only: it pays nothing.
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace pcw {

class BuildingController;

// On each colour button. The gradient's is locked until an ad is watched in this visit; once
// unlocked, picking the gradient again needs no other ad.
class BuildingHelper : public engine::Behaviour {
public:
    static constexpr int kGradient = 8;

    engine::Ref<BuildingController> buildingController;
    engine::Ref<engine::GameObject> GradientButton;    // first child its mark; "Free", "LoadingCircle"
    engine::Ref<engine::GameObject> ColorPalletePanel; // the eight buttons, first child their mark
    bool colorUnlocked = true;
    int colorIndex = 0; // the colour this button picks

    void Awake() override;
    void Start() override;
    // The button's tap: its colour, or for the locked gradient the ad.
    void OnTapped();
    void SetPCColor(int index);

private:
    void Unlock();
    bool waiting_ = false;
};

// On the reward panel: counts 4 EXP a step up to 750.
class BuildingRewardController : public engine::Behaviour {
public:
    static constexpr int kTarget = 750;
    static constexpr int kStep = 4;

    engine::Ref<engine::Text> expText;
    float animationSpeed = 120; // steps a second

    void OnEnable() override;
    engine::Routine expAnimation();

private:
    bool started_ = false;
};

} // namespace pcw
