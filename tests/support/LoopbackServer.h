#pragma once
// A TCP server on 127.0.0.1 with a port of its own, for HTTP clients under test: it answers every
// request with one fixed reply, or (with no reply) accepts and never answers, holding the connection.
#include <atomic>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Address(const std::string& path = "/") const;
    // Connections accepted so far, and those the client has closed.
    int accepted() const { return accepted_; }
    int closedByClient() const { return closedByClient_; }

    // A whole HTTP/1.1 reply with the status and body given.
    static std::string Reply(int status, const std::string& body);

private:
    void Run();

    std::string reply_;
    int listenFd_ = -1;
    int stopFd_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<int> closedByClient_{0};
    std::thread thread_;
};

} // namespace testing_support
