#pragma once
// A signed claim of a sign-in id: a JSON Web Token (RFC 7519) signed by the game-services provider
// with Ed25519 ("alg":"EdDSA"), its "sub" the sign-in id. The gateway holds only the provider's
// public key, given as a setting; it trusts no other algorithm and no key named inside the token.
#include <optional>
#include <string>
#include <string_view>

#include <openssl/types.h>

namespace server {

class ClaimKey {
public:
    ClaimKey() = default;
    ~ClaimKey();
    ClaimKey(const ClaimKey&) = delete;
    ClaimKey& operator=(const ClaimKey&) = delete;
    // An Ed25519 public key in PEM; false with the reason when it is not one.
    bool Load(std::string_view pem, std::string& why);
    bool loaded() const { return key_ != nullptr; }

    // The sign-in id the token proves: signed by this key, for audience, not expired at now (seconds
    // since 1970), not issued in the future; nothing with the reason otherwise.
    std::optional<std::string> Verify(std::string_view token, std::string_view audience, long long now,
                                      std::string& why) const;

private:
    EVP_PKEY* key_ = nullptr;
};

// base64url without padding, as the tokens use it.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

} // namespace server
