/*
 * Reads the steady clock in seconds, so setting the wall clock never shifts frame time.
 */
#include "engine/Time.h"

namespace engine {

double MonotonicClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
