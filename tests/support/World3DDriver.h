#pragma once
// Acts on the 3D world as a player's pointer would: presses, drags and releases at the screen
// point where the main camera shows an object, through the engine's input (so the UI still takes
// what lies over the world). Each call runs one frame. The work is engine::WorldDriver's, which
// scripted runs use too; here its errors become assertion results.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/Math3D.h"
#include "tests/support/Harness.h"

namespace testing_support {

// The screen point of an object (by path, name or tag): its collider's centre (else its position)
// seen by the main camera. Fails when there is no camera, no such active object, or it lies behind
// the camera.
::testing::AssertionResult ScreenPointOf(Harness& h, const std::string& objectName, float& x, float& y);

// Presses on the object; fails when the UI or another box is over it at that point.
::testing::AssertionResult Press3D(Harness& h, const std::string& objectName);
// Moves the held pointer to an object, a world point or a screen point, in the given number of
// equal steps (one frame each).
::testing::AssertionResult Drag3D(Harness& h, const std::string& objectName, int steps = 1);
::testing::AssertionResult Drag3D(Harness& h, const engine::Vector3& worldPoint, int steps = 1);
void Drag3D(Harness& h, float x, float y, int steps = 1);
// Releases where the pointer last was.
void Release3D(Harness& h);

} // namespace testing_support
