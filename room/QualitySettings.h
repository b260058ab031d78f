#pragma once
// The device's drawing settings that the game switches: shadows, the target frame rate and
// vertical sync. The window's renderer reads them; headless runs only keep them.
#include "core/GameSession.h"
#include "engine/GameObject.h"

namespace pcw {

enum class ShadowQuality { Disable = 0, HardOnly = 1 };

// Kept with the run (the session).
struct QualitySettings {
    static ShadowQuality& shadows() { return Run().shadows; }
    static int& targetFrameRate() { return Run().targetFrameRate; } // -1: the platform's default
    static int& vSyncCount() { return Run().vSyncCount; }

private:
    struct QualityRun {
        ShadowQuality shadows = ShadowQuality::HardOnly;
        int targetFrameRate = -1;
        int vSyncCount = 1;
    };
    static QualityRun& Run() { return GameSession::Current().Part<QualityRun>(); }
};

// Sets the target frame rate to 60 when its object is made.
class ApplicationTargetFramRate : public engine::Behaviour {
public:
    void Awake() override { QualitySettings::targetFrameRate() = 60; }
};

// Switches vertical sync off and sets the target frame rate to 60 when it starts.
class DisableVSync : public engine::Behaviour {
public:
    void Start() override {
        QualitySettings::vSyncCount() = 0;
        QualitySettings::targetFrameRate() = 60;
    }
};

} // namespace pcw
