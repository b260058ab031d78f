#pragma once
// The game's run state: what one player's run holds (the record, the catalogue, the active PC, the
// tutorial flag, the settings, the hooks between screens). There is one session per engine, made
// with it and gone with it, so two engines in one process are two independent players, and a fresh
// engine starts a fresh run. The game's static call forms (DataBaseController::localUser(),
// HardWareDB::cpus(), TutorialController::isPlaying() ...) read and write the session of the engine
// in use.
//
// Each folder keeps its own share as a part, a type of its own made on first use, so the session
// names nothing above the core:
//   struct RunState { int activePCIndex() = -1; };
//   GameSession::Current().Part<RunState>().activePCIndex() = 2;
#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace pcw {

class GameSession {
public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    static GameSession& Of(engine::Engine& engine);
    // The session of the engine in use. Calling it with no engine alive is a fault of the caller.
    static GameSession& Current();
    // The session of the engine in use; null when no engine runs.
    static GameSession* Find();

    // The part of type T, made (value-initialised) on first use.
    template <class T> T& Part() {
        const void* key = &kPartKey<T>;
        for (const Entry& e : parts_)
            if (e.key == key) return *static_cast<T*>(e.part.get());
        auto part = std::make_shared<T>();
        T* raw = part.get();
        parts_.push_back({key, std::move(part)});
        return *raw;
    }

private:
    template <class T> static constexpr char kPartKey = 0;
    struct Entry {
        const void* key;
        std::shared_ptr<void> part;
    };
    std::vector<Entry> parts_;
};

} // namespace pcw
