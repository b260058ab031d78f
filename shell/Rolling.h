#pragma once
// Turns its object steadily about its own axes: RotatingVector * RotatingSpeed degrees a second.
#include "engine/GameObject.h"
#include "engine/world/Math3D.h"

namespace pcw {

class Rolling : public engine::Behaviour {
public:
    engine::Vector3 RotatingVector;
    float RotatingSpeed = 0;

    void Update() override;
};

} // namespace pcw
