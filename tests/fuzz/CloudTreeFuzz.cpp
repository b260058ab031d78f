// The cloud tree's text: what a client writes into the tree and what the tree file holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/CloudDatabase.h"
#include "tests/fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::CloudNodePtr;
    fuzz::CheckRoundTrip(
        "cloud tree", fuzz::Text(data, size),
        [](std::string_view t) {
            std::string error;
            return platform::ParseCloudJson(t, error);
        },
        [](const CloudNodePtr& node) { return platform::CloudNodeToJson(node); });
    return 0;
}
