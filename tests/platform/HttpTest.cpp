// The libcurl client against servers on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/Http.h"
#include "tests/support/LoopbackServer.h"

namespace {

using platform::CurlHttpClient;
using platform::HttpResponse;
using platform::Request;
using testing_support::LoopbackServer;

size_t ThreadsOfProcess() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Steps frames until the condition holds; a generous bound only keeps a broken build from hanging.
bool StepUntil(engine::Engine* e, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        if (e) e->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(CurlHttpClientTest, AnswersOnTheGameThreadAndRefusesWhatIsNotAGoodAnswer) {
    struct Case {
        std::string reply;
        size_t cap;
        bool completes;
        std::string bodyOrError;
    };
    const std::vector<Case> cases = {
        {LoopbackServer::Reply(200, "2019-05-10-14-03-07"), 1024, true, "2019-05-10-14-03-07"},
        {LoopbackServer::Reply(404, "not here"), 1024, false, "HTTP status 404"},
        {LoopbackServer::Reply(200, std::string(300, 'x')), 100, false, "the answer is larger than allowed"},
    };
    engine::Engine e;
    CurlHttpClient http;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    std::vector<Request<HttpResponse>> requests;
    for (const Case& c : cases) {
        servers.push_back(std::make_unique<LoopbackServer>(c.reply));
        requests.push_back(http.Get(servers.back()->Address(), 5, c.cap));
    }
    // All at once, answered only in the frame's completion phase.
    EXPECT_FALSE(requests[0].IsDone());
    ASSERT_TRUE(StepUntil(&e, [&] {
        for (const auto& r : requests)
            if (!r.IsDone()) return false;
        return true;
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].IsCompleted(), cases[i].completes) << requests[i].error();
        if (cases[i].completes)
            EXPECT_EQ(requests[i].value()->body, cases[i].bodyOrError);
        else
            EXPECT_EQ(requests[i].error(), cases[i].bodyOrError);
    }
}

// Many requests open at once share the engine's one HTTP thread; when the engine shuts down they are
// cancelled at once (the server sees every connection closed), the thread is joined, and no answer
// arrives afterwards.
TEST(CurlHttpClientTest, OpenRequestsShareOneThreadAndAreCancelledWithTheEngine) {
    LoopbackServer silent;
    CurlHttpClient http;
    const size_t before = ThreadsOfProcess();
    constexpr int kRequests = 24;
    std::vector<Request<HttpResponse>> requests;
    {
        auto e = std::make_unique<engine::Engine>();
        for (int i = 0; i < kRequests; ++i)
            requests.push_back(http.Get(silent.Address("/" + std::to_string(i)), 60, 1024));
        ASSERT_TRUE(StepUntil(e.get(), [&] { return silent.accepted() == kRequests; }));
        EXPECT_LE(ThreadsOfProcess(), before + 1);
        e.reset();
        EXPECT_EQ(ThreadsOfProcess(), before) << "the HTTP thread is joined with its engine";
    }
    EXPECT_TRUE(StepUntil(nullptr, [&] { return silent.closedByClient() == kRequests; }))
        << silent.closedByClient() << " of " << kRequests << " connections closed";
    for (const auto& r : requests)
        EXPECT_FALSE(r.IsDone());

    // A new engine gets a thread of its own, and the same client works on it.
    LoopbackServer answering(LoopbackServer::Reply(200, "ok"));
    engine::Engine second;
    auto r = http.Get(answering.Address(), 5, 1024);
    ASSERT_TRUE(StepUntil(&second, [&] { return r.IsDone(); }));
    EXPECT_TRUE(r.IsCompleted()) << r.error();
}

} // namespace
