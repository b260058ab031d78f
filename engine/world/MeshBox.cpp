/*
 * Gives boxes their colours and puts them in the world's list for drawing. Enabling a box
 * registers it with the current world and disabling takes it out. The builder functions add the
 * component first and then fill in its fields.
 */
#include "engine/world/MeshBox.h"

#include <string>

#include "engine/Log.h"
#include "engine/world/World3D.h"

namespace engine {

Color Material::ColorAt(float f) const {
    if (!gradient) return color;
    // Heights beyond the box take the end colours. With bottom red 0.2 and top red 0.6, f = 0.25
    // gives 0.2 + 0.4 * 0.25 = 0.3.
    f = Clamp01(f);
    auto mix = [f](float b, float t) { return b + (t - b) * f; };
    return {mix(gradientBottom.r, gradientTop.r), mix(gradientBottom.g, gradientTop.g),
            mix(gradientBottom.b, gradientTop.b), mix(gradientBottom.a, gradientTop.a)};
}

const Material& MeshBox::MaterialOf(int slot) const {
    // Static, so the reference returned for an empty slot list outlives the call.
    static const Material fallback;
    if (slot >= 0 && slot < static_cast<int>(materials.size())) return materials[static_cast<size_t>(slot)];
    return materials.empty() ? fallback : materials.front();
}

bool MeshBox::SetMaterial(int slot, const Material& material) {
    if (slot < 0 || slot >= static_cast<int>(materials.size())) {
        Log::Write("[MESH] No material slot " + std::to_string(slot) + " on " +
                   (gameObject() ? gameObject()->Path() : std::string("?")));
        return false;
    }
    materials[static_cast<size_t>(slot)] = material;
    return true;
}

bool MeshBox::SetColor(int slot, Color color) {
    return SetMaterial(slot, Material::Solid(color));
}

void MeshBox::OnEnable() {
    World3D::Current().Register(this);
}
void MeshBox::OnDisable() {
    World3D::Current().Unregister(this);
}

MeshBox* AddSolidBox(GameObject* object, const Vector3& center, const Vector3& size, Color color) {
    auto* m = object->AddComponent<MeshBox>();
    m->center = center;
    m->size = size;
    // Replaces the whole list with slot 0 alone, the slot each face points to by default.
    m->materials = {Material::Solid(color)};
    return m;
}

GameObject* CreateSolidBox(const std::string& name, GameObject* parent, const Vector3& position,
                           const Vector3& size, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.localPosition = position;
    AddSolidBox(o, {}, size, color);
    return o;
}

} // namespace engine
