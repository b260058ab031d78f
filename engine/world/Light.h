#pragma once
// A light on the boxes. Directional lights shine along their object's forward; point and spot
// lights from their position, fading out at their range (spots within their cone only). A light
// that is off, or whose object is inactive, adds nothing, so the room goes darker.
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/world/Math3D.h"

namespace engine {

class Light : public Behaviour {
public:
    enum class Type { Directional, Point, Spot };
    Type type = Type::Directional;
    bool on = true;
    float intensity = 1.f;
    Color color{1, 1, 1, 1};
    float range = 10.f;     // point and spot
    float spotAngle = 60.f; // spot: full cone angle in degrees

    Vector3 direction() const { return gameObject()->transform.forward(); }
    // How much of this light reaches a surface at a point with a unit normal (0 when off).
    float Reach(const Vector3& point, const Vector3& normal) const { return Reach(Prepare(), point, normal); }

    // The light's pose and fields taken once, for shading many faces in one frame.
    struct Prepared {
        bool lit = false;
        Type type = Type::Directional;
        float intensity = 0, range = 0, cosHalf = 0, rim = 0;
        Vector3 position, direction;
    };
    Prepared Prepare() const;
    static float Reach(const Prepared& light, const Vector3& point, const Vector3& normal);

    void OnEnable() override;
    void OnDisable() override;
};

// The usual light of an indoor scene: a "Sun" from above and a "Ceiling Light" point under the roof.
struct RoomLights {
    Vector3 sunAngles{40, 25, 0};
    float sunIntensity = 0.6f;
    Color sunColor = Color::RGBA8(255, 250, 240);
    Vector3 ceiling{0, 3.2f, -1.5f};
    float ceilingRange = 9.f;
    float ceilingIntensity = 0.4f;
};
void AddRoomLights(const RoomLights& lights);

} // namespace engine
