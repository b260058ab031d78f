/*
 * Checks the order in which a behaviour's callbacks come, when destroying takes effect, how
 * handles and lookups behave, and how two engines live in one process. The callback cases attach a
 * Recorder that appends "name.Callback" to a list owned by the fixture. The test then moves the
 * engine on frame by frame and drains the list with Take, so an expectation covers just the calls
 * since the last drain. The last test uses no list: it hooks a Watcher to see which engine is in
 * use during an update and a teardown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// Set to the running fixture's list in SetUp and cleared in TearDown. Note writes through it
// without a null check, so a Recorder may get callbacks only between the two. Each Harness is a
// local of the test body, so it is gone before TearDown clears the pointer.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string n) : n_(std::move(n)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The note is made before the hook runs, so whatever the hook sets off is listed after
        // this Update.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { gCalls->push_back(n_ + "." + what); }
    std::string n_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    HarnessOptions NoGame() {
        HarnessOptions o;
        o.registerGame = false;
        return o;
    }
    std::vector<std::string> calls;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, OrderFromCreationToDestroy) {
    Harness h(NoGame());
    auto* o = GameObject::Create("A");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    // Start comes once, ahead of the first Update, so two frames give three calls.
    h.Frames(2);
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.Update"}));
    Destroy(o);
    EXPECT_TRUE(Take().empty()) << "Destroy waits for the end of the frame";
    // The object marked by Destroy still gets its Update in this frame; OnDisable and OnDestroy
    // follow it.
    h.Frames(1);
    EXPECT_EQ(Take(), (V{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    h.Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilActivatedThroughParent) {
    Harness h(NoGame());
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent);
    auto* rec = child->AddComponent<Recorder>("c");
    h.Frames(3);
    EXPECT_TRUE(Take().empty());
    // The child itself was never switched off. Its parent's switch alone brings the Awake held
    // back since AddComponent, and it comes inside SetActive, before another frame runs.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
    h.Frames(1);
    EXPECT_EQ(Take(), (V{"c.Start", "c.Update"}));
    // Switching off and on with no frame between still gives the OnDisable and OnEnable pair, but
    // no second Awake or Start.
    parent->SetActive(false);
    parent->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(Take(), (V{"c.OnDisable", "c.OnEnable", "c.Update"})) << "Start and Awake run once";
    rec->SetEnabled(false);
    h.Frames(1);
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    // rec is disabled by now and has had its OnDisable, so the teardown adds OnDestroy alone.
    DestroyImmediate(parent);
    EXPECT_EQ(Take(), (V{"c.OnDestroy"}));
}

// A behaviour gets OnDestroy only if it had its Awake. The object is switched off before the
// Recorder is added, so Awake never runs and the list stays empty even through DestroyImmediate.
TEST_F(LifecycleTest, NeverActiveObjectGetsNoOnDestroy) {
    Harness h(NoGame());
    auto* o = GameObject::Create("A");
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    DestroyImmediate(o);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAfterEveryUpdateOfTheFrame) {
    Harness h(NoGame());
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* ra = a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    h.Frames(1);
    // Drops the Awake, OnEnable, Start and first Update of both objects, so the next list holds
    // one frame only.
    Take();
    // a updates first, so b is marked for destroying before its own turn. "b.Update" in the
    // expected list shows that the mark does not make the frame skip it.
    ra->onUpdate = [b] { Destroy(b); };
    h.Frames(1);
    EXPECT_EQ(Take(), (V{"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(h.Find("B"), nullptr);
}

TEST_F(LifecycleTest, HandleReadsEmptyOnceDestroyed) {
    Harness h(NoGame());
    auto* o = GameObject::Create("A");
    auto* rec = o->AddComponent<Recorder>("a");
    Ref<GameObject> ro(o);
    Ref<Recorder> rr(rec);
    // A handle to a component converts to a handle to its base type. All three must read empty
    // together, the two component handles along with their object's.
    Ref<Behaviour> rb = rr;
    EXPECT_TRUE(ro && rr && rb);
    Destroy(o);
    EXPECT_TRUE(ro) << "still there until the frame ends";
    h.Frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTreeIsMade) {
    Harness h(NoGame());
    struct Wired : Behaviour {
        GameObject* target = nullptr;
        bool sawTarget = false;
        void Awake() override { sawTarget = target != nullptr; }
    };
    Wired* w = nullptr;
    {
        // Outside a scope AddComponent runs Awake before it returns, when target would still be
        // null and sawTarget would stay false. The scope holds Awake back until its closing brace,
        // by which time target is set.
        Engine::BuildScope scope;
        auto* o = GameObject::Create("Panel");
        w = o->AddComponent<Wired>();
        w->target = GameObject::Create("Label", o);
    }
    EXPECT_TRUE(w->sawTarget);
}

// The tree is Canvas(Panel(BuyButton(Text)), Hidden, Case1), Case0, Case2. Case1 is made after
// Case0 but sits under the first root, so a depth-first walk meets the tagged objects as Case1,
// Case0, Case2, that is t2, t1, t3.
TEST_F(LifecycleTest, LookupsByNamePathAndTagInSceneOrder) {
    Harness h(NoGame());
    auto* canvas = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", canvas);
    auto* button = GameObject::Create("BuyButton", panel);
    GameObject::Create("Text", button);
    auto* hidden = GameObject::Create("Hidden", canvas);
    hidden->SetActive(false);
    auto* t1 = GameObject::Create("Case0");
    auto* t2 = GameObject::Create("Case1", canvas);
    auto* t3 = GameObject::Create("Case2");
    for (auto* t : {t1, t2, t3})
        t->tag = "PCCase";

    EXPECT_EQ(h.Find("Canvas/Panel/BuyButton"), button);
    EXPECT_EQ(canvas->Find("Panel/BuyButton/Text")->name, "Text");
    EXPECT_EQ(h.Find("Hidden"), nullptr) << "scene lookups skip inactive objects";
    EXPECT_EQ(canvas->Find("Hidden"), hidden) << "lookups below an object find inactive ones";
    auto& e = h.engine();
    EXPECT_EQ(e.FindWithTag("PCCase"), t2) << "scene order is depth-first from the first root";
    EXPECT_EQ(e.FindLastWithTag("PCCase"), t3);
    EXPECT_EQ(e.FindAllWithTag("PCCase"), (std::vector<GameObject*>{t2, t1, t3}));
    button->SetSiblingIndex(0);
    EXPECT_EQ(panel->Child(0), button);
}

} // namespace

// ---- several engines in one process ----

// Counts how many of its kind live, so a test sees when the engine lets go of it.
struct Kept {
    static inline int alive = 0;
    int value = 0;
    Kept() { ++alive; }
    ~Kept() { --alive; }
};

class Watcher : public Behaviour {
public:
    std::function<void()> onUpdate, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

TEST(SeveralEnginesTest, EachRunsWithItselfInUseAndKeepsItsOwnAttachedState) {
    // Held in an optional so that reset can tear this engine down in mid-test, while b lives on
    // and the locals captured by the hooks still exist.
    std::optional<Harness> a(std::in_place, HarnessOptions{.registerGame = false});
    Harness b({.registerGame = false});
    ASSERT_EQ(&Engine::Current(), &b.engine()) << "the newest engine is in use";

    Engine* updatedIn = nullptr;
    int keptSeenOnDestroy = -1;
    {
        const auto use = a->Use();
        auto* w = GameObject::Create("A")->AddComponent<Watcher>();
        w->onUpdate = [&] { updatedIn = &Engine::Current(); };
        w->onDestroy = [&] { keptSeenOnDestroy = Engine::Current().Attached<Kept>().value; };
        Engine::Current().Attached<Kept>().value = 7;
        EXPECT_EQ(a->engine().Find("A"), w->gameObject()) << "made in the engine in use";
    }
    EXPECT_EQ(&Engine::Current(), &b.engine()) << "the scope puts back the engine before";
    EXPECT_EQ(b.engine().Find("A"), nullptr);
    // Attached makes the object when it is first asked for, so this call creates b's Kept; with
    // the one in a, two are alive.
    EXPECT_EQ(b.engine().Attached<Kept>().value, 0) << "one object per engine";
    EXPECT_EQ(Kept::alive, 2);

    a->engine().Step();
    EXPECT_EQ(updatedIn, &a->engine()) << "a step makes its engine the one in use";
    EXPECT_EQ(&Engine::Current(), &b.engine());

    // The destroy hook asks for a's Kept during the teardown. Reading 7 and not 0 shows that it
    // met the object set earlier, not a newly made one.
    a.reset();
    EXPECT_EQ(keptSeenOnDestroy, 7) << "objects go first, with their engine in use and its state there";
    EXPECT_EQ(Kept::alive, 1);
    EXPECT_EQ(&Engine::Current(), &b.engine());
}
