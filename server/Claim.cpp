/*
 * Checks a signed token and hands back the sign-in id it carries. ClaimKey owns one OpenSSL public
 * key, which Load must have set before Verify can accept a token. Verify splits the token, decodes
 * its three parts, checks the algorithm and then the signature, and reads the claims only after
 * that. Each refusal returns nothing and puts the reason in why.
 */
#include "Claim.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace server {

namespace {
// A character's position is its six-bit value, for encoding and decoding alike.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Tolerated clock difference between the provider and the gateway.
constexpr long long kSkewSeconds = 60;
} // namespace

// Bytes go in at the right of bits and leave from the top in groups of six. "M" (01001101) gives
// 010011, which is "T", and the two bits left over are filled up with zeros to 010000, "Q".
std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 63];
        }
    }
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
    return out;
}

// The reverse, strict enough that each byte string has one accepted text: "TQ" gives "M", while
// "TR" leaves a set bit over and is refused. "=" is not in the alphabet, so padded text is refused
// too.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char ch : text) {
        const size_t v = kAlphabet.find(ch);
        if (v == std::string_view::npos) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // Left-over bits must be zero padding of the last byte, and never a whole character.
    if (count >= 6 || (bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return out;
}

ClaimKey::~ClaimKey() {
    EVP_PKEY_free(key_);
}

bool ClaimKey::Load(std::string_view pem, std::string& why) {
    // The BIO reads straight from pem's memory, which only has to last until the BIO is freed
    // below.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        why = "not an Ed25519 public key in PEM";
        return false;
    }
    // The old key goes only once the new one has passed, so a failed Load leaves the earlier key
    // in use.
    EVP_PKEY_free(key_);
    key_ = key;
    return true;
}

std::optional<std::string> ClaimKey::Verify(std::string_view token, std::string_view audience, long long now,
                                            std::string& why) const {
    using Json = nlohmann::json;
    if (!key_) {
        why = "no key to check claims with";
        return std::nullopt;
    }
    // With no first dot, b becomes npos as well, so one test covers both no dot and a single dot;
    // a third dot is refused beside it.
    const size_t a = token.find('.');
    const size_t b = a == std::string_view::npos ? a : token.find('.', a + 1);
    if (b == std::string_view::npos || token.find('.', b + 1) != std::string_view::npos) {
        why = "not a signed token";
        return std::nullopt;
    }
    auto header = Base64UrlDecode(token.substr(0, a));
    auto payload = Base64UrlDecode(token.substr(a + 1, b - a - 1));
    auto signature = Base64UrlDecode(token.substr(b + 1));
    if (!header || !payload || !signature) {
        why = "not base64url";
        return std::nullopt;
    }
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // fails the next check.
    const Json h = Json::parse(*header, nullptr, false);
    // The algorithm is ours to say, never the token's: anything but EdDSA is refused.
    if (!h.is_object() || h.value("alg", "") != "EdDSA" || h.contains("crit")) {
        why = "not an EdDSA token";
        return std::nullopt;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The signature covers the encoded text up to the second dot, not the decoded bytes. Ed25519
    // does its own hashing, so no digest is named and the whole text goes in with one call.
    const std::string_view signedPart = token.substr(0, b);
    const bool good =
        ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key_) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                         reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!good) {
        why = "bad signature";
        return std::nullopt;
    }
    const Json p = Json::parse(*payload, nullptr, false);
    if (!p.is_object()) {
        why = "not a claim";
        return std::nullopt;
    }
    const auto aud = p.find("aud");
    const bool forUs =
        aud != p.end() &&
        ((aud->is_string() && *aud == audience) ||
         (aud->is_array() && std::find(aud->begin(), aud->end(), Json(audience)) != aud->end()));
    if (!forUs) {
        why = "not meant for this gateway";
        return std::nullopt;
    }
    // The expiry is required. With exp 1000 the token still passes at 1059 and is refused from
    // 1060 on.
    const auto exp = p.find("exp");
    if (exp == p.end() || !exp->is_number() ||
        exp->get<double>() + kSkewSeconds <= static_cast<double>(now)) {
        why = "expired";
        return std::nullopt;
    }
    // The issue time may be left out, but when present it must be a number: at 1000, an iat of
    // 1060 passes and 1061 does not.
    if (const auto iat = p.find("iat");
        iat != p.end() &&
        (!iat->is_number() || iat->get<double>() > static_cast<double>(now + kSkewSeconds))) {
        why = "issued in the future";
        return std::nullopt;
    }
    const auto sub = p.find("sub");
    if (sub == p.end() || !sub->is_string() || sub->get<std::string>().empty()) {
        why = "no sign-in id";
        return std::nullopt;
    }
    return sub->get<std::string>();
}

} // namespace server
