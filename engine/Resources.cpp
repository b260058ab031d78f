#include "engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {
namespace {

// Works byte by byte; the cast is needed because std::tolower is undefined for negative char
// values other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "\Icons\a" becomes "Icons/a". Leading slashes have to go because joining root with an absolute
// path would discard root.
std::string Normalize(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/')
        p.erase(p.begin());
    return p;
}

struct State {
    std::mutex mu;
    std::filesystem::path root;
    bool rootSet = false;
    bool indexed = false;
    // Lower-case relative path (with extension) -> file.
    std::unordered_map<std::string, std::filesystem::path> byPath;
    std::unordered_map<std::string, std::string> texts; // by file
    std::set<std::string> reported;                     // missing paths already logged
};

// Built on first use, so a lookup made during another file's static initialisation still finds a
// constructed state.
State& S() {
    static State s;
    return s;
}

std::filesystem::path DefaultRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("PCW_ASSETS_DIR"); env && *env) return env;
#ifdef PCW_SOURCE_ASSETS
    return PCW_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

// Caller holds the lock.
const std::filesystem::path& RootLocked(State& s) {
    if (!s.rootSet) {
        s.root = DefaultRoot();
        s.rootSet = true;
    }
    return s.root;
}

void IndexLocked(State& s) {
    if (s.indexed) return;
    // Set before the walk, so a missing or unreadable root is walked once and not again on each
    // miss. Files added later are found only by their exact spelling until SetAssetsRoot resets
    // the index.
    s.indexed = true;
    std::error_code ec;
    const auto& root = RootLocked(s);
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto rel = std::filesystem::relative(it->path(), root, ec);
        // Skips just this entry: increment(ec) overwrites the error before the loop condition
        // tests it.
        if (ec) continue;
        // emplace keeps the first entry, so of two files differing only in letter case the one the
        // walk meets first wins.
        s.byPath.emplace(Lower(rel.generic_string()), it->path());
    }
}

// An exact match on a later extension beats a case-folded match on an earlier one, because the
// whole list is tried on disk before the index is consulted.
std::optional<std::filesystem::path> ResolveLocked(State& s, std::string_view rawPath,
                                                   const std::vector<std::string>& extensions) {
    // Slashes are unified before the parent-folder test below, so "..\x" is refused just like
    // "../x".
    std::string path = Normalize(rawPath);
    if (path.empty()) return std::nullopt;
    // Assets stay inside their folder.
    if (path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
        path.ends_with("/.."))
        return std::nullopt;
    const auto& root = RootLocked(s);
    std::error_code ec;
    // The exact spelling first: no index needed for the usual case.
    for (const auto& ext : extensions) {
        auto candidate = root / (path + ext);
        // Asking for a regular file lets a folder "names" be passed over in favour of names.json
        // beside it.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    IndexLocked(s);
    std::string key = Lower(path);
    for (const auto& ext : extensions)
        if (auto it = s.byPath.find(key + Lower(ext)); it != s.byPath.end()) return it->second;
    return std::nullopt;
}

// What a parser reading in place needs after the text (simdjson's padding).
constexpr std::size_t kTextPadding = 64;

std::optional<std::string> LoadTextWith(std::string_view path, const std::vector<std::string>& exts,
                                        bool keep) {
    State& s = S();
    std::unique_lock lock(s.mu);
    auto file = ResolveLocked(s, path, exts);
    if (!file) {
        Log::Write("[RESOURCES] No text asset '" + Excerpt(path, 120) + "'");
        return std::nullopt;
    }
    std::string key = file->string();
    // A text cached earlier is returned even when keep is false; that flag only decides what
    // happens on a cache miss.
    if (auto it = s.texts.find(key); it != s.texts.end()) return it->second;
    // Without caching, the shared state is not touched again, so other lookups need not wait for a
    // large read. With caching the lock stays held, and two threads asking for one file read it
    // once.
    if (!keep) lock.unlock();
    auto text = Resources::ReadFile(*file);
    if (!text) {
        Log::Write("[RESOURCES] Cannot read '" + key + "'");
        return std::nullopt;
    }
    if (keep) s.texts.emplace(key, *text);
    return text;
}

// 32-bit FNV-1a: xor first, then a multiplication that wraps on purpose. The cast gives the same
// hash whether char is signed or not.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

} // namespace

