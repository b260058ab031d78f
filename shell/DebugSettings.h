#pragma once
// The switch for developer aids (clearing every stored key, test output and the like). Off in
// every run unless a developer turns it on; it belongs to the run (the session).
#include "core/GameSession.h"

namespace pcw {

class DebugSettings {
public:
    static bool Enabled() { return Run().on; }
    static void SetEnabled(bool on) { Run().on = on; }

private:
    struct DebugRun {
        bool on = false;
    };
    static DebugRun& Run() { return GameSession::Current().Part<DebugRun>(); }
};

} // namespace pcw
