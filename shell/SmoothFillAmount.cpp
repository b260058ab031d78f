/*
 * Finds the image on its own object at start, then eases its fill toward Value every frame.
 */
#include "shell/SmoothFillAmount.h"

#include "engine/Engine.h"
#include "engine/world/Math3D.h"

namespace pcw {

void SmoothFillAmount::Start() {
    image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void SmoothFillAmount::Update() {
    engine::Image* img = image.get();
    // Without an image, or once it is gone, the frame does nothing.
    if (!img) return;
    const float t = static_cast<float>(engine::Engine::Current().time().deltaTime) * speed;
    img->SetFillAmount(engine::SmoothStepToward(img->fillAmount, Value, t));
}

} // namespace pcw
