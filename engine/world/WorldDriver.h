#pragma once
// Acts on the 3D world as a player's pointer would, for tests and scripted runs: it finds where
// the main camera shows an object and queues pointer events there, which the input phase of the
// next frame hands out (so the UI still takes what lies over the world). Every action returns an
// error text, empty when it was queued.
#include <string>

#include "engine/Engine.h"
#include "engine/world/Math3D.h"

namespace engine {

class WorldDriver {
public:
    // The pointer starts where the input last saw it.
    explicit WorldDriver(Engine& engine);

    // An active object by path or name, else the first active one with that tag; null when none.
    GameObject* Find(const std::string& nameOrTag) const;

    // The screen point of an object: its collider's centre (else its position) seen by the main
    // camera. Fails when there is no camera, no such active object, or it lies behind the camera.
    std::string ScreenPointOf(const std::string& object, float& x, float& y) const;
    std::string ScreenPointOf(const Vector3& world, float& x, float& y) const;
    // Why a press at the object's screen point would not reach it (empty: it would): the UI or
    // another box lies over it there. Gives the point.
    std::string CheckPress(const std::string& object, float& x, float& y) const;

    // Presses on the object at its screen point.
    std::string Press(const std::string& object);
    // Moves the pointer (held or not) to a screen point.
    void MoveTo(float x, float y);
    // Releases where the pointer last was.
    void Release();

    float x() const { return x_; }
    float y() const { return y_; }

private:
    Engine& engine_;
    float x_ = 0, y_ = 0;
};

} // namespace engine
