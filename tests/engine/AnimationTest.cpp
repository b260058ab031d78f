/*
 * Plays clips on objects under a canvas and checks, frame by frame, the poses they set and the
 * events they raise. The harness runs at 60 frames per second, so the tests turn clip times into
 * frame counts. The frame after Play shows time 0, which is why many counts have one extra frame.
 * Clips must be registered in the engine's shared set before an object can play them by name.
 * Events go to a receiver on the object or to a handler bound to an owner, and are logged when
 * neither takes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// These tests use only the engine, so the harness starts without registering the game.
HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

// Records the events it receives with the frame they came in; destroys its object on
// "DestroyMySelf".
using Got = std::vector<std::pair<std::string, long long>>;

class Receiver : public Behaviour, public AnimationEventReceiver {
public:
    explicit Receiver(Got* log) : got(*log) {}
    Got& got; // outlives the receiver
    // Notes the event before the object is destroyed. Returning true marks the event as handled.
    // The clip only raises DestroyMySelf, and removing the panel is the receiver's work.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        got.emplace_back(e.function, Engine::Current().time().frameCount);
        if (e.function == "DestroyMySelf") Destroy(gameObject());
        return true;
    }
};

// Members are made in the order they are declared, so the harness comes first: the canvas and the
// clip set both live in its engine.
struct AnimFixture : ::testing::Test {
    Harness h{NoGame()};
    GameObject* canvas = CreateCanvas("Canvas")->gameObject();
    AnimationClips& clips = AnimationSystem::Of(h.engine()).clips();
    Got got;

    // Automatic play is off, so nothing runs until a test calls Play and frames can be counted
    // from there.
    GameObject* Panel(const std::string& name = "Panel") {
        GameObject* p = CreateUIObject(name, canvas);
        RectTransform::Of(p)->Stretch();
        p->AddComponent<engine::Animation>()->playAutomatically = false;
        p->AddComponent<Receiver>(&got);
        return p;
    }
};

TEST_F(AnimFixture, HideClipDestroysThePanelExactlyAtItsLength) {
    RegisterPanelClips(clips, "Orders", 0.25f, 0.5f);
    GameObject* p = Panel("OrdersPanel");
    // The reference turns false once the panel is destroyed, while the plain pointer could not be
    // asked.
    Ref<GameObject> alive(p);
    h.Frames(3);
    ASSERT_TRUE(p->GetComponent<engine::Animation>()->Play("OrdersHide"));
    long long started = h.engine().time().frameCount + 1; // the next frame shows the first pose
    EXPECT_EQ(h.ClipsPlayed("Canvas/OrdersPanel"), std::vector<std::string>{"OrdersHide"});
    h.Frames(1);
    EXPECT_FLOAT_EQ(p->GetComponent<CanvasGroup>()->alpha, 1);
    // The clip now stands at 29/60 s, one frame short of its half second, so the panel must still
    // be there and not yet fully faded.
    h.Frames(29);
    ASSERT_TRUE(alive) << "half a second is 30 frames at 60 per second";
    EXPECT_GT(p->GetComponent<CanvasGroup>()->alpha, 0);
    h.Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(got, (Got{{"DestroyMySelf", started + 30}})) << "once, on the clip's last frame";
}

TEST_F(AnimFixture, EventsFireOnceInTheFrameThatReachesThem) {
    AnimationClip c;
    c.name = "Blink";
    c.length = 0.5f;
    c.AddEvent(0, "Start").AddEvent(0.1f, "Tick").AddEvent(0.5f, "End");
    clips.Register(c);
    GameObject* p = Panel();
    auto* anim = p->GetComponent<engine::Animation>();
    ASSERT_TRUE(anim->Play("Blink"));
    long long f0 = h.engine().time().frameCount + 1;
    // Twice the clip's length, so an event that fired again after the end would show up. At 60
    // frames per second, 0.1 s is 6 frames and 0.5 s is 30.
    h.Frames(60);
    EXPECT_EQ(got, (Got{{"Start", f0}, {"Tick", f0 + 6}, {"End", f0 + 30}}));
    EXPECT_FALSE(anim->isPlaying());

    // A looping clip fires its events once per round.
    c.name = "Loop";
    c.wrapMode = WrapMode::Loop;
    clips.Register(c);
    got.clear();
    ASSERT_TRUE(anim->Play("Loop"));
    h.Frames(61); // the first pose, then two rounds
    std::vector<std::string> names;
    for (auto& g : got)
        names.push_back(g.first);
    // The seventh event comes from the last frame: it completes the second round and so also
    // reaches time 0 of the third.
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Tick", "End", "Start", "Tick", "End", "Start"}));
}

TEST_F(AnimFixture, TracksInterpolateAndSwitch) {
    AnimationClip c;
    c.name = "Move";
    c.length = 1;
    // A key holds a time, a value and optionally how to get to the next key. Alpha and Active use
    // only the first component of the value, and a last argument names the child the track applies
    // to.
    c.Add(AnimProperty::Alpha, {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
    c.Add(AnimProperty::Scale, {{0, {0, 0, 0}, Interpolation::Smooth}, {1, {2, 2, 2}}});
    c.Add(AnimProperty::AnchoredPosition, {{0, {0, 0, 0}, Interpolation::Constant}, {0.5f, {100, 50, 0}}});
    c.Add(AnimProperty::Active, {{0, {1, 0, 0}}, {0.75f, {0, 0, 0}}}, "Child");
    clips.Register(c);
    GameObject* p = Panel();
    GameObject* child = CreateUIObject("Child", p);
    auto* rt = RectTransform::Of(p);
    ASSERT_TRUE(p->GetComponent<engine::Animation>()->Play("Move"));
    h.Frames(1 + 15); // a quarter in
    EXPECT_NEAR(p->GetComponent<CanvasGroup>()->alpha, 0.25f, 1e-4);
    // Smooth step is 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and times the end
    // scale of 2 it gives 0.3125.
    EXPECT_NEAR(rt->localScale.x, 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-4) << "smooth step";
    EXPECT_EQ(rt->anchoredPosition, (Vec2{0, 0})) << "constant until the next key";
    EXPECT_TRUE(child->activeSelf());
    // The time is now exactly 0.75 s, so the position key at 0.5 has been passed and the child's
    // key is reached in this very frame.
    h.Frames(30); // three quarters
    EXPECT_EQ(rt->anchoredPosition, (Vec2{100, 50}));
    EXPECT_FALSE(child->activeSelf());
    h.Frames(20);
    EXPECT_FLOAT_EQ(p->GetComponent<CanvasGroup>()->alpha, 1) << "the last pose stays";
}

TEST_F(AnimFixture, QueuedClipsAndThePlayRecord) {
    RegisterPanelClips(clips, "Box");
    clips.Register(MakeShowClip("Pulse", 0.1f));
    GameObject* p = Panel();
    auto* anim = p->GetComponent<engine::Animation>();
    ASSERT_TRUE(anim->Play("BoxShow"));
    ASSERT_TRUE(anim->PlayQueued("Pulse"));
    // Playing the running clip again neither restarts it nor drops the queued one, and the play
    // record below lists it only once.
    EXPECT_TRUE(anim->Play("BoxShow")) << "already playing: goes on";
    h.Frames(1 + 15);
    EXPECT_TRUE(anim->IsPlaying("Pulse")) << "starts the frame the first ends";
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(h.log().Count("[ANIMATION] No clip 'Nope'"), 1u);
    EXPECT_EQ(h.ClipsPlayed("Canvas/Panel"), (std::vector<std::string>{"BoxShow", "Pulse"}));

    // Auto play of the default clip on enable.
    GameObject* q = CreateUIObject("Auto", canvas);
    auto* a2 = q->AddComponent<engine::Animation>();
    a2->clip = "BoxShow";
    // The component was added to an active object before its clip was set, so the object is
    // switched off and on to enable it with the clip in place.
    q->SetActive(false);
    q->SetActive(true);
    EXPECT_TRUE(a2->IsPlaying("BoxShow"));
}

TEST_F(AnimFixture, HandlersBoundToAnOwnerGoWithIt) {
    AnimationClip c;
    c.name = "Ping";
    c.length = 0.1f;
    c.AddEvent(0.05f, "Ping");
    clips.Register(c);
    // This object has no receiver, so the bound handler is the only one that can take the event.
    GameObject* p = CreateUIObject("Plain", canvas);
    auto* anim = p->AddComponent<engine::Animation>();
    GameObject* owner = GameObject::Create("Owner");
    int pings = 0;
    anim->SetEventHandler("Ping", owner, [&](const AnimationEvent&) { ++pings; });
    anim->Play("Ping");
    h.Frames(10);
    EXPECT_EQ(pings, 1);
    Destroy(owner);
    // The frame lets the owner's destruction take effect. The second Ping then finds no handler,
    // so it is logged and not counted.
    h.Frames(1);
    anim->Play("Ping");
    h.Frames(10);
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(h.log().Count("Nothing handles event 'Ping'"), 1u);
}

} // namespace
