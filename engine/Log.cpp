#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::mutex mu;
    std::ofstream file;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    std::string text(line);
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mu);
        if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) {
            s.file << text << '\n';
            s.file.flush();
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks)
        sink(text);
}

void Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
}

void Log::SetEcho(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.echo = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mu);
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
    return std::string(text.substr(0, max)) + "...";
}

} // namespace engine
