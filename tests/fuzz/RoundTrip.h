#pragma once
// What every fuzz target checks besides "no crash": a text that reads as a record, written again, reads
// back to the same record; "the same" is seen by writing it once more and comparing the bytes. A break
// aborts with both texts, so libFuzzer keeps the input that caused it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Broken(std::string_view what, std::string_view first, std::string_view second) {
    constexpr int kShown = 4000;
    std::fprintf(stderr,
                 "round trip broken: %.*s\n--- first (%zu bytes):\n%.*s\n--- second (%zu bytes):\n%.*s\n",
                 static_cast<int>(what.size()), what.data(), first.size(),
                 static_cast<int>(std::min<std::size_t>(first.size(), kShown)), first.data(), second.size(),
                 static_cast<int>(std::min<std::size_t>(second.size(), kShown)), second.data());
    std::abort();
}

// read: text -> something that tests true when it read (an optional); write: the record -> text.
template <class Read, class Write>
void CheckRoundTrip(std::string_view what, std::string_view input, Read read, Write write) {
    auto record = read(input);
    if (!record) return;
    const std::string written = write(*record);
    auto back = read(written);
    if (!back) Broken(std::string(what) + ": what the writer wrote does not read", input, written);
    const std::string again = write(*back);
    if (again != written) Broken(std::string(what) + ": read back, it writes other text", written, again);
}

} // namespace fuzz
