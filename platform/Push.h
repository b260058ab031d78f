#pragma once
// Push messaging. The game only logs what arrives; the embedded default never receives anything,
// and tests deliver events by hand.
#include <functional>
#include <string>

namespace platform {

class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from)>;

    // One handler of each kind; a new one replaces the old.
    void OnTokenReceived(TokenHandler handler) { onToken_ = std::move(handler); }
    void OnMessageReceived(MessageHandler handler) { onMessage_ = std::move(handler); }

    void DeliverToken(const std::string& token) const {
        if (onToken_) onToken_(token);
    }
    void DeliverMessage(const std::string& from) const {
        if (onMessage_) onMessage_(from);
    }

private:
    TokenHandler onToken_;
    MessageHandler onMessage_;
};

} // namespace platform
