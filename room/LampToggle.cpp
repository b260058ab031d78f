/*
 * Flips the light child's own active flag; a missing child is ignored.
 */
#include "room/LampToggle.h"

namespace pcw {

void LampToggle::Toggle() {
    engine::GameObject* light = gameObject()->Find(kLightName);
    if (light) light->SetActive(!light->activeSelf());
}

} // namespace pcw
