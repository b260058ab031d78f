/*
 * Serves its clients from one background thread that polls the stop event, the listening socket
 * and every open connection. The constructor has the socket listening before the thread starts, so
 * a client can connect as soon as the object exists. The client map belongs to the thread alone;
 * other threads see only the atomic counters.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace testing_support {

LoopbackServer::LoopbackServer(std::string reply) : reply_(std::move(reply)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listenFd_, 128) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("cannot listen on the loopback address");
    port_ = ntohs(a.sin_port);
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    const uint64_t one = 1;
    // Makes stopFd_ readable, which wakes the poll that otherwise waits without a limit. The
    // descriptors are closed only after the join, as Run still uses them until then.
    [[maybe_unused]] const ssize_t w = write(stopFd_, &one, sizeof one);
    thread_.join();
    close(stopFd_);
    close(listenFd_);
}

std::string LoopbackServer::Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::Reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

void LoopbackServer::Run() {
    std::map<int, std::string> clients; // what each has sent so far
    for (;;) {
        // Slots 0 and 1 are fixed, so clients start at index 2. The list is rebuilt on each pass,
        // and a client accepted in this one is first polled in the next.
        std::vector<pollfd> fds{{stopFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (const auto& [fd, _] : clients)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            int c = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                clients[c];
                ++accepted_;
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            const int fd = fds[i].fd;
            char buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                // Counts an end of file or a receive error; connections closed here after a reply
                // are not counted.
                ++closedByClient_;
                close(fd);
                clients.erase(fd);
                continue;
            }
            std::string& got = clients[fd];
            got.append(buf, static_cast<size_t>(n));
            // A request may arrive in pieces, so the text is gathered until the blank line that
            // ends the headers. A body is not waited for.
            if (!reply_.empty() && got.find("\r\n\r\n") != std::string::npos) {
                [[maybe_unused]] const ssize_t sent = send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                close(fd);
                clients.erase(fd);
            }
        }
    }
    for (const auto& [fd, _] : clients)
        close(fd);
}

} // namespace testing_support
