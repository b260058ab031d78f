#pragma once
// The device's drawing settings that the game switches: shadows, the target frame rate and
// vertical sync. The window's renderer reads them; headless runs only keep them.
#include "engine/GameObject.h"

namespace pcw {

enum class ShadowQuality { Disable = 0, HardOnly = 1 };

struct QualitySettings {
    static inline ShadowQuality shadows = ShadowQuality::HardOnly;
    static inline int targetFrameRate = -1; // -1: the platform's default
    static inline int vSyncCount = 1;
};

// Sets the target frame rate to 60 when its object is made.
class ApplicationTargetFramRate : public engine::Behaviour {
public:
    void Awake() override { QualitySettings::targetFrameRate = 60; }
};

// Switches vertical sync off and sets the target frame rate to 60 when it starts.
class DisableVSync : public engine::Behaviour {
public:
    void Start() override {
        QualitySettings::vSyncCount = 0;
        QualitySettings::targetFrameRate = 60;
    }
};

} // namespace pcw
