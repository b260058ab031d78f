/*
 * Fills the world with a floor, three boxes, a camera and a light, and lets the pointer slide the
 * boxes over the floor. Each box keeps its own drag state: a press stores its distance from the
 * floor point under the pointer, moves add that distance to the new floor point, and the release
 * lowers it again. The floor is recognised by its object name, so the name given in AddDemoBoxes
 * and the one tested in FloorPoint must stay the same.
 */
#include "app/DemoBoxes.h"

#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "engine/world/World3D.h"

namespace app {

namespace {

using namespace engine;

// Follows the pointer over the floor while pressed, lifted a little, and sets down on release.
class DemoDraggable : public Behaviour, public PointerHandler3D {
public:
    void OnPointerDown(const PointerEvent3D& e) override {
        Vector3 floor;
        if (!FloorPoint(e, floor)) return;
        // Keeps the box from jumping to the pointer: pressed at floor x 1.7 with the box at 2, it
        // stays 0.3 to the right throughout the drag.
        offset_ = transform().position() - floor;
        dragging_ = true;
        transform().localPosition.y = kLift;
    }
    void OnDrag(const PointerEvent3D& e) override {
        Vector3 floor;
        if (!dragging_ || !FloorPoint(e, floor)) return;
        Vector3 p = transform().position();
        // Height comes from the box, not from the floor point, so the lift set on the press
        // survives each move.
        transform().SetPosition({floor.x + offset_.x, p.y, floor.z + offset_.z});
    }
    void OnPointerUp(const PointerEvent3D&) override {
        dragging_ = false;
        transform().localPosition.y = kRest;
    }

    static constexpr float kRest = 0.5f, kLift = 0.8f;

private:
    Transform& transform() { return gameObject()->transform; }
    // The last floor hit under the pointer (the box itself may cover part of it).
    static bool FloorPoint(const PointerEvent3D& e, Vector3& out) {
        bool found = false;
        for (const auto& h : e.hits)
            if (h.gameObject->name == "Floor") {
                out = h.point;
                found = true;
            }
        return found;
    }
    Vector3 offset_;
    bool dragging_ = false;
};

GameObject* Box(const char* name, Vector3 pos, Vector3 size, Color color) {
    auto* o = GameObject::Create(name);
    o->transform.localPosition = pos;
    o->transform.localScale = size;
    o->AddComponent<MeshBox>()->SetColor(0, color);
    o->AddComponent<BoxCollider>();
    return o;
}

} // namespace

void AddDemoBoxes() {
    Box("Floor", {0, -0.05f, 0}, {10, 0.1f, 8}, Color::RGBA8(150, 156, 172));
    const Color colors[] = {Color::RGBA8(220, 80, 70), Color::RGBA8(70, 150, 220),
                            Color::RGBA8(90, 190, 110)};
    // The boxes stand at x -2, 0 and 2, turned by 0, 20 and 40 degrees.
    for (int i = 0; i < 3; ++i) {
        auto* b = Box(i == 0 ? "Box0" : (i == 1 ? "Box1" : "Box2"), {-2.f + 2.f * i, DemoDraggable::kRest, 0},
                      {1, 1, 1}, colors[i]);
        b->transform.SetLocalEulerAngles({0, 20.f * i, 0});
        b->AddComponent<DemoDraggable>();
    }
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 5, -7};
    cam->transform.LookAt({0, 0, 0.5f});
    cam->AddComponent<Camera>();
    auto* sun = GameObject::Create("Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
}

} // namespace app
