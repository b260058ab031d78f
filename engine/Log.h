#pragma once
// Log lines carry their own bracketed tag ("[ADS CONTROLLER] ..."). They go to stderr and to a
// log file in the data folder; tests capture them.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void Write(std::string_view line);
    // Opens (appends to) the log file; an empty path closes it.
    static void SetFile(const std::filesystem::path& path);
    // stderr echo is on by default; tests switch it off to keep their output readable.
    static void SetEcho(bool on);

    using Sink = std::function<void(const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // Lines that contain the given text.
    std::vector<std::string> Matching(std::string_view text) const;
    size_t Count(std::string_view text) const { return Matching(text).size(); }
    void Clear();

private:
    int id_;
    mutable std::mutex mu_;
    std::vector<std::string> lines_;
};

// Cuts outside input short before it reaches a log line.
std::string Excerpt(std::string_view text, size_t max = 200);

} // namespace engine
