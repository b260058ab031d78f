#pragma once
// Frame time and device date-time come from injected clocks: the window uses the monotonic
// clock, tests step fixed frames and move the device clock by hand.
#include <chrono>
#include <cstdint>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since an arbitrary origin; asked once per frame.
    virtual double Now() = 0;
};

class MonotonicClock final : public FrameClock {
public:
    double Now() override;
};

// Each call advances by one step: frame N reads N * step, free of accumulated rounding.
class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return static_cast<double>(ticks_++) * step_; }
    double step() const { return step_; }

private:
    double step_;
    int64_t ticks_ = 0;
};

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~DeviceClock() = default;
    virtual TimePoint Now() const = 0;
};

class SystemDeviceClock final : public DeviceClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A device clock that tests set and move.
class ManualDeviceClock final : public DeviceClock {
public:
    explicit ManualDeviceClock(TimePoint start = std::chrono::system_clock::now()) : now_(start) {}
    TimePoint Now() const override { return now_; }
    void Set(TimePoint t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }

private:
    TimePoint now_;
};

// What the frame loop tells behaviours about time.
struct Time {
    double deltaTime = 0;         // scaled seconds of this frame
    double unscaledDeltaTime = 0; // real seconds of this frame
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real seconds since start, as summed frames
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
};

} // namespace engine