std::filesystem::path Resources::AssetsRoot() {
    State& s = S();
    std::lock_guard lock(s.mu);
    return RootLocked(s);
}

void Resources::SetAssetsRoot(const std::filesystem::path& root) {
    State& s = S();
    std::lock_guard lock(s.mu);
    s.root = root;
    s.rootSet = true;
    // What came from the old root goes with it. byPath must be emptied too, since IndexLocked's
    // emplace would not replace old entries.
    s.indexed = false;
    s.byPath.clear();
    s.texts.clear();
    s.reported.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) {
    State& s = S();
    std::lock_guard lock(s.mu);
    return ResolveLocked(s, path, extensions);
}

const std::vector<std::string>& Resources::TextExtensions() {
    static const std::vector<std::string> exts{"", ".json", ".txt", ".bytes", ".csv", ".xml"};
    return exts;
}

const std::vector<std::string>& Resources::ImageExtensions() {
    static const std::vector<std::string> exts{"", ".png", ".jpg", ".jpeg", ".bmp", ".tga"};
    return exts;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return LoadTextWith(path, TextExtensions(), true);
}

namespace {
// With ".json" first, "names" prefers names.json over a bare file called names; "names.json" tries
// names.json.json, then matches through the empty extension.
const std::vector<std::string>& JsonExtensions() {
    static const std::vector<std::string> exts{".json", ""};
    return exts;
}
} // namespace

std::optional<std::string> Resources::LoadJson(std::string_view path) {
    return LoadTextWith(path, JsonExtensions(), true);
}

std::optional<std::string> Resources::ReadJson(std::string_view path) {
    return LoadTextWith(path, JsonExtensions(), false);
}

// Takes no lock and ignores the assets root, so LoadTextWith can call it with the mutex held or
// released.
std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file) {
    // Plain reads, not an iostream: a launch that opens no iostream builds no locale.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto size = static_cast<std::size_t>(st.st_size);
        text.emplace();
        // Reserving before resizing leaves spare capacity behind the text without counting it in
        // size().
        text->reserve(size + kTextPadding);
        text->resize(size);
        // read may deliver less than asked: 10 bytes may come as 6, then 4. An empty file skips
        // the loop and yields an empty string, not nullopt.
        for (std::size_t done = 0; text && done < size;) {
            const ssize_t n = ::read(fd, text->data() + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                text.reset(); // shorter than it said it was
            else
                done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return text;
}

Sprite Resources::LoadSprite(std::string_view path) {
    Sprite sprite;
    sprite.path = std::string(path);
    // An empty path means no sprite at all, so it gets neither a placeholder nor a log line.
    if (path.empty()) return sprite;
    State& s = S();
    std::lock_guard lock(s.mu);
    if (auto file = ResolveLocked(s, path, ImageExtensions())) {
        sprite.file = *file;
        return sprite;
    }
    sprite.placeholder = true;
    sprite.placeholderColor = PlaceholderColor(path);
    sprite.label = PlaceholderLabel(path);
    // insert reports true only for a new key, and the key is folded, so "Icons\A" and "icons/a"
    // log once between them.
    if (s.reported.insert(Lower(Normalize(path))).second)
        Log::Write("[RESOURCES] Missing sprite '" + Excerpt(path, 120) + "', drawn as a placeholder");
    return sprite;
}

// A hash remainder of 90 gives hue 1.5 and x 0.5, so case 1 sets r 0.5, g 1, b 0, softened to
// 0.65, 0.85, 0.45. The remainder stays below 360, so hue stays below 6 and default handles only
// sector 5.
Color PlaceholderColor(std::string_view path) {
    uint32_t h = Fnv1a(Lower(Normalize(path)));
    // A mid-light colour from the hue wheel, so labels stay readable on it.
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    auto soften = [](float c) { return 0.45f + 0.4f * c; };
    return {soften(r), soften(g), soften(b), 1.0f};
}

// "Icons/battle_axe.png" loses folder and extension and fits in 10 characters; "battle_axes.png"
// becomes "battle_ax~". A leading dot is not taken for an extension, so ".png" stays whole.
std::string PlaceholderLabel(std::string_view path) {
    std::string p = Normalize(path);
    size_t slash = p.find_last_of('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    constexpr size_t kMax = 10;
    if (name.size() > kMax) name = name.substr(0, kMax - 1) + "~";
    return name;
}

} // namespace engine
