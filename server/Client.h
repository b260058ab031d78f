#pragma once
// A small client of the gateway for the load driver and the benchmark (the game has its own in
// platform/): kept-alive HTTP requests, and server-sent event streams resumed after a drop.
#include <utility>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace server::client {

using Json = nlohmann::json;

// One kept-alive connection; not shared between threads.
class Conn {
public:
    Conn(boost::asio::io_context& io, std::string host, std::string port, std::string token = "");
    // The status (0: no answer) and the body read as JSON. A request with a body that got no answer
    // is not sent again: it may have been applied, so the caller decides.
    int Call(boost::beast::http::verb verb, const std::string& target, const Json* body, Json& reply);
    int Get(const std::string& target, Json& reply) {
        return Call(boost::beast::http::verb::get, target, nullptr, reply);
    }
    int Post(const std::string& target, const Json& body, Json& reply) {
        return Call(boost::beast::http::verb::post, target, &body, reply);
    }
    // Registers a new player and keeps its token for the later calls; false when refused.
    bool Register(const std::string& hash, const std::string& sid);
    const std::string& token() const { return token_; }

private:
    boost::asio::ip::tcp::resolver resolver_;
    boost::beast::tcp_stream stream_;
    std::string host_, port_, token_;
    bool open_ = false;
};

// A listener's stream at path, on the io_context's thread: onOpen once the gateway answered 200 (the
// first time), onEvent for each event's JSON. A dropped stream reconnects from the last event id.
class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    using OnEvent = std::function<void(const Json&)>;
    static std::shared_ptr<EventStream> Open(boost::asio::io_context& io, const std::string& host,
                                             const std::string& port, const std::string& path,
                                             const std::string& token, std::function<void(bool ok)> onOpen,
                                             OnEvent onEvent);
    EventStream(boost::asio::io_context& io, std::string host, std::string port, std::string path,
                std::string token);

private:
    void Start();
    void Again();
    void Read();
    void Parse();
    boost::asio::io_context& io_;
    boost::asio::ip::tcp::socket socket_;
    std::string host_, port_, path_, token_, request_, data_;
    std::array<char, 16384> chunk_{};
    bool header_ = true, opened_ = false;
    long long lastId_ = -1;
    std::function<void(bool)> onOpen_;
    OnEvent onEvent_;
};

// A field of an object, or null.
Json Field(const Json& j, const char* key);

} // namespace server::client
