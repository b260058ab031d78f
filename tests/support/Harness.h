#pragma once
// Starts the game headless with a fresh data folder, an in-memory store, a seeded random
// source and fixed 1/60 s frames, and acts on it as a player would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace testing_support {

struct HarnessOptions {
    uint64_t seed = 12345;
    bool registerGame = true; // register the game's scenes and templates
    int startScene = -1;      // load this scene at once (-1: none)
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Engine& engine() { return *engine_; }
    engine::ManualDeviceClock& deviceClock() { return *deviceClock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    engine::LogCapture& log() { return log_; }

    // Runs frames until the given game seconds have passed (at least one frame).
    void Advance(double seconds);
    void Frames(int n);
    // An active object by name or path from a root; null when not shown.
    engine::GameObject* Find(const std::string& path) const;

private:
    std::filesystem::path dataDir_;
    engine::LogCapture log_;
    engine::ManualDeviceClock* deviceClock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testing_support
