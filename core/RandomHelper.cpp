/*
 * Answers yes-or-no draws from the shared random source, so each call moves the seeded sequence on
 * by at least one step.
 */
#include "core/RandomHelper.h"

#include <charconv>
#include <string>

#include "core/Random.h"
#include "engine/Log.h"

namespace pcw {
namespace {
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
} // namespace

bool RandomHelper::RandomBool() {
    // Int leaves out its upper end, so this draws 0 or 1.
    return Random::Shared().Int(0, 2) == 1;
}

bool RandomHelper::RandomByProbability(float probability) {
    const float r = Random::Shared().Value();
    engine::Log::Write("[RQ] [" + FloatText(r) + "] < [" + FloatText(probability) + "]");
    return r < probability;
}

} // namespace pcw
