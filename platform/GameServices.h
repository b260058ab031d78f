#pragma once
// The game-services sign-in: a stable player id for account copies and the companies. The embedded
// default keeps a local profile id, made once from the OS's secure random source and kept in the
// local store, so the same installation always signs in as the same player.
#include <string>
#include <string_view>

#include "platform/Request.h"

namespace engine {
class KeyValueStore;
}

namespace platform {

class GameServices {
public:
    virtual ~GameServices() = default;
    // Makes the platform ready for sign-in (at start).
    virtual void Activate() = 0;
    // Completes with the player id in a coming frame, or fails.
    virtual Request<std::string> SignIn() = 0;
    virtual bool IsSignedIn() const = 0;
    // Empty until signed in.
    virtual const std::string& PlayerId() const = 0;
};

class LocalGameServices final : public GameServices {
public:
    static constexpr std::string_view kProfileKey = "GameServicesProfileId";
    static constexpr int kIdLength = 24;

    // The store that keeps the profile id; null: the running engine's store.
    explicit LocalGameServices(engine::KeyValueStore* store = nullptr) : store_(store) {}

    void Activate() override { activated_ = true; }
    Request<std::string> SignIn() override;
    bool IsSignedIn() const override { return !playerId_.empty(); }
    const std::string& PlayerId() const override { return playerId_; }

private:
    engine::KeyValueStore& Store() const;
    engine::KeyValueStore* store_;
    bool activated_ = false;
    std::string playerId_;
};

// A random id of `length` letters and digits from the OS's secure source; empty when it gives nothing.
std::string SecureRandomId(int length);

} // namespace platform
