/*
 * Drives the pointer through a short-lived engine::WorldDriver per call and runs frames on the
 * harness, so that the game sees each step. Press3D comes first, then any drags, then Release3D;
 * the pointer's place between the calls is kept by the engine's input, not here.
 */
#include "tests/support/World3DDriver.h"

#include "engine/world/WorldDriver.h"

namespace testing_support {

namespace {
::testing::AssertionResult Result(const std::string& error) {
    if (error.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}
} // namespace

::testing::AssertionResult ScreenPointOf(Harness& h, const std::string& objectName, float& x, float& y) {
    return Result(engine::WorldDriver(h.engine()).ScreenPointOf(objectName, x, y));
}

::testing::AssertionResult Press3D(Harness& h, const std::string& objectName) {
    std::string err = engine::WorldDriver(h.engine()).Press(objectName);
    // A press that failed runs no frame, so no game time passes.
    if (err.empty()) h.Frames(1);
    return Result(err);
}

void Drag3D(Harness& h, float x, float y, int steps) {
    if (steps < 1) steps = 1;
    // The driver starts where the input last saw the pointer: the press, or the last move.
    engine::WorldDriver d(h.engine());
    // Read once, so every step is measured from the same start: from 100 to 200 in 4 steps gives
    // 125, 150, 175 and 200.
    const float x0 = d.x(), y0 = d.y();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        d.MoveTo(x0 + (x - x0) * t, y0 + (y - y0) * t);
        h.Frames(1);
    }
}

::testing::AssertionResult Drag3D(Harness& h, const std::string& objectName, int steps) {
    float x, y;
    // The target is looked up once, before the first frame; an object that moves during the drag
    // is not followed.
    if (auto r = ScreenPointOf(h, objectName, x, y); !r) return r;
    Drag3D(h, x, y, steps);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Drag3D(Harness& h, const engine::Vector3& worldPoint, int steps) {
    float x, y;
    if (auto r = Result(engine::WorldDriver(h.engine()).ScreenPointOf(worldPoint, x, y)); !r) return r;
    Drag3D(h, x, y, steps);
    return ::testing::AssertionSuccess();
}

void Release3D(Harness& h) {
    engine::WorldDriver(h.engine()).Release();
    h.Frames(1);
}

} // namespace testing_support
