/*
 * Checks switching between scenes and building from templates, with scenes and templates that the
 * tests register as lambdas. LoadScene waits for the end of the frame, while LoadSceneNow switches
 * inside the call. Small behaviours count their callbacks into ints owned by the test, so the
 * counts can still be read after a switch has freed the behaviours.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

struct Marker : Behaviour {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

TEST(SceneTest, LoadSceneSwitchesAtEndOfFrameAndKeepsMarkedObjects) {
    Harness h(NoGame());
    auto& e = h.engine();
    int destroyed = 0;
    // The builder runs again each time scene 0 is loaded, so coming back later makes a new Room
    // and a second Hub.
    e.scenes().Register(0, "First", [&](Scene&) {
        GameObject::Create("Room")->AddComponent<Marker>()->destroyed = &destroyed;
        auto* hub = GameObject::Create("Hub");
        hub->tag = "DataBase";
        hub->AddComponent<KeepAcrossScenes>();
    });
    e.scenes().Register(1, "Second", [](Scene&) { GameObject::Create("Menu"); });
    int loaded = 0;
    e.OnSceneLoaded({}, [&](Scene& s) { loaded = s.buildIndex(); });

    ASSERT_TRUE(e.LoadSceneNow(0));
    h.Frames(1); // the hub's Start marks it kept
    // A handle, not a plain pointer: it would read empty if the switch destroyed the hub, so the
    // checks below can tell that the first one survived.
    Ref<GameObject> hub(h.Find("Hub"));
    ASSERT_TRUE(hub);
    EXPECT_TRUE(e.IsKeptAcrossScenes(hub.get()));

    ASSERT_TRUE(e.LoadScene(1));
    EXPECT_NE(h.Find("Room"), nullptr) << "switch waits for the end of the frame";
    h.Frames(1);
    EXPECT_EQ(e.activeScene().buildIndex(), 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(h.Find("Room"), nullptr);
    EXPECT_NE(h.Find("Menu"), nullptr);
    EXPECT_TRUE(hub);

    // Coming back brings a second hub of the same tag, which removes itself.
    e.LoadScene(0);
    // The first frame makes the switch at its end; the second gives the new hub a frame in which
    // to remove itself.
    h.Frames(2);
    EXPECT_TRUE(hub) << "the first hub stays";
    EXPECT_EQ(e.FindAllWithTag("DataBase").size(), 1u);
    EXPECT_EQ(e.FindWithTag("DataBase"), hub.get());
}

// Both pointers must be set before the first frame, as nothing here checks them for null. The
// builders set them right after AddComponent, which is early enough because Start waits for a
// frame.
struct Counter : Behaviour {
    int* starts = nullptr;
    int* updates = nullptr;
    void Start() override { ++*starts; }
    void Update() override { ++*updates; }
};
struct SwitchOnStart : Behaviour {
    void Start() override { Engine::Current().LoadSceneNow(1); }
};

// A Start that switches the scene at once: the old scene's later behaviours, freed with it, are
// never started (the sanitizer build would catch a freed one touched), and the next frame runs the
// new scene.
TEST(SceneTest, AStartThatSwitchesTheSceneAtOnceStartsNothingOfTheOldScene) {
    Harness h(NoGame());
    auto& e = h.engine();
    int oldStarts = 0, oldUpdates = 0, newStarts = 0, newUpdates = 0;
    e.scenes().Register(0, "First", [&](Scene&) {
        // Made before "Later", so its Start comes first, while the Counter there is still waiting
        // for its own.
        GameObject::Create("Switch")->AddComponent<SwitchOnStart>();
        auto* c = GameObject::Create("Later")->AddComponent<Counter>();
        c->starts = &oldStarts;
        c->updates = &oldUpdates;
    });
    e.scenes().Register(1, "Second", [&](Scene&) {
        auto* c = GameObject::Create("Menu")->AddComponent<Counter>();
        c->starts = &newStarts;
        c->updates = &newUpdates;
    });
    ASSERT_TRUE(e.LoadSceneNow(0));
    h.Frames(1);
    EXPECT_EQ(e.activeScene().buildIndex(), 1);
    // Both counts can only grow, so a sum of zero means that neither Start nor Update came.
    EXPECT_EQ(oldStarts + oldUpdates, 0);
    EXPECT_EQ(h.Find("Later"), nullptr);
    // One Start and two Updates after these two frames show that the switching frame itself ran
    // nothing of the new scene.
    h.Frames(2);
    EXPECT_EQ(newStarts, 1);
    EXPECT_EQ(newUpdates, 2);
}

TEST(SceneTest, UnknownSceneAndTemplateAreRefusedWithLogLine) {
    Harness h(NoGame());
    EXPECT_FALSE(h.engine().LoadScene(42));
    EXPECT_EQ(h.log().Count("[SCENES] No scene with build index 42"), 1u);
    EXPECT_EQ(h.engine().templates().Instantiate("Nope", nullptr), nullptr);
    EXPECT_EQ(h.log().Count("[TEMPLATES] No template named Nope"), 1u);
}

TEST(SceneTest, InstantiateBuildsUnderParent) {
    Harness h(NoGame());
    auto& e = h.engine();
    // The builder returns the top object it made and Instantiate hands it to the caller, which is
    // why the Text found by its path has t as its parent.
    e.templates().Register("Toast", [](GameObject* parent) {
        auto* t = GameObject::Create("Toast", parent);
        GameObject::Create("Text", t);
        return t;
    });
    auto* canvas = GameObject::Create("Canvas");
    auto* t = e.templates().Instantiate("Toast", canvas);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(h.Find("Canvas/Toast/Text")->parent(), t);
}

} // namespace
