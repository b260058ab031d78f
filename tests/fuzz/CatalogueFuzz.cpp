// The catalogue document (assets/catalogue.json), read at start in the general form, and read in
// parts (in slices small enough that most inputs are cut) as the whole read reads it; what it reads is
// kept in the binary form of the launch cache and reads back the same, and any bytes at all are given to
// the binary reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BinaryForm.h"
#include "core/CatalogueCache.h"
#include "core/HWPattern.h"
#include "core/HWPatternReader.h"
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
    const std::string_view text = fuzz::Text(data, size);
    fuzz::CheckRoundTrip(
        "catalogue", text, [](std::string_view t) { return JSON::From<HWPattern>(t); },
        [](const HWPattern& p) { return JSON::To(p); });

    {
        pcw::binary::Reader raw(text);
        HWPattern any;
        (void)pcw::binary::Read(raw, any);
    }
    if (const auto whole = JSON::From<HWPattern>(text)) {
        const pcw::CatalogueSource source{"catalogue.json", size, 1, 2};
        const auto back = pcw::DecodeCatalogueCache(pcw::EncodeCatalogueCache(source, *whole), source);
        if (!back) fuzz::Broken("catalogue: the launch cache does not read back", text, JSON::To(*whole));
        if (JSON::To(*back) != JSON::To(*whole))
            fuzz::Broken("catalogue: the launch cache reads back another document", JSON::To(*whole),
                         JSON::To(*back));
    }

    HWPattern parts;
    const pcw::PartsRead verdict = pcw::ReadHWPatternInParts(text, parts, 64);
    if (verdict == pcw::PartsRead::ReadWhole) return 0;
    const auto whole = JSON::From<HWPattern>(text);
    if (verdict == pcw::PartsRead::NotJson) {
        if (whole) fuzz::Broken("catalogue: a part does not read, the whole does", text, JSON::To(*whole));
        return 0;
    }
    if (!whole) fuzz::Broken("catalogue: the parts read, the whole does not", text, JSON::To(parts));
    const std::string a = JSON::To(*whole), b = JSON::To(parts);
    if (a != b) fuzz::Broken("catalogue: read in parts, it is another document", a, b);
    return 0;
}
