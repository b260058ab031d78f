// The client's event streams against a scripted gateway on loopback: a stream that falls silent,
// heartbeats and all, is taken as dropped and resumed from the last event it saw.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CloudDatabase.h"
#include "platform/RemoteCloud.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// Answers reads with an empty node at revision 5; a stream gets one event (id 7), then only
// heartbeats while `beating`, then nothing, without closing.
class ScriptedGateway {
public:
    explicit ScriptedGateway(bool beating) : beating_(beating) {
        // The port is left at zero, so the system picks a free one and getsockname reads it back
        // for url(). The socket is listening before the thread starts, so a client may connect as
        // soon as the constructor returns.
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        listen(listener_, 16);
        socklen_t size = sizeof at;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // The flag is set first, then the shutdown wakes a blocked accept so that Run can return. The
    // accepting thread is joined before the loop over streams_, because it is the one that appends
    // there. Each stream thread sees the flag after its current sleep of 100 ms.
    ~ScriptedGateway() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
        for (auto& t : streams_)
            t.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The Last-Event-ID of each stream opened, in order.
    std::vector<std::string> resumes() {
        std::lock_guard lock(mu_);
        return resumes_;
    }

private:
    void Run() {
        while (!stop_) {
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[4096];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers, or until the client closes.
            while (req.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            if (req.rfind("GET /v1/events", 0) == 0) {
                const size_t at = req.find("Last-Event-ID: ");
                {
                    std::lock_guard lock(mu_);
                    // The 15 is the length of the header name with its colon and space. With the
                    // header at 40 and its line ending at 56, the value starts at 55 and has
                    // length 56 - 40 - 15 = 1, such as "7". A stream opened without the header is
                    // recorded as an empty string.
                    resumes_.push_back(
                        at == std::string::npos ? "" : req.substr(at + 15, req.find("\r\n", at) - at - 15));
                }
                // Each stream gets its own thread, so the loop can go on accepting the reads and
                // resumed streams that come while it is open.
                streams_.emplace_back([this, c] { Stream(c); });
                continue;
            }
            const std::string body = R"({"value":null,"rev":5,"nodes":[]})";
            const std::string res = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)!send(c, res.data(), res.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    void Stream(int c) {
        // No Content-Length is sent, so the response stays open after the event. The event id 7
        // differs from both revision 5 of the read and revision 6 in the data, which lets the test
        // tell which number a client resumes from.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n"
                                 "id: 7\ndata: {\"rev\":6,\"nodes\":[[\"Tests/s\",{\"n\":1}]]}\n\n";
        (void)!send(c, head.data(), head.size(), MSG_NOSIGNAL);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // A line starting with a colon is a comment in an event stream: it carries no event
            // but still counts as traffic. MSG_NOSIGNAL matters because the client may have
            // dropped the connection, and SIGPIPE would end the test process.
            if (beating_) (void)!send(c, ":\n\n", 3, MSG_NOSIGNAL);
        }
        close(c);
    }
    bool beating_;
    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> streams_; // on the accepting thread only
    // Guards resumes_, which the accepting thread appends to while the test reads it.
    std::mutex mu_;
    std::vector<std::string> resumes_;
};

TEST(RemoteCloudStreamTest, ASilentStreamIsResumedFromItsLastEventAndHeartbeatsKeepItOpen) {
    for (const bool beating : {false, true}) {
        SCOPED_TRACE(beating ? "with heartbeats" : "silent");
        ScriptedGateway gateway(beating);
        Harness h;
        auto remote = RemoteCloud::Connect(gateway.url(), "token");
        // Half a second spans about five heartbeats of 100 ms, so a beating stream stays well
        // inside the limit, while a silent one passes it early in the 1.8 seconds stepped below.
        remote->SetStreamSilence(0.5);
        auto db = CloudDatabase::Create(remote);
        std::vector<std::string> heard;
        db->Root().Child("Tests").Child("s").AddValueChangedListener(
            {}, [&](const DataSnapshot& s) { heard.push_back(s.GetRawJsonValue()); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1800);
        while (std::chrono::steady_clock::now() < until) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto resumes = gateway.resumes();
        ASSERT_FALSE(resumes.empty());
        EXPECT_EQ(resumes.front(), "5") << "streamed from the revision read";
        if (beating) {
            EXPECT_EQ(resumes.size(), 1u) << "heartbeats keep the stream";
        } else {
            // A lower bound, since a resumed stream falls silent too and may be dropped again
            // before time runs out.
            ASSERT_GE(resumes.size(), 2u) << "the silent stream was dropped";
            EXPECT_EQ(resumes[1], "7") << "and resumed from its last event";
        }
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), R"({"n":1})");
    }
}

} // namespace
