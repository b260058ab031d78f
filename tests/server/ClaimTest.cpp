// Signed claims of a sign-in id: only a token signed by the provider's key, for this gateway, in
// date, proves the id it names.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>
#include <vector>

#include "Claim.h"

using namespace server;

namespace {

// Each Signer makes its own new Ed25519 key pair and frees it when it goes, so two of them can
// stand for the provider and a stranger.
struct Signer {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            &EVP_PKEY_free};
    // The data pointer refers to memory owned by the BIO, so the text is copied into the string
    // before the BIO is freed.
    std::string PublicPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key.get());
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<size_t>(n));
        BIO_free(bio);
        return pem;
    }
    // The signature covers the encoded header and payload joined by a dot, not the raw JSON. The
    // header is the caller's choice, so a token can be signed correctly and still name another
    // algorithm.
    std::string Sign(const std::string& header, const std::string& payload) const {
        const std::string part = Base64UrlEncode(header) + "." + Base64UrlEncode(payload);
        unsigned char sig[64];
        size_t n = sizeof sig;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 hashes internally, so no digest is named and the whole message is signed in one
        // call. Its signature is always 64 bytes, which fits the buffer.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key.get());
        EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(part.data()), part.size());
        EVP_MD_CTX_free(ctx);
        return part + "." + Base64UrlEncode(std::string(reinterpret_cast<char*>(sig), n));
    }
};

// A fixed clock keeps the results independent of the day the test runs. The payload below was
// issued 10 s before it and expires 600 s after.
constexpr long long kNow = 1'800'000'000;
const std::string kHeader = R"({"alg":"EdDSA","typ":"JWT"})";
const std::string kPayload = R"({"sub":"sid42","aud":"pcworkshop","iat":1799999990,"exp":1800000600})";

TEST(ClaimTest, OnlyAClaimSignedByTheKeyForThisGatewayAndInDateProvesItsId) {
    Signer provider, stranger;
    ClaimKey key;
    std::string why;
    ASSERT_TRUE(key.Load(provider.PublicPem(), why)) << why;

    const std::string good = provider.Sign(kHeader, kPayload);
    std::string tampered = good;
    // A payload changed after signing: the sub of another player, same signature.
    tampered.replace(tampered.find('.') + 1, tampered.rfind('.') - tampered.find('.') - 1,
                     Base64UrlEncode(R"({"sub":"sid43","aud":"pcworkshop","exp":1800000600})"));
    // The last dot leaves an empty third part, so the token still has three parts and must be
    // refused for its algorithm or missing signature, not its shape.
    const std::string unsignedToken =
        Base64UrlEncode(R"({"alg":"none"})") + "." + Base64UrlEncode(kPayload) + ".";
    // The HS256 row is signed by the right key and fails only for the name in its header. The
    // expired row ended 10,000 s before the fixed clock, and the future one is issued 9,999 s
    // after it.
    struct Case {
        const char* name;
        std::string token;
        bool proves;
    } cases[] = {
        {"signed by the provider", good, true},
        {"aud as a list",
         provider.Sign(kHeader, R"({"sub":"sid42","aud":["x","pcworkshop"],"exp":1800000600})"), true},
        {"signed by another key", stranger.Sign(kHeader, kPayload), false},
        {"payload changed", tampered, false},
        {"no algorithm", unsignedToken, false},
        {"another algorithm named", provider.Sign(R"({"alg":"HS256"})", kPayload), false},
        {"expired", provider.Sign(kHeader, R"({"sub":"sid42","aud":"pcworkshop","exp":1799990000})"), false},
        {"no expiry", provider.Sign(kHeader, R"({"sub":"sid42","aud":"pcworkshop"})"), false},
        {"for another service", provider.Sign(kHeader, R"({"sub":"sid42","aud":"other","exp":1800000600})"),
         false},
        {"issued in the future",
         provider.Sign(kHeader, R"({"sub":"sid42","aud":"pcworkshop","iat":1800009999,"exp":1800010600})"),
         false},
        {"no id", provider.Sign(kHeader, R"({"aud":"pcworkshop","exp":1800000600})"), false},
        {"two parts", good.substr(0, good.rfind('.')), false},
        {"not base64url", good + "!", false},
    };
    // A refusal must also say why, and an accepted token must give back the id from its sub.
    for (const auto& c : cases) {
        std::string reason;
        const auto sid = key.Verify(c.token, "pcworkshop", kNow, reason);
        EXPECT_EQ(sid.has_value(), c.proves) << c.name << ": " << reason;
        if (sid) {
            EXPECT_EQ(*sid, "sid42") << c.name;
        } else {
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }
}

TEST(ClaimTest, OnlyAnEd25519PublicKeyLoads) {
    ClaimKey key;
    std::string why;
    EXPECT_FALSE(key.Load("not a key", why));
    EXPECT_FALSE(key.loaded());
    // The RSA key is written in the same PEM form as a valid one, so it parses, and Load has to
    // refuse it by its type.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> rsa(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", 2048),
                                                            &EVP_PKEY_free);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, rsa.get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    const std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    EXPECT_FALSE(key.Load(pem, why)) << "an RSA key";
    std::string reason;
    // After two failed loads the key is still empty, and verifying must then refuse a well-formed
    // token.
    EXPECT_FALSE(key.Verify(Signer().Sign(kHeader, kPayload), "pcworkshop", kNow, reason)) << "no key loaded";
}

TEST(ClaimTest, Base64UrlRoundTripsAndRefusesWhatIsNotIt) {
    // Lengths 0 to 4 cover each remainder of division by 3. The last text gives its length because
    // it begins with a zero byte.
    for (const std::string& text :
         std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\xfe", 3)})
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(text)), text);
    // The bits 111110 111111 111100 are 62, 63 and 60, which read as -, _ and 8. This covers both
    // characters that differ from plain base64 and shows that no padding is added.
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
    EXPECT_FALSE(Base64UrlDecode("Zm9v="));
    EXPECT_FALSE(Base64UrlDecode("Zm9+"));
    EXPECT_FALSE(Base64UrlDecode("Z")) << "a lone character is no byte";
    // Two characters carry 12 bits for one 8-bit byte. Here h is 100001, so the four spare bits
    // are 0001; the valid form of this byte is Zg. Refusing the other leaves one spelling for each
    // value.
    EXPECT_FALSE(Base64UrlDecode("Zh")) << "padding bits must be zero";
}

} // namespace
