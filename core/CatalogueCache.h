#pragma once
// The catalogue as read, kept in a file of the data folder between launches, so that a launch reads
// it without parsing the document again. The cache names the document it was read from (its path,
// size and modification time) and the record shapes of the build that wrote it; anything else, or a
// damaged file, and the document is read as before and the cache written anew.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/HWPattern.h"

namespace pcw {

// Where this run keeps the cache (a session part set by the program); empty: no cache, the document
// is read every time (tests).
struct CatalogueCachePlace {
    std::filesystem::path file;
};

// The document a cache was read from. The change time is the file system's own (no copy or touch
// can set it back), so a document put in place with an old modification time still reads as new.
struct CatalogueSource {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    // The source as the file system describes it now; none when it cannot be described.
    static std::optional<CatalogueSource> Of(const std::filesystem::path& file);
    bool operator==(const CatalogueSource&) const = default;
};

// The cache file's bytes for a read pattern, and back; none when the bytes were not written for this
// source by a build with these record shapes, or are damaged.
std::string EncodeCatalogueCache(const CatalogueSource& source, const HWPattern& pattern);
std::optional<HWPattern> DecodeCatalogueCache(std::string_view bytes, const CatalogueSource& source);

// The game's own catalogue (as LoadHWDBFromAssets), read through the cache file.
bool LoadHWDBFromAssetsThroughCache(const std::filesystem::path& cacheFile);

} // namespace pcw
