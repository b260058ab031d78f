// The device settings, stored in the plain form under "GameSettings" (and the general form).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/JSON.h"
#include "engine/Log.h"
#include "room/GameSettingsController.h"
#include "tests/fuzz/RoundTrip.h"

// Gives each fuzz input to the settings readers of both forms and compares what is written before
// and after a second read, with the log echo turned off before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pcw::GameSettings;
    using pcw::JSON;
    const std::string_view text = fuzz::Text(data, size);
    // The two checks are independent: text that this form rejects returns quietly and still
    // reaches the general form below.
    fuzz::CheckRoundTrip(
        "settings, plain form", text, [](std::string_view t) { return JSON::UFrom<GameSettings>(t); },
        [](const GameSettings& s) { return JSON::UTo(s); });
    fuzz::CheckRoundTrip(
        "settings, general form", text, [](std::string_view t) { return JSON::From<GameSettings>(t); },
        [](const GameSettings& s) { return JSON::To(s); });
    return 0;
}
