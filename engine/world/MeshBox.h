#pragma once
// A box mesh: a centre and a size in its object's local space, with material slots. Each face
// takes the material of its slot; a gradient material shades from its top colour down to its
// bottom colour along the box's height.
#include <array>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/world/Math3D.h"

namespace engine {

struct Material {
    Color color{1, 1, 1, 1};
    bool gradient = false;
    Color gradientTop{1, 1, 1, 1};
    Color gradientBottom{0, 0, 0, 1};

    static Material Solid(Color c) { return {c, false, c, c}; }
    static Material Gradient(Color top, Color bottom) { return {top, true, top, bottom}; }
    // The colour at a height fraction (0 bottom, 1 top).
    Color ColorAt(float heightFraction) const;
};

class MeshBox : public Behaviour {
public:
    enum Face { PosX, NegX, PosY, NegY, PosZ, NegZ };
    static constexpr int kFaceCount = 6;

    Vector3 center;
    Vector3 size = Vector3::one();
    std::vector<Material> materials{Material{}};
    // The material slot of each face, by Face.
    std::array<int, kFaceCount> faceMaterial{0, 0, 0, 0, 0, 0};

    // The material of a slot; a slot out of range gives the first (or a white default).
    const Material& MaterialOf(int slot) const;
    // Sets a slot's material; out-of-range slots are refused with a log line.
    bool SetMaterial(int slot, const Material& material);
    bool SetColor(int slot, Color color);

    void OnEnable() override;
    void OnDisable() override;
};

// A solid box of one colour on the object (centred at `center` in its local space).
MeshBox* AddSolidBox(GameObject* object, const Vector3& center, const Vector3& size, Color color);
// A child object at a local position carrying a solid box of that size: what scenery is built of.
GameObject* CreateSolidBox(const std::string& name, GameObject* parent, const Vector3& position,
                           const Vector3& size, Color color);

} // namespace engine
