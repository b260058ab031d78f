/*
 * Turns each line into printable text, decides by its cause whether stderr and the file still get
 * it, then hands it to the sinks. One process-wide state holds the file, the sinks and the counts
 * per cause under a single mutex, and its member functions expect the caller to hold that lock.
 * Escaping comes first, so cause keys and kept examples are printable too. Counts of held-back
 * lines come out on a flush, a change of file or at exit.
 */
#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// How much of a line (numbers and quoted parts blanked) tells its cause.
constexpr size_t kCauseLength = 80;
// Causes told apart at once; past that, lines of further causes share one.
constexpr size_t kMaxCauses = 4096;
// The file is flushed when a line comes this long after the last flush.
constexpr auto kFlushInterval = std::chrono::milliseconds(100);

bool IsWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// "member 'inventory.pc[12]': expected ..." and "member 'ram[3]': expected ..." are one cause.
std::string CauseOf(std::string_view line) {
    // "row 12 of 'abc': 7 left" gives "row # of '': # left": a run of digits becomes one #, and
    // quoted text is dropped but its quotes stay. A quote that never closes swallows the rest of
    // the line.
    std::string key;
    key.reserve(kCauseLength);
    char quote = 0;
    char previous = ' ';
    for (char c : line) {
        // The limit counts bytes of the key, not of the line, so a long quoted part uses up none
        // of it.
        if (key.size() >= kCauseLength) break;
        if (quote) {
            if (c == quote) {
                quote = 0;
                key += c;
            }
        } else if ((c == '\'' || c == '"') && !IsWordByte(previous)) {
            quote = c; // an apostrophe inside a word ("can't") opens nothing
            key += c;
        } else if (c >= '0' && c <= '9') {
            if (key.empty() || key.back() != '#') key += '#';
        } else {
            key += c;
        }
        previous = c;
    }
    return key;
}

struct Cause {
    size_t shown = 0;
    size_t heldBack = 0;
    std::string example;
};

struct LogState {
    std::mutex mu;
    // A C stream, not an iostream: a launch that opens no iostream builds no locale.
    std::FILE* file = nullptr;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
    std::unordered_map<std::string, Cause> causes;
    std::chrono::steady_clock::time_point lastFlush;

    ~LogState() {
        std::lock_guard lock(mu);
        WriteHeldBackCounts();
        if (file) std::fflush(file);
    }

    // Needs mu held. It does not pass through Admit or the sinks, so a count line is never itself
    // held back or captured.
    void Emit(const std::string& text) {
        if (echo) {
            std::string out = text;
            out += '\n';
            std::fwrite(out.data(), 1, out.size(), stderr);
        }
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fputc('\n', file);
            const auto now = std::chrono::steady_clock::now();
            // Checked only when a line arrives: the last lines of a burst stay in the stream's
            // buffer until a later line, Flush, SetFile or exit.
            if (now - lastFlush >= kFlushInterval) {
                std::fflush(file);
                lastFlush = now;
            }
        }
    }

    // True when the line is to be shown; otherwise it is counted against its cause.
    bool Admit(const std::string& text) {
        std::string key = CauseOf(text);
        auto it = causes.find(key);
        if (it == causes.end()) {
            // Full: forget the causes that never reached their cap; a flood stays held back.
            if (causes.size() >= kMaxCauses)
                std::erase_if(causes,
                              [](const auto& entry) { return entry.second.shown < Log::kRepeatsShown; });
            // Still full after the purge, so every cause left is at its cap. The empty key then
            // serves as the shared cause, which lets the map grow one entry past kMaxCauses and no
            // further.
            if (causes.size() >= kMaxCauses) key.clear();
            it = causes.try_emplace(std::move(key)).first;
        }
        Cause& c = it->second;
        if (c.shown < Log::kRepeatsShown) {
            if (c.shown++ == 0) c.example = Excerpt(text, 160);
            return true;
        }
        ++c.heldBack;
        return false;
    }

    void WriteHeldBackCounts() {
        for (auto& [key, c] : causes) {
            if (c.heldBack == 0) continue;
            Emit("[LOG] " + std::to_string(c.heldBack) +
                 " more lines like this one were left out: " + c.example);
            // Only the count restarts; shown keeps its value, so the cause stays held back. After
            // 50 equal lines a flush reports 30, and 5 more lines make the next report say 5.
            c.heldBack = 0;
        }
    }
};

LogState& State() {
    static LogState s;
    return s;
}

// The length of the UTF-8 character at the start of s, 0 when it is not one (or is a C1 control).
size_t Utf8Length(std::string_view s) {
    // Reads s[0] at once, so s must not be empty. ASCII also yields 0; Escaped handles those bytes
    // before it asks.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    size_t n = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above would pass 10FFFF, so no branch
    // takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp <= 0x9F)) return 0;
    return n;
}

} // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    const std::string text = Escaped(line);
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mu);
        if (s.Admit(text)) s.Emit(text);
        // Copied so that the sinks run without the lock; mu is not recursive, and a sink that
        // called Log would otherwise deadlock.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks)
        sink(text);
}

void Log::SetFile(const std::filesystem::path& path, uintmax_t keepBytes) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    // Must come before the close and the clear, since the counts belong to the old file and are
    // lost with the causes. Clearing gives every cause a fresh allowance in the new file.
    s.WriteHeldBackCounts();
    if (s.file) std::fclose(std::exchange(s.file, nullptr));
    s.causes.clear();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A file that does not exist yet sets ec and skips the move; one of exactly keepBytes is kept
    // and appended to.
    if (!ec && size > keepBytes) std::filesystem::rename(path, path.string() + ".1", ec);
    s.file = std::fopen(path.c_str(), "a");
}

void Log::SetEcho(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.echo = on;
}

void Log::Flush() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.WriteHeldBackCounts();
    if (s.file) std::fflush(s.file);
    s.lastFlush = std::chrono::steady_clock::now();
}

bool Log::Echo() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    return s.echo;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    // Ids only go up, so a removed sink's id is not handed to a later one.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address. It takes its own lock because
    // sinks run outside the log's.
    id_ = Log::AddSink([this](const std::string& line) {
        std::lock_guard lock(mu_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mu_);
    return lines_;
}

std::vector<std::string> LogCapture::Matching(std::string_view text) const {
    std::lock_guard lock(mu_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
}

void LogCapture::Clear() {
    std::lock_guard lock(mu_);
    lines_.clear();
}

std::string Excerpt(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    size_t cut = max;
    // Back up to the start of a character, unless there is none close by (not UTF-8 at all).
    for (size_t back = 0; back < 4 && cut > 0; ++back) {
        // text[cut] is the first byte left out; if it continues a character, the cut would split
        // it. With max 3, the bytes a b C3 A9 ! step back to 2 and give "ab...". The dots come on
        // top of max.
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) break;
        --cut;
    }
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = max;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Escaped(std::string_view text) {
    size_t i = 0;
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second. A line of plain ASCII is thus copied whole.
    while (i < text.size() && text[i] >= 0x20 && text[i] < 0x7F)
        ++i;
    if (i == text.size()) return std::string(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(text.substr(0, i));
    out.reserve(text.size() + 16);
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (size_t n = c >= 0x80 ? Utf8Length(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            // Moves on by one byte only, so a valid character right after a bad byte is still
            // recognised. A lone 1B becomes \x1B.
            ++i;
        }
    }
    return out;
}

} // namespace engine
