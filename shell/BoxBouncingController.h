#pragma once
// A box that bounces in place: after startDelay it plays its "BoxBouncing" clip, and every frame
// it keeps its local height where it started, so the clip may move it sideways but never away.
#include "engine/GameObject.h"

namespace pcw {

class BoxBouncingController : public engine::Behaviour {
public:
    static constexpr const char* kClip = "BoxBouncing";

    float startDelay = 0; // seconds
    float y = 0;          // the local height at start

    void Start() override;
    void Update() override;

private:
    engine::Routine PlayLater();
};

} // namespace pcw
