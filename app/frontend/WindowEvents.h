#pragma once
// SDL events to engine input: the left mouse button is the finger, the wheel scrolls, Escape
// (and the Android back key) is the back key, typed text goes to the focused field.
#include <SDL.h>

namespace engine {
class Engine;
}

namespace app {

// Window units to screen pixels (they differ on high-density displays).
struct PointerScale {
    float x = 1, y = 1;
};

// Queues one SDL event as engine input; false when the event is not input.
bool FeedEvent(engine::Engine& engine, const SDL_Event& event, PointerScale scale = {});

} // namespace app
