#pragma once
// Log lines carry their own bracketed tag ("[ADS CONTROLLER] ..."). They go to stderr and to a
// log file in the data folder; tests capture them.
//
// Every line is written escaped (control bytes and bytes that are not UTF-8 as \n, \t, \xNN), so one
// line stays one readable line whatever outside input it quotes. Lines of one cause (the line with its
// numbers and quoted parts blanked) reach stderr and the file kRepeatsShown times in a run; the rest are
// counted, and the count is written when the log is flushed or closed. Captures see every line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static constexpr size_t kRepeatsShown = 20;

    static void Write(std::string_view line);
    // Opens (appends to) the log file; an empty path closes it. The counts of held-back lines are
    // written before the old file closes. A file already past keepBytes is moved to "<path>.1" (over
    // the one before) and begun anew, so the log of a long-played game stays small.
    static constexpr uintmax_t kKeepBytes = 1 << 20;
    static void SetFile(const std::filesystem::path& path, uintmax_t keepBytes = kKeepBytes);
    // stderr echo is on by default; tests switch it off to keep their output readable.
    static void SetEcho(bool on);
    // Writes the counts of the lines held back so far, and what the file still buffers. The file is
    // otherwise flushed at most a few times a second, so a flood does not cost a write per line.
    static void Flush();
    static bool Echo();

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

// Cuts outside input short (never inside a UTF-8 character) before it reaches a log line.
std::string Excerpt(std::string_view text, size_t max = 200);
// The text with control bytes and bytes that are not UTF-8 written as \n, \r, \t or \xNN.
std::string Escaped(std::string_view text);

} // namespace engine
