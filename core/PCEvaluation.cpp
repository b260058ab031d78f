/*
 * Totals the group scores one by one, since float rounding depends on order.
 */
#include "core/PCEvaluation.h"

namespace pcw {

float PCEvaluation::GetSumm() const {
    float s = mb;
    s += cpu;
    s += ram;
    s += vc;
    s += drives;
    s += ps;
    s += cool;
    s += os;
    return s;
}

} // namespace pcw
