#include "economy/ProductBoxController.h"

#include "shell/RayCastController.h"

namespace pcw {

void ProductBoxController::Release() {
    const bool run = MouseDowned && onMouseClick && RayCastController::RayCastsEnabled();
    MouseDowned = false;
    if (!run) return;
    // The action may lay the boxes out anew (and clear this one): run a copy.
    auto action = onMouseClick;
    action();
}

} // namespace pcw
