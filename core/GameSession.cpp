#include "core/GameSession.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"

namespace pcw {

GameSession::~GameSession() {
    // Newest first: a part made later may lean on one made before.
    while (!parts_.empty())
        parts_.pop_back();
}

GameSession& GameSession::Of(engine::Engine& engine) {
    return engine.Attached<GameSession>();
}

GameSession& GameSession::Current() {
    if (!engine::Engine::HasCurrent()) {
        std::fputs("pcworkshop: the game's run state was asked for with no engine running\n", stderr);
        std::abort();
    }
    return Of(engine::Engine::Current());
}

GameSession* GameSession::Find() {
    return engine::Engine::HasCurrent() ? &Of(engine::Engine::Current()) : nullptr;
}

} // namespace pcw
