#pragma once
// The benchmark score of a PC by part group (PC::GetBenchmarkEvaluation).
#include "core/Fields.h"

namespace pcw {

struct PCEvaluation {
    float mb = 0.0f;
    float cpu = 0.0f;
    float ram = 0.0f;
    float vc = 0.0f;
    float drives = 0.0f;
    float ps = 0.0f;
    float cool = 0.0f;
    float os = 0.0f;

    // The groups added left to right, in single precision.
    float GetSumm() const;

    PCW_FIELDS(PCEvaluation, mb, cpu, ram, vc, drives, ps, cool, os)
};

} // namespace pcw
