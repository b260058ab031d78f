/*
 * Talks to the gateway in two ways. Conn sends one blocking request at a time over a connection it
 * keeps, and opens it again when it has been lost. EventStream runs on the io_context: Start
 * connects and sends the request, Read and Parse then take turns, and an error leads through Again
 * back to Start. Its handlers hold a shared pointer to the stream, which keeps it alive while work
 * is pending.
 */
#include "Client.h"

namespace server::client {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

Conn::Conn(net::io_context& io, std::string host, std::string port, std::string token)
    : resolver_(io), stream_(io), host_(std::move(host)), port_(std::move(port)), token_(std::move(token)) {}

// Makes at most two attempts, and a failed connect uses one up. When both fail it returns 0 and
// leaves reply as it was.
int Conn::Call(http::verb verb, const std::string& target, const Json* body, Json& reply) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        beast::error_code ec;
        if (!open_) {
            stream_.expires_after(std::chrono::seconds(10));
            stream_.connect(resolver_.resolve(host_, port_, ec), ec);
            if (ec) continue;
            // Sends small requests at once instead of holding them back to fill a packet.
            stream_.socket().set_option(tcp::no_delay(true));
            open_ = true;
        }
        http::request<http::string_body> req(verb, target, 11);
        req.set(http::field::host, host_);
        if (!token_.empty()) req.set(http::field::authorization, "Bearer " + token_);
        if (body) {
            req.set(http::field::content_type, "application/json");
            req.body() = body->dump();
        }
        // Sets the content length from the body, so it has to come after the body is filled in.
        req.prepare_payload();
        stream_.expires_after(std::chrono::seconds(30));
        const bool sent = (http::write(stream_, req, ec), !ec);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        if (sent) http::read(stream_, buffer, res, ec);
        if (ec) {
            stream_.socket().close(ec);
            open_ = false;
            // A kept-alive connection the server closed meanwhile fails at the write: sent again.
            if (sent && body) return 0;
            // Reached when the write failed or the request had no body; the next attempt connects
            // afresh.
            continue;
        }
        // The server will close this connection, so it is dropped here and the next Call opens a
        // new one.
        if (!res.keep_alive()) {
            stream_.socket().close(ec);
            open_ = false;
        }
        // A body that is not JSON gives a discarded value, yet the status is still returned. Field
        // reads such a reply as null.
        reply = Json::parse(res.body(), nullptr, false);
        return static_cast<int>(res.result_int());
    }
    return 0;
}

bool Conn::Register(const std::string& hash, const std::string& sid) {
    Json reply;
    if (Post("/v1/register", Json{{"hash", hash}, {"sid", sid}}, reply) != 200) return false;
    const Json token = Field(reply, "token");
    if (!token.is_string()) return false;
    token_ = token.get<std::string>();
    return true;
}

std::shared_ptr<EventStream> EventStream::Open(net::io_context& io, const std::string& host,
                                               const std::string& port, const std::string& path,
                                               const std::string& token, std::function<void(bool)> onOpen,
                                               OnEvent onEvent) {
    auto s = std::make_shared<EventStream>(io, host, port, path, token);
    s->onOpen_ = std::move(onOpen);
    s->onEvent_ = std::move(onEvent);
    // Start needs shared_from_this, which works only once the shared pointer exists, so it cannot
    // run in the constructor. Posting it also keeps all socket work on the io_context, with the
    // callbacks already set.
    net::post(io, [s] { s->Start(); });
    return s;
}

EventStream::EventStream(net::io_context& io, std::string host, std::string port, std::string path,
                         std::string token)
    : io_(io), socket_(io), host_(std::move(host)), port_(std::move(port)), path_(std::move(path)),
      token_(std::move(token)) {}

// Runs for each connection, so it resets the parser and drops a half-received line. The request is
// a member because the asynchronous write reads from it after this function has returned.
void EventStream::Start() {
    request_ = "GET /v1/events?path=" + path_ + " HTTP/1.1\r\nHost: " + host_ + "\r\nAuthorization: Bearer " +
               token_ + "\r\n";
    if (lastId_ >= 0) request_ += "Last-Event-ID: " + std::to_string(lastId_) + "\r\n";
    request_ += "\r\n";
    header_ = true;
    data_.clear();
    auto self = shared_from_this();
    // The host must be a numeric address, as no name is looked up here.
    tcp::endpoint at(net::ip::make_address(host_), static_cast<unsigned short>(std::stoi(port_)));
    socket_.async_connect(at, [self](beast::error_code ec) {
        if (ec) return self->Again();
        net::async_write(self->socket_, net::buffer(self->request_), [self](beast::error_code ec2, size_t) {
            if (ec2) return self->Again();
            self->Read();
        });
    });
}

void EventStream::Again() {
    beast::error_code ignored;
    socket_.close(ignored);
    auto self = shared_from_this();
    // The handler holds the timer, since destroying it would cancel the wait. Retries go on every
    // 200 ms with no limit.
    auto timer = std::make_shared<net::steady_timer>(io_, std::chrono::milliseconds(200));
    timer->async_wait([self, timer](beast::error_code) { self->Start(); });
}

void EventStream::Read() {
    auto self = shared_from_this();
    socket_.async_read_some(net::buffer(chunk_), [self](beast::error_code ec, size_t n) {
        if (ec) return self->Again();
        self->data_.append(self->chunk_.data(), n);
        self->Parse();
        self->Read();
    });
}

// Takes the response header off first, then handles whole lines only; a line without its end stays
// in data_ until more arrives.
void EventStream::Parse() {
    if (header_) {
        const size_t end = data_.find("\r\n\r\n");
        if (end == std::string::npos) return;
        const bool ok = data_.compare(0, 12, "HTTP/1.1 200") == 0;
        // Only the first answer is reported, with false when its status is not 200; reconnects are
        // silent.
        if (!opened_ && onOpen_) onOpen_(ok);
        opened_ = true;
        data_.erase(0, end + 4);
        header_ = false;
        if (!ok) {
            data_.clear();
            return;
        }
    }
    size_t nl;
    while ((nl = data_.find('\n')) != std::string::npos) {
        const std::string line = data_.substr(0, nl);
        data_.erase(0, nl + 1);
        if (line.rfind("id: ", 0) == 0) {
            // Kept across reconnects: after "id: 41" the next request asks to go on from 41.
            lastId_ = std::atoll(line.c_str() + 4);
        } else if (line.rfind("data: ", 0) == 0) {
            const Json event = Json::parse(line.substr(6), nullptr, false);
            if (event.is_object() && onEvent_) onEvent_(event);
        }
    }
}

Json Field(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) ? j[key] : Json();
}

} // namespace server::client
