#include "tests/support/Harness.h"

#include <cmath>
#include <random>

#include "app/GameRegistry.h"
#include "core/Random.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"

namespace testing_support {

Harness::Harness(HarnessOptions options) {
    engine::Log::SetEcho(false);
    std::random_device rd;
    dataDir_ = std::filesystem::temp_directory_path() / ("pcw-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dataDir_);
    pcw::Random::Shared().Seed(options.seed);

    engine::EngineOptions eo;
    eo.frameClock = std::make_unique<engine::FixedStepClock>();
    auto clock = std::make_unique<engine::ManualDeviceClock>();
    deviceClock_ = clock.get();
    eo.deviceClock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(eo));

    auto device = std::make_unique<engine::Device>();
    device->SetDataFolder(dataDir_);
    device->SetUrlMode(engine::Device::UrlMode::Record);
    engine_->SetDevice(std::move(device));
    engine_->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    if (options.registerGame) pcw::RegisterGame(*engine_);
    if (options.startScene >= 0) engine_->LoadSceneNow(options.startScene);
}

Harness::~Harness() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void Harness::Advance(double seconds) {
    // With time stopped (scale 0), real time is what passes.
    bool scaled = engine_->time().timeScale > 0;
    auto now = [&] { return scaled ? engine_->time().time : engine_->time().realtimeSinceStartup; };
    double until = now() + seconds;
    do {
        engine_->Step();
    } while (now() + 1e-9 < until);
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
}

engine::GameObject* Harness::Find(const std::string& path) const { return engine_->Find(path); }

} // namespace testing_support
