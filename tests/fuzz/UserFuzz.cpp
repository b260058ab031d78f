// The player record as the device store and the cloud hold it (general form) and in the plain form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/JSON.h"
#include "engine/Log.h"
#include "player/User.h"
#include "tests/fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false); // every faulty member logs a line; thousands a second otherwise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pcw::JSON;
    using pcw::User;
    const std::string_view text = fuzz::Text(data, size);
    fuzz::CheckRoundTrip(
        "player record, general form", text, [](std::string_view t) { return JSON::From<User>(t); },
        [](const User& u) { return JSON::To(u); });
    fuzz::CheckRoundTrip(
        "player record, plain form", text, [](std::string_view t) { return JSON::UFrom<User>(t); },
        [](const User& u) { return JSON::UTo(u); });
    return 0;
}
