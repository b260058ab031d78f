#pragma once
// A bar that glides to its value: each frame the fill moves by the smooth step of
// frame time * speed toward Value, so it never overshoots.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace pcw {

class SmoothFillAmount : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image; // taken at start
    float Value = 0;                  // target fill, 0 to 1
    float speed = 0;

    void Start() override;
    void Update() override;
};

} // namespace pcw
