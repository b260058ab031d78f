/*
 * Signs a player in with an id kept in the key-value store, so later sign-ins give the same one.
 * When the store has none, SignIn draws a new id from the kernel's random source and stores it
 * before answering. With an engine running, the answer goes through its queue rather than straight
 * to the caller.
 */
#include "platform/GameServices.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace platform {

namespace {
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Fills all of out or returns false. getrandom may give fewer bytes than asked or be interrupted
// by a signal, so the loop carries on from done.
bool SecureBytes(unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(out + done, size - done, 0);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}
} // namespace

std::string SecureRandomId(int length) {
    std::string id;
    if (length <= 0) return id;
    // Bytes at or above the largest multiple of the alphabet size are dropped, so every character is
    // equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
    // With 62 characters the limit is 248: byte 200 picks index 200 % 62 = 14, an 'E', and byte
    // 250 is dropped. Drawing twice the length makes a second round rare.
    std::vector<unsigned char> bytes(static_cast<size_t>(length) * 2);
    while (static_cast<int>(id.size()) < length) {
        if (!SecureBytes(bytes.data(), bytes.size())) return {};
        for (unsigned char b : bytes) {
            if (b >= kLimit) continue;
            id.push_back(kAlphabet[b % kAlphabet.size()]);
            if (static_cast<int>(id.size()) == length) break;
        }
    }
    return id;
}

engine::KeyValueStore& LocalGameServices::Store() const {
    return store_ ? *store_ : engine::Engine::Current().store();
}

Request<std::string> LocalGameServices::SignIn() {
    Request<std::string> request;
    auto& store = Store();
    std::string id = store.GetString(kProfileKey);
    if (id.empty()) {
        id = SecureRandomId(kIdLength);
        if (id.empty()) {
            engine::Log::Write("[GAME SERVICES] Sign-in failed: no secure random source for a profile id");
            request.Fail("no secure random source");
            return request;
        }
        store.SetString(kProfileKey, id);
        engine::Log::Write("[GAME SERVICES] Made a local profile");
    }
    if (!activated_) Activate();
    // Set before the request completes, so IsSignedIn is already true when SignIn returns.
    playerId_ = id;
    if (engine::Engine::HasCurrent())
        engine::Engine::Current().Post([request, id] { request.Complete(id); });
    else
        request.Complete(id);
    return request;
}

} // namespace platform
