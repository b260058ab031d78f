/*
 * Checks when coroutines started on a behaviour wake, stop and finish. Each routine reports
 * through pointers to locals of the test, which runs frames and then compares. A Host is there
 * only to own routines, since they end with the object that started them. A harness frame lasts a
 * sixtieth of a second, which is where counts such as 30 frames for half a second come from.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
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

struct Host : Behaviour {};

Routine WaitThenMark(double seconds, long long* frameOut, Engine* e) {
    co_await WaitSeconds(seconds);
    *frameOut = e->time().frameCount;
}

TEST(RoutineTest, WaitSecondsResumesOnFirstFrameAtOrAfterItsTime) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    long long frame = -1;
    host->StartRoutine(WaitThenMark(0.5, &frame, &h.engine()));
    // 29 frames make about 0.483 s, short of the 0.5 s asked for; the 30th reaches it.
    h.Frames(29);
    EXPECT_EQ(frame, -1);
    h.Frames(1);
    EXPECT_EQ(frame, 30);
}

Routine RealWait(double seconds, bool* done) {
    co_await WaitRealSeconds(seconds);
    *done = true;
}

TEST(RoutineTest, RealSecondsIgnoreTimeScale) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    bool real = false, game = false;
    long long f = -1;
    h.engine().SetTimeScale(0.1);
    host->StartRoutine(RealWait(1.0, &real));
    host->StartRoutine(WaitThenMark(1.0, &f, &h.engine()));
    // Sixty frames are one real second but only 0.1 s of game time at this scale, so the second
    // routine is still 0.9 s short.
    h.Frames(60);
    EXPECT_TRUE(real);
    EXPECT_EQ(f, -1) << "game time runs at a tenth";
    (void)game;
}

// Never returns, so it runs until it is stopped or its owner goes. Counting after the await means
// that starting it adds nothing and each later frame adds one.
Routine Counter(int* count) {
    for (;;) {
        co_await NextFrame();
        ++*count;
    }
}

TEST(RoutineTest, DeactivatingOrDestroyingOwnerStopsRoutine) {
    Harness h(NoGame());
    auto* obj = GameObject::Create("Host");
    auto* host = obj->AddComponent<Host>();
    int count = 0;
    host->StartRoutine(Counter(&count));
    h.Frames(3);
    EXPECT_EQ(count, 3);
    obj->SetActive(false);
    obj->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(count, 3) << "a routine does not come back with its object";

    int count2 = 0;
    host->StartRoutine(Counter(&count2));
    h.Frames(1);
    // Takes effect at the end of the next frame, so the routine wakes once more: one wake before
    // this line and one after make 2.
    Destroy(obj);
    h.Frames(5);
    EXPECT_EQ(count2, 2) << "the frame of the destroy still ran its wake-ups";
    EXPECT_EQ(h.engine().routineCount(), 0u);
}

Routine Child(int* steps) {
    co_await WaitSeconds(0.1);
    ++*steps;
    co_await NextFrame();
    ++*steps;
}

// Each co_await holds Parent until that Child has finished, so the two run one after the other and
// give 2 + 2 = 4 steps. They need a little over 0.2 s, well within the second the test advances.
Routine Parent(int* steps, bool* done) {
    co_await Child(steps);
    co_await Child(steps);
    *done = true;
}

TEST(RoutineTest, RoutineAwaitsAnotherRoutine) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int steps = 0;
    bool done = false;
    host->StartRoutine(Parent(&steps, &done));
    h.Advance(1.0);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(done);
    EXPECT_EQ(h.engine().routineCount(), 0u);
}

// p is a copy, yet Complete on the test's own object reaches it: copies of a Pending share one
// request.
Routine AwaitPending(Pending<int> p, int* out) {
    *out = co_await p;
}

TEST(RoutineTest, AwaitsPendingRequestAndWaitUntil) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    Pending<int> p;
    int got = 0;
    host->StartRoutine(AwaitPending(p, &got));
    h.Frames(3);
    EXPECT_EQ(got, 0);
    p.Complete(42);
    h.Frames(1);
    EXPECT_EQ(got, 42);

    bool flag = false, seen = false;
    // Parameters are copied into the coroutine's own state, whereas captures would stay in the
    // lambda object and be valid only as long as it lives.
    auto waiter = [](bool* f, bool* s) -> Routine {
        co_await WaitUntil([f] { return *f; });
        *s = true;
    };
    host->StartRoutine(waiter(&flag, &seen));
    h.Frames(2);
    EXPECT_FALSE(seen);
    flag = true;
    h.Frames(1);
    EXPECT_TRUE(seen);
}

TEST(RoutineTest, StopRoutineAndPostedCompletions) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int count = 0;
    RoutineId id = host->StartRoutine(Counter(&count));
    h.Frames(2);
    host->StopRoutine(id);
    h.Frames(2);
    EXPECT_EQ(count, 2);

    int posted = 0;
    std::thread worker([&] { h.engine().Post([&] { ++posted; }); });
    // With the worker joined, the work is surely queued and reading posted is no race, so the 0
    // below shows that Post does not run it.
    worker.join();
    EXPECT_EQ(posted, 0) << "posted work waits for the game thread";
    h.Frames(1);
    EXPECT_EQ(posted, 1);
}

// Takes the victim's id by pointer because that routine is started after this one. The id is read
// only after the first await, when the test has filled it in.
Routine Stopper(Host* host, const RoutineId* victim, int* started, std::size_t* seen) {
    co_await NextFrame();
    host->StopRoutine(*victim);
    host->StartRoutine(Counter(started));
    *seen = Engine::Current().routineCount();
}

// A routine that stops one after it and starts another, in the middle of the wake-ups: the stopped one
// does not get its turn, the new one first wakes in the next frame, and the count is right at once.
TEST(RoutineTest, RoutinesStoppedOrStartedDuringTheWakeUpsTakeEffectAtOnce) {
    Harness h(NoGame());
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int a = 0, b = 0, c = 0, started = 0;
    std::size_t seen = 0;
    RoutineId victim = 0;
    host->StartRoutine(Counter(&a));
    host->StartRoutine(Stopper(host, &victim, &started, &seen));
    // Started after the stopper, so its turn in the wake-ups is still to come when it is stopped.
    victim = host->StartRoutine(Counter(&c));
    host->StartRoutine(Counter(&b));
    ASSERT_EQ(h.engine().routineCount(), 4u);
    h.Frames(1);
    // Four at the start, less the victim, plus the new one; the stopper still counts while it
    // runs. Once it has returned, three are left.
    EXPECT_EQ(seen, 4u) << "a, the stopper, b and the new one";
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(h.engine().routineCount(), 3u);
    h.Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(started, 2);
}

} // namespace
