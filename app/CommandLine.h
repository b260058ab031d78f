#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> cloud; // the gateway's address
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::optional<int> scene;
};

// Parses argv; on a bad argument returns nothing and sets the message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

} // namespace app
