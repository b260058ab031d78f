#pragma once
// The switch for developer aids (clearing every stored key, test output and the like). Off in
// every build unless a developer turns it on.
#include <atomic>

namespace pcw {

class DebugSettings {
public:
    static bool Enabled() { return enabled().load(); }
    static void SetEnabled(bool on) { enabled().store(on); }

private:
    static std::atomic<bool>& enabled() {
        static std::atomic<bool> on{false};
        return on;
    }
};

} // namespace pcw
