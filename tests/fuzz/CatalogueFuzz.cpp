// The catalogue document (assets/catalogue.json), read at start in the general form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/HWPattern.h"
#include "core/JSON.h"
#include "engine/Log.h"
#include "tests/fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pcw::HWPattern;
    using pcw::JSON;
    fuzz::CheckRoundTrip(
        "catalogue", fuzz::Text(data, size), [](std::string_view t) { return JSON::From<HWPattern>(t); },
        [](const HWPattern& p) { return JSON::To(p); });
    return 0;
}
