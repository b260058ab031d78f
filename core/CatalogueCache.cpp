/*
 * Loads the catalogue from a binary copy while that copy still matches its document, and from the
 * document otherwise. The copy is a fixed header and a payload, which starts with the document's
 * description and goes on with the pattern. The loader describes the document, tries the decoder
 * on the copy, and only when that gives nothing parses the text, writes a new copy and loads the
 * pattern. The encoder and the decoder must handle the fields in the same order. A copy that can't
 * be read or written costs time but doesn't fail the load.
 */
#include "core/CatalogueCache.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "core/BinaryForm.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {

namespace {

constexpr char kMagic[8] = {'P', 'C', 'W', 'C', 'A', 'T', 'C', '2'};
// Computed from the record types at compile time and stored in the header, so a copy with another
// fingerprint is refused before its payload is interpreted.
constexpr std::uint64_t kShapes = binary::Fingerprint<HWPattern>();

// A damaged byte anywhere changes it; eight bytes a step, as the payload is a few hundred kilobytes
// read at every launch.
std::uint64_t Checksum(std::string_view bytes) {
    // The length is part of the start value, so it takes part in the result along with the
    // content.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        // Copied rather than read through a pointer cast, as the bytes needn't be aligned for a
        // 64-bit read.
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes, which fill no whole step: a payload of 21 bytes takes two steps above
    // and five here.
    for (; i < bytes.size(); ++i)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

// Written and read as raw memory, so a change of its fields or their order changes the file
// format.
struct Header {
    char magic[8];
    std::uint64_t shapes;
    std::uint64_t checksum;
};

} // namespace

std::optional<CatalogueSource> CatalogueSource::Of(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    CatalogueSource s;
    // Made absolute so that the stored path doesn't depend on the working directory; the path as
    // given serves if that fails.
    s.path = (ec ? file : absolute).string();
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return s;
}

std::string EncodeCatalogueCache(const CatalogueSource& source, const HWPattern& pattern) {
    std::string payload;
    binary::Write(payload, source.path);
    binary::Write(payload, source.size);
    binary::Write(payload, source.modifiedNs);
    binary::Write(payload, source.changedNs);
    binary::Write(payload, pattern);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.shapes = kShapes;
    // Covers the payload only, so the payload must be complete by now; the magic and the
    // fingerprint are compared directly.
    h.checksum = Checksum(payload);
    std::string out(reinterpret_cast<const char*>(&h), sizeof h);
    out += payload;
    return out;
}

std::optional<HWPattern> DecodeCatalogueCache(std::string_view bytes, const CatalogueSource& source) {
    Header h{};
    if (bytes.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
    const std::string_view payload = bytes.substr(sizeof h);
    // All three are checked before the payload is parsed, so the reader below isn't run on bytes
    // that fail the checksum.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.shapes != kShapes ||
        h.checksum != Checksum(payload))
        return std::nullopt;
    binary::Reader r(payload);
    CatalogueSource from;
    if (!binary::Read(r, from.path) || !binary::Read(r, from.size) || !binary::Read(r, from.modifiedNs) ||
        !binary::Read(r, from.changedNs) || !(from == source))
        return std::nullopt;
    HWPattern pattern;
    // Bytes left over after the pattern also make the copy invalid.
    if (!binary::Read(r, pattern) || !r.done()) return std::nullopt;
    return pattern;
}

namespace {

// Written beside and renamed over, so a reader sees the old file or the new one whole; a cache lost in a
// crash is only made again.
void WriteCache(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the rename, so that a failed write, as on a full disk, leaves the old
        // copy in place.
        if (out.flush() && out) {
            out.close();
            std::error_code ec;
            std::filesystem::rename(tmp, file, ec);
            if (!ec) return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    engine::Log::Write("[HARDWARE DB] Could not keep the read catalogue in " + file.string() +
                       "; it is read from its document at every launch");
}

} // namespace

bool LoadHWDBFromAssetsThroughCache(const std::filesystem::path& cacheFile) {
    if (cacheFile.empty()) return LoadHWDBFromAssets();
    const auto document = engine::Resources::Resolve(HardWareController::kAssetPath, {".json", ""});
    // Described before its text is read: if the document changes in between, the new copy carries
    // the old description and is refused at the next launch.
    const auto source = document ? CatalogueSource::Of(*document) : std::nullopt;
    // Whatever is wrong with the document is found and logged by the plain load.
    if (!source) return LoadHWDBFromAssets();
    if (const auto bytes = engine::Resources::ReadFile(cacheFile))
        if (auto pattern = DecodeCatalogueCache(*bytes, *source)) {
            LoadHWDB(std::move(*pattern));
            return true;
        }
    const auto text = engine::Resources::ReadFile(*document);
    if (!text) return LoadHWDBFromAssets();
    std::optional<HWPattern> pattern = ReadHWPattern(*text);
    if (!pattern) return LoadHWDBFromJson(*text);
    // Must come before the load, which moves the pattern away.
    WriteCache(cacheFile, EncodeCatalogueCache(*source, *pattern));
    LoadHWDB(std::move(*pattern));
    return true;
}

} // namespace pcw
