/*
 * Tests the 3D half of the engine from the maths upward: rotations, matrices, parented transforms,
 * ray picking, camera projection, pointer events, the world's lists of boxes and the polygons
 * drawn from them. In the world x runs right, y up and z forward, while screen y runs down. Tests
 * that create objects start a Harness first; the pure maths tests need none. Pointer tests press
 * through a camera and read a log that recorders fill, and drawing tests compare the polygons of
 * one scene before and after a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/BoxRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "engine/world/Physics.h"
#include "engine/world/World3D.h"
#include "tests/support/Harness.h"
#include "tests/support/World3DDriver.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

// A failure is reported at the lines in here and not at the caller, so loops over cases add a
// SCOPED_TRACE to say which case it was.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Compares the angle between the two and not their four components, since q and -q are the same
// rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(a, b), degrees);
}

// The box is 1 unit along each side unless a test scales or resizes it, so its faces lie 0.5 from
// pos. MeshBox is the part that is drawn and BoxCollider the part that rays hit; they are
// separate, and a test may change one alone.
GameObject* MakeBox(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
    auto* o = GameObject::Create(name, parent);
    o->transform.localPosition = pos;
    o->AddComponent<MeshBox>();
    o->AddComponent<BoxCollider>();
    return o;
}

// Turned by nothing, the camera looks along +z. The tests rely on Camera::main() finding the
// object made here, tag included.
Camera* MakeCamera(Vector3 pos, Vector3 euler = {}) {
    auto* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = pos;
    o->transform.SetLocalEulerAngles(euler);
    return o->AddComponent<Camera>();
}

// ---------------------------------------------------------------- math

TEST(Math3DTest, EulerAnglesTurnTheAxesAsDocumented) {
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()}, // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},      // roll
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Math3DTest, EulerOrderIsZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 45, 60);
    // A product of rotations acts from right to left: the 60 degrees about z come first, then 30
    // about x, then 45 about y.
    Quaternion composed = Quaternion::AngleAxis(45, Vector3::up()) *
                          Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(60, Vector3::forward());
    ExpectSameRotation(q, composed);
}

TEST(Math3DTest, EulerAnglesReadBackInZeroTo360) {
    // Angles come back between 0 and 360, so -30 reads as 330 and 735 as 15. The inputs keep x
    // within 90 degrees of level, where a rotation has just one such reading.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}}, {{10, 200, 350}, {10, 200, 350}}, {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 0, 0}, {0, 0, 0}},           {{0, 720 + 15, 0}, {0, 15, 0}},
        {{89, 10, 20}, {89, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 0.02f);
    }
    // Straight up or down the split between y and z is free; the rotation must survive.
    for (Vector3 e : {Vector3{90, 30, 20}, Vector3{270, 100, 0}}) {
        // With x at 90 only the difference of y and z counts: {90, 30, 20} is the same rotation as
        // {90, 10, 0}. So the rotations are compared and not the angles.
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f);
    }
}

TEST(Math3DTest, SlerpAndSmoothStep) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // A fraction above 1 is held at 1, so 2 ends at b and does not turn on to 180.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.f), b);
    // The shorter way round: 350 to 10 passes 0, not 180.
    ExpectSameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), a);

    EXPECT_FLOAT_EQ(SmoothStepToward(2.f, 4.f, 0.5f), 3.f);
    // The eased fraction is 3t² - 2t³. For t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so the way
    // from 0 to 10 has reached 1.5625; for t = 0.5 it is exactly one half.
    EXPECT_FLOAT_EQ(SmoothStepToward(0.f, 10.f, 0.25f), 10.f * (3.f * 0.0625f - 2.f * 0.015625f));
    EXPECT_FLOAT_EQ(SmoothStepToward(1.f, 5.f, 7.f), 5.f) << "fraction clamped to 1";
    EXPECT_FLOAT_EQ(SmoothStepToward(1.f, 5.f, -1.f), 1.f) << "fraction clamped to 0";
}

TEST(Math3DTest, MatrixInverseUndoesTrs) {
    // The scale differs on each axis and the turn uses all three, so undoing shift, turn and scale
    // in the wrong order would show.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
    Vector3 p{0.3f, -4, 7};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

// ---------------------------------------------------------------- transforms

TEST(TransformTest, WorldPoseGoesThroughParents) {
    Harness h(NoGame());
    auto* parent = GameObject::Create("P");
    parent->transform.localPosition = {1, 2, 3};
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    parent->transform.localScale = {2, 2, 2};
    auto* child = GameObject::Create("C", parent);
    child->transform.localPosition = {1, 0, 0};
    child->transform.SetLocalEulerAngles({0, 90, 0});

    // The local offset (1, 0, 0) is doubled by the parent's scale, then turned by its 90 degree
    // yaw from right to back, giving (0, 0, -2). Added to (1, 2, 3) that makes (1, 2, 1).
    ExpectNear(child->transform.position(), {1, 2, 1});
    ExpectNear(child->transform.eulerAngles(), {0, 180, 0}, 0.01f);
    ExpectNear(child->transform.lossyScale(), {2, 2, 2});
    ExpectNear(child->transform.forward(), Vector3::back());
    ExpectNear(child->transform.right(), Vector3::left());
    ExpectNear(child->transform.up(), Vector3::up());

    Vector3 p{0.5f, -1, 2};
    ExpectNear(child->transform.InverseTransformPoint(child->transform.TransformPoint(p)), p);

    // The setters take world values and have to work back through the parent. A world yaw of 30
    // under a parent turned by 90 is a local -60, which reads back as 300.
    child->transform.SetPosition({5, 5, 5});
    ExpectNear(child->transform.position(), {5, 5, 5});
    child->transform.SetRotation(Quaternion::Euler(0, 30, 0));
    ExpectNear(child->transform.eulerAngles(), {0, 30, 0}, 0.01f);
    ExpectNear(child->transform.localEulerAngles(), {0, 300, 0}, 0.01f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldNot) {
    Harness h(NoGame());
    auto* a = GameObject::Create("A");
    a->transform.localPosition = {3, 0, -2};
    a->transform.SetLocalEulerAngles({0, 45, 0});
    // The scales of both parents are even on purpose: under an uneven one a turned child would be
    // sheared, and position, rotation and scale could not hold its world pose exactly.
    a->transform.localScale = {2, 2, 2};
    auto* b = GameObject::Create("B");
    b->transform.localPosition = {-1, 4, 0};
    b->transform.SetLocalEulerAngles({10, 200, 0});
    b->transform.localScale = {0.5f, 0.5f, 0.5f};
    auto* c = GameObject::Create("C", a);
    c->transform.localPosition = {1, 1, 1};
    c->transform.SetLocalEulerAngles({0, 30, 5});

    Vector3 pos = c->transform.position();
    Quaternion rot = c->transform.rotation();
    Vector3 scale = c->transform.lossyScale();

    // With true as the last argument the world pose stays and the local values are worked out anew
    // for the other parent; with false it is the other way round.
    c->SetParent(b, -1, true);
    EXPECT_EQ(c->parent(), b);
    ExpectNear(c->transform.position(), pos);
    ExpectSameRotation(c->transform.rotation(), rot);
    ExpectNear(c->transform.lossyScale(), scale);

    c->transform.SetParent(nullptr); // to a root, world pose kept
    EXPECT_EQ(c->parent(), nullptr);
    // A root has no parent to go through, so its local values have to equal the world pose saved
    // above.
    ExpectNear(c->transform.localPosition, pos);
    ExpectSameRotation(c->transform.localRotation, rot);

    Vector3 local = c->transform.localPosition;
    c->SetParent(b, -1, false);
    ExpectNear(c->transform.localPosition, local);
    // The defaults differ: transform.SetParent keeps the world pose, while SetParent on the object
    // keeps the local values.
    c->SetParent(a); // the plain form keeps local values too
    ExpectNear(c->transform.localPosition, local);
}

// ---------------------------------------------------------------- picking

TEST(PhysicsTest, RayThroughTwoBoxesReportsBothNearestFirst) {
    Harness h(NoGame());
    // The far box is created first, so a list in order of creation would fail the check for
    // nearest first.
    MakeBox("Far", {0, 0, 10});
    MakeBox("Near", {0, 0, 5});
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "Near");
    EXPECT_EQ(hits[1].gameObject->name, "Far");
    // The boxes are 1 deep around z = 5 and z = 10, so the ray enters them at 4.5 and 9.5. A limit
    // of 8 leaves only the first.
    EXPECT_FLOAT_EQ(hits[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 9.5f);
    ExpectNear(hits[0].point, {0, 0, 4.5f});
    ExpectNear(hits[0].normal, {0, 0, -1});

    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 8.f).size(), 1u) << "within the distance only";
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, -1})).empty()) << "boxes behind are missed";
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 5}, {0, 0, 1})).size(), 1u)
        << "a ray from inside a box misses it";
}

TEST(PhysicsTest, BoxesAreHitWithTheirFullTransform) {
    Harness h(NoGame());
    auto* parent = GameObject::Create("Room");
    parent->transform.localScale = {2, 2, 2};
    // The parent's scale of 2 acts on the child's offset and on its size, so the collider is a
    // cube of 2 units and its local z of 5 ends up at 10.
    auto* turned = MakeBox("Turned", {0, 0, 5}, parent); // world centre (0, 0, 10)
    turned->transform.SetLocalEulerAngles({0, 45, 0});
    turned->GetComponent<BoxCollider>()->size = {1, 1, 1};

    RaycastHit hit;
    // Half the diagonal is √2, so the corner lies at z = 10 - 1.414 = 8.586. The ray runs 0.1 to
    // the right of it, where a face at 45 degrees has fallen back by another 0.1, which makes
    // 8.686.
    ASSERT_TRUE(Physics::Raycast(Ray({0.1f, 0, 0}, {0, 0, 1}), hit));
    // A corner faces the ray, half the diagonal of a 2-unit square from the centre; the ray meets
    // the 45-degree face just right of it.
    EXPECT_NEAR(hit.distance, 10.f - std::sqrt(2.f) + 0.1f, 1e-4f);
    ExpectNear(hit.normal, Vector3{1, 0, -1}.normalized(), 1e-3f);

    // The ray passes beside the square but within its turned corner's reach only when turned.
    Ray beside({1.2f, 0, 0}, {0, 0, 1});
    // The offset 1.2 lies between 1, the half width of the straight box, and 1.414, the reach of
    // its turned corner. A collider that ignored rotation would give the same answer both times.
    EXPECT_TRUE(Physics::Raycast(beside, hit));
    turned->transform.SetLocalEulerAngles({0, 0, 0});
    EXPECT_FALSE(Physics::Raycast(beside, hit));

    // The rays from here on aim at the centre and would hit the box at any angle, so only the
    // switch can make them miss.
    turned->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << "inactive colliders are skipped";
    turned->SetActive(true);
    turned->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << "disabled colliders are skipped";
}

// ---------------------------------------------------------------- camera

TEST(CameraTest, WorldToScreenAndRayRoundTrip) {
    Harness h(NoGame());
    Camera* cam = MakeCamera({2, 3, -8}, {15, -10, 0});
    cam->fieldOfView = 50;
    EXPECT_EQ(Camera::main(), cam);

    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 6}, Vector3{3, 3, -2}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        // The z of a screen point is its depth in front of the camera. ScreenToWorldPoint needs
        // it, because x and y alone stand for a whole ray.
        Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
        Ray r = cam->ScreenPointToRay(s.x, s.y);
        Vector3 toP = p - r.origin;
        // The dot product is the distance along the ray at which p should lie. Going that far from
        // the origin must arrive at p, or the ray passes beside it.
        ExpectNear(r.direction * Vector3::Dot(toP, r.direction), toP, 1e-3f);
    }
}

TEST(CameraTest, ProjectionMatchesTheFieldOfView) {
    Harness h(NoGame());
    h.engine().SetScreenSize(1280, 720);
    Camera* cam = MakeCamera({0, 0, 0});
    // The angle is measured vertically: at depth 5 half the height is 5 x tan 45 = 5, so y = 5
    // lands on row 0. Half the width follows from the screen's shape, 5 x 1280 / 720 = 8.89, which
    // is the right edge at 1280.
    cam->fieldOfView = 90; // at depth 5 the view is 10 units high
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {640, 360, 5});
    ExpectNear(cam->WorldToScreenPoint({0, 5, 5}), {640, 0, 5});
    ExpectNear(cam->WorldToScreenPoint({5.f * 1280 / 720, -5, 5}), {1280, 720, 5}, 1e-3f);
    Ray centre = cam->ScreenPointToRay(640, 360);
    ExpectNear(centre.direction, Vector3::forward());
    // The ray starts on the near plane and not at the camera's own position.
    ExpectNear(centre.origin, {0, 0, cam->nearClipPlane});
}

// ---------------------------------------------------------------- pointer routing

struct Recorder : Behaviour, PointerHandler3D {
    // Borrowed from the fixture and has to be set before the first event, as Note writes through
    // it without a check.
    std::vector<std::string>* log = nullptr;
    bool whileTapsOff = false;
    PointerEvent3D last;
    void Note(const char* what, const PointerEvent3D& e) {
        log->push_back(gameObject()->name + "." + what);
        last = e;
    }
    void OnPointerDown(const PointerEvent3D& e) override { Note("down", e); }
    void OnDrag(const PointerEvent3D& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent3D& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent3D& e) override { Note("click", e); }
    bool ReceivesWhileTapsOff() const override { return whileTapsOff; }
};

class PointerRoutingTest : public ::testing::Test {
protected:
    // The harness is built in the initializer list, before the body creates any objects. The
    // camera looks along +z at A on the left and B on the right, with a thin floor below both.
    // Only A and B carry a recorder, and both write to the same log.
    PointerRoutingTest() : h(NoGame()) {
        MakeCamera({0, 0, -10});
        auto* floor = MakeBox("Plane", {0, -1, 0});
        floor->transform.localScale = {20, 0.1f, 20};
        a = MakeBox("A", {-2, 0, 0});
        b = MakeBox("B", {2, 0, 0});
        ra = a->AddComponent<Recorder>();
        rb = b->AddComponent<Recorder>();
        ra->log = rb->log = &log;
    }
    Harness h;
    GameObject *a, *b;
    Recorder *ra, *rb;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(PointerRoutingTest, PressDragAndReleaseReachThePressedObject) {
    using namespace testing_support;
    ASSERT_TRUE(Press3D(h, "A"));
    EXPECT_EQ(log, (V{"A.down"}));
    EXPECT_TRUE(ra->last.hasHit);
    EXPECT_NEAR(ra->last.point.z, -0.5f, 1e-3f) << "the front face of A";
    ASSERT_TRUE(Drag3D(h, "B"));
    EXPECT_EQ(log, (V{"A.down", "A.drag"})) << "drags stay with the pressed object";
    // hasHit speaks of the object that receives the event, and hits of everything below the
    // pointer. Over B, A gets the drag without a hit of its own, while the list begins with B.
    EXPECT_FALSE(ra->last.hasHit);
    ASSERT_FALSE(ra->last.hits.empty());
    EXPECT_EQ(ra->last.hits.front().gameObject, b) << "the event lists what lies under the pointer";
    Release3D(h);
    EXPECT_EQ(log, (V{"A.down", "A.drag", "A.up"})) << "released over B: no click";

    log.clear();
    ASSERT_TRUE(Press3D(h, "B"));
    Release3D(h);
    // A click needs press and release on the same object, and it comes after the up event. Once
    // released, no object stays pressed.
    EXPECT_EQ(log, (V{"B.down", "B.up", "B.click"}));
    EXPECT_EQ(World3D::Current().pressedObject(), nullptr);
}

TEST_F(PointerRoutingTest, WithTapsOffAPressReachesNothing) {
    using namespace testing_support;
    World3D::SetTapsEnabled(false);
    // The driver's result tells whether the object could be aimed at, not whether a handler
    // answered, so it is true even now; the empty log is the real check.
    ASSERT_TRUE(Press3D(h, "A"));
    ASSERT_TRUE(Drag3D(h, "B"));
    Release3D(h);
    EXPECT_TRUE(log.empty());

    // The question is put to the handler itself, so B can answer while taps are off for everything
    // else.
    rb->whileTapsOff = true; // a lamp switch answers anyway
    ASSERT_TRUE(Press3D(h, "B"));
    Release3D(h);
    EXPECT_EQ(log, (V{"B.down", "B.up", "B.click"}));

    World3D::SetTapsEnabled(true);
    log.clear();
    ASSERT_TRUE(Press3D(h, "A"));
    EXPECT_EQ(log, (V{"A.down"}));
}

TEST_F(PointerRoutingTest, TheNearestBoxTakesThePressAndParentsAnswerForChildren) {
    using namespace testing_support;
    auto* cover = MakeBox("Cover", {-2, 0, -3}); // in front of A, no handler
    EXPECT_FALSE(Press3D(h, "A")) << "the driver sees A covered";
    float x, y;
    // Press3D refuses a covered object, so the point is worked out here and handed to the world
    // directly. The up event below ends that press before the next one begins.
    ASSERT_TRUE(ScreenPointOf(h, "A", x, y));
    World3D::Current().HandlePointer(WorldPointerEvent::Phase::Down, x, y);
    EXPECT_TRUE(log.empty()) << "a box without a handler still stops the ray";
    World3D::Current().HandlePointer(WorldPointerEvent::Phase::Up, x, y);

    // The world pose is kept, so the cover stays in front of A. What changes is the path from the
    // box that was hit up to a handler, which now leads to A.
    cover->SetParent(a, -1, true);
    ASSERT_TRUE(Press3D(h, "A/Cover"));
    EXPECT_EQ(log, (V{"A.down"})) << "a child collider without a handler reaches its parent's";
    Release3D(h);
}

TEST_F(PointerRoutingTest, NoCameraNoPress) {
    using namespace testing_support;
    float x, y;
    // The point is worked out while the camera is still there, since it takes a camera to project
    // A onto the screen.
    ASSERT_TRUE(ScreenPointOf(h, "A", x, y));
    h.Find("Main Camera")->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    World3D::Current().HandlePointer(WorldPointerEvent::Phase::Down, x, y);
    World3D::Current().HandlePointer(WorldPointerEvent::Phase::Up, x, y);
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- what the world holds

TEST(World3DRegistryTest, ActiveBoxesStayInOrderThroughRemovalsAndReturns) {
    Harness h(NoGame());
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(MakeBox(std::to_string(i), {0, 0, 0}));
    auto names = [] {
        // Read anew on each call and turned into names, so the expected order can be written as
        // plain numbers.
        std::vector<std::string> out;
        for (MeshBox* m : World3D::Current().boxes())
            out.push_back(m->gameObject()->name);
        return out;
    };
    auto range = [](std::vector<int> keep) {
        std::vector<std::string> out;
        for (int i : keep)
            out.push_back(std::to_string(i));
        return out;
    };
    // Switching off most of them makes the list compact itself on the way.
    for (int i = 0; i < 40; ++i)
        if (i % 4 != 0) boxes[static_cast<size_t>(i)]->SetActive(false);
    EXPECT_EQ(names(), range({0, 4, 8, 12, 16, 20, 24, 28, 32, 36}));
    // Switching an object off has to take its collider out of the world's list too: 10 of 40 are
    // left, the multiples of 4.
    EXPECT_EQ(World3D::Current().colliders().size(), 10u);
    // A box switched on again comes last, once, however often it is registered.
    boxes[5]->SetActive(true);
    World3D::Current().Register(boxes[5]->GetComponent<MeshBox>());
    boxes[4]->SetActive(false);
    boxes[4]->SetActive(true);
    DestroyImmediate(boxes[0]);
    // Box 5 comes back first and goes to the end, and the second Register adds nothing. Box 4
    // leaves its old place and returns behind 5, and 0 is destroyed. What remains is 8 to 36 in
    // the old order, then 5, then 4.
    EXPECT_EQ(names(), range({8, 12, 16, 20, 24, 28, 32, 36, 5, 4}));
}

// ---------------------------------------------------------------- drawing

class DrawTest : public ::testing::Test {
protected:
    // The screen size is fixed because the tests below compare projected pixels.
    DrawTest() : h(NoGame()) { h.engine().SetScreenSize(1280, 720); }
    // Builds a whole new draw list per call and keeps only the polygons, in the order they are
    // drawn. The result is a copy, so it can be held and compared with a later one.
    std::vector<DrawCommand> Polygons() {
        DrawList list;
        h.engine().BuildDrawList(list);
        std::vector<DrawCommand> out;
        for (auto& c : list.commands)
            if (c.kind == DrawCommand::Kind::Polygon) out.push_back(c);
        return out;
    }
    Harness h;
};

TEST_F(DrawTest, OnlyFacesTowardTheCameraAreDrawn) {
    MakeCamera({0, 0, -10});
    auto* box = MakeBox("Box", {0, 0, 0});
    EXPECT_EQ(Polygons().size(), 1u) << "seen straight on, only the front face";
    // Turned about two axes, the box shows the camera its front, one side and the top or bottom;
    // more than three faces of a box can never be seen at once.
    box->transform.SetLocalEulerAngles({30, 45, 0});
    EXPECT_EQ(Polygons().size(), 3u) << "seen from a corner, three faces";
    // The camera stands at z = -10 and looks toward +z, so a box at -20 is behind its back.
    box->transform.localPosition = {0, 0, -20};
    EXPECT_TRUE(Polygons().empty()) << "behind the camera";
    box->transform.localPosition = {0, 0, 0};
    box->SetActive(false);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(DrawTest, FacesComeBackToFrontAndProjectWhereTheCameraSeesThem) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Created before the far box, so the order back to front has to come from depth and not from
    // creation.
    auto* nearBox = MakeBox("Near", {0.3f, 0, 0});
    nearBox->GetComponent<MeshBox>()->SetColor(0, Color{1, 0, 0, 1});
    auto* farBox = MakeBox("Far", {0, 0, 10});
    farBox->GetComponent<MeshBox>()->SetColor(0, Color{0, 0, 1, 1});
    auto polys = Polygons();
    ASSERT_EQ(polys.size(), 2u);
    // Shading may change how bright a face is, so the test asks which channel is stronger and not
    // for exact colours.
    EXPECT_GT(polys[0].color.b, polys[0].color.r) << "the far box first";
    EXPECT_GT(polys[1].color.r, polys[1].color.b);
    // The near box's front face spans its projected corners.
    Vector3 tl = cam->WorldToScreenPoint({-0.2f, 0.5f, -0.5f});
    // The box is centred on x = 0.3, so its front face runs from -0.2 to 0.8 at z = -0.5. The
    // polygon's rect has to enclose exactly these projected corners.
    Vector3 br = cam->WorldToScreenPoint({0.8f, -0.5f, -0.5f});
    EXPECT_NEAR(polys[1].rect.x, tl.x, 0.01f);
    EXPECT_NEAR(polys[1].rect.y, tl.y, 0.01f);
    EXPECT_NEAR(polys[1].rect.x + polys[1].rect.w, br.x, 0.01f);
    EXPECT_NEAR(polys[1].rect.y + polys[1].rect.h, br.y, 0.01f);
}

TEST_F(DrawTest, LightsOffMakeFacesDarker) {
    MakeCamera({0, 0, -10});
    MakeBox("Box", {0, 0, 0});
    auto* lamp = GameObject::Create("Sun");
    lamp->transform.SetLocalEulerAngles({0, 0, 0}); // shines along +z, onto the front face
    Light* light = lamp->AddComponent<Light>();
    // Only the front face is in view, so the first polygon is the lit one. at() throws when
    // nothing was drawn, where [] would read past the end.
    float lit = Polygons().at(0).color.r;
    light->on = false;
    float off = Polygons().at(0).color.r;
    light->on = true;
    // The lamp is switched on again before its object is made inactive, so the third reading tests
    // the inactive object alone.
    lamp->SetActive(false);
    float inactive = Polygons().at(0).color.r;
    EXPECT_GT(lit, off);
    EXPECT_FLOAT_EQ(off, inactive);
    EXPECT_FLOAT_EQ(off, World3D::Current().ambient.r) << "a white box in ambient light only";
}

TEST_F(DrawTest, GradientMaterialShadesTopToBottomAndNearPlaneClips) {
    MakeCamera({0, 0, -10});
    auto* box = MakeBox("Case", {0, 0, 0});
    box->GetComponent<MeshBox>()->SetMaterial(0, Material::Gradient(Color{1, 1, 1, 1}, Color{0, 0, 0, 1}));
    auto polys = Polygons();
    // Only the front face is seen, and a gradient splits it into a fixed number of flat bands, one
    // polygon each.
    ASSERT_EQ(polys.size(), static_cast<size_t>(BoxRenderer::kGradientBands));
    EXPECT_LT(polys.front().color.r, polys.back().color.r) << "bands from the bottom up, darkest first";
    // The first band is the lowest on the screen, and screen y grows downward, so its y is the
    // larger one.
    EXPECT_GT(polys.front().rect.y, polys.back().rect.y);

    // A floor running under the camera is cut at the near plane, not dropped or flipped.
    auto* floor = MakeBox("Floor", {0, -2, 0});
    // At 100 units long the floor runs from z = -50 to 50 and passes below the camera at -10.
    // Corners behind the camera cannot be projected, so the face has to be cut before that.
    floor->transform.localScale = {10, 0.1f, 100};
    floor->transform.localPosition = {0, -2, 0};
    bool floorDrawn = false;
    // The polygons of the case are drawn too; reaching below row 400 and being wider than 1000
    // pixels marks those of the floor.
    for (auto& p : Polygons())
        if (p.rect.y + p.rect.h > 400 && p.rect.w > 1000) {
            floorDrawn = true;
            // Points may lie up to one screen outside on each side: x from -1280 to 2560 and y
            // from -720 to 1440, with half a pixel to spare for rounding.
            for (auto& pt : p.points) {
                // Cut to a band one screen wide around the screen.
                EXPECT_TRUE(pt[0] >= -1280.5f && pt[0] <= 2560.5f) << pt[0];
                EXPECT_TRUE(pt[1] >= -720.5f && pt[1] <= 1440.5f) << pt[1];
            }
        }
    EXPECT_TRUE(floorDrawn);
}

} // namespace

namespace {

// A frame that changes nothing gives last frame's polygons again; any change the picture
// depends on, however far up the parents, gives freshly worked-out ones.
TEST_F(DrawTest, UnchangedFramesReuseThePolygonsAndAnyChangeRedrawsThem) {
    Camera* cam = MakeCamera({0, 2, -10}, {10, 0, 0});
    auto* rack = GameObject::Create("Rack");
    auto* box = MakeBox("Box", {0.5f, 0, 0}, rack);
    box->transform.SetLocalEulerAngles({20, 30, 0});
    auto* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles({40, 20, 0});
    Light* light = sun->AddComponent<Light>();
    // The renderer the engine itself draws with. reused() tells about its latest drawing, so it
    // has to be read right after Polygons().
    const BoxRenderer& cached = World3D::Current().boxRenderer();
    // What a renderer with no history draws now.
    auto fresh = [&] {
        // Works on a renderer of its own, so calling it does not disturb what the world's renderer
        // remembers. The size is written out by hand and matches the fixture's 1280 x 720.
        DrawList list;
        list.width = 1280;
        list.height = 720;
        BoxRenderer renderer;
        renderer.Draw(*cam, World3D::Current().boxes(), World3D::Current().lights(),
                      World3D::Current().ambient, list);
        return list.commands;
    };
    // The first call gives the renderer something to remember; only the second one can reuse it.
    Polygons();
    EXPECT_EQ(Polygons(), fresh());
    EXPECT_TRUE(cached.reused());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The steps add up and their order counts: the light has to be turned while it is still on, or
    // the picture would not change, and the screen size comes last because it parts from the size
    // fixed in fresh.
    const Change changes[] = {
        {"parent moved",
         [&] {
             rack->transform.localPosition = {0.2f, 0, 0};
         }},
        {"parent turned",
         [&] {
             rack->transform.SetLocalEulerAngles({0, 15, 0});
         }},
        {"colour",
         [&] {
             box->GetComponent<MeshBox>()->SetColor(0, Color{0.2f, 0.6f, 0.3f, 1});
         }},
        {"size",
         [&] {
             box->GetComponent<MeshBox>()->size = {1, 2, 1};
         }},
        {"light turned",
         [&] {
             sun->transform.SetLocalEulerAngles({60, 20, 0});
         }},
        {"light off", [&] { light->on = false; }},
        {"ambient",
         [&] {
             World3D::Current().ambient = Color{0.3f, 0.3f, 0.3f, 1};
         }},
        {"camera moved",
         [&] {
             cam->gameObject()->transform.localPosition = {0.5f, 2, -10};
         }},
        {"field of view", [&] { cam->fieldOfView = 50; }},
        {"screen size", [&] { h.engine().SetScreenSize(1280, 700); }},
    };
    for (const Change& c : changes) {
        // Also makes sure that the renderer remembers the state just before the change, so what
        // follows is the effect of this one step.
        const std::vector<DrawCommand> before = Polygons();
        c.apply();
        const std::vector<DrawCommand> after = Polygons();
        EXPECT_FALSE(cached.reused()) << c.what;
        EXPECT_NE(after, before) << c.what;
        // Skipped for this step alone, as fresh still draws for a height of 720 while the screen
        // now has 700. The comparison goes through std::string so that the text is compared and
        // not two pointers.
        if (c.what != std::string("screen size")) {
            EXPECT_EQ(after, fresh()) << c.what;
        }
        // With nothing changed since, the third drawing must repeat the second from memory, which
        // shows that the renderer stored the new picture and did not merely drop the old one.
        EXPECT_EQ(Polygons(), after) << c.what;
        EXPECT_TRUE(cached.reused()) << c.what;
    }
}

} // namespace
