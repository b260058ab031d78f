#pragma once
// Files under the assets folder, by path. A path may leave out the extension ("names" finds
// names.json or names.txt) and may differ from the files in letter case; an index of the tree in
// lower case is built once per root. Texts are cached (ReadJson reads past the cache). A sprite that no file
// matches becomes a placeholder (a colour from the path and a short label), logged once per path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct Sprite {
    std::string path;           // as asked for; empty: no sprite
    std::filesystem::path file; // the file found; empty for a placeholder
    bool placeholder = false;
    Color placeholderColor; // placeholder: a colour derived from the path
    std::string label;      // placeholder: a short label from the file name

    bool empty() const { return path.empty(); }
    bool operator==(const Sprite& o) const { return path == o.path && file == o.file; }
};

class Resources {
public:
    // The assets folder: PCW_ASSETS_DIR from the environment, else the source tree's assets.
    static std::filesystem::path AssetsRoot();
    // Points lookups at another folder (tests, an installed copy); drops the index and caches.
    static void SetAssetsRoot(const std::filesystem::path& root);

    // The file for a path; extensions are tried in order when the path has none that matches.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions);
    static bool Exists(std::string_view path) { return Resolve(path, TextExtensions()).has_value(); }

    // A text asset (.json, .txt, ...); none (and a log line) when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // A JSON text asset (.json first); the caller parses it.
    static std::optional<std::string> LoadJson(std::string_view path);
    // The same, read now and not kept among the cached texts: for a large document read once.
    static std::optional<std::string> ReadJson(std::string_view path);
    // A whole file read into one string of its size (with room after it for a parser's padding);
    // none when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // A sprite: its file, or a placeholder for a path that matches none.
    static Sprite LoadSprite(std::string_view path);

    static const std::vector<std::string>& TextExtensions();
    static const std::vector<std::string>& ImageExtensions();
};

// The placeholder look of a missing sprite (stable for a path, whatever its letter case).
Color PlaceholderColor(std::string_view path);
std::string PlaceholderLabel(std::string_view path);

} // namespace engine
