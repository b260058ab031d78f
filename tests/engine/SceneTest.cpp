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
    h.Frames(2);
    EXPECT_TRUE(hub) << "the first hub stays";
    EXPECT_EQ(e.FindAllWithTag("DataBase").size(), 1u);
    EXPECT_EQ(e.FindWithTag("DataBase"), hub.get());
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
