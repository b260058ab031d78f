#include "core/AvarageValueCalculator.h"

namespace pcw {

void AvarageValueCalculator::Add(float value) {
    summ += value;
    count += 1.0f;
}

float AvarageValueCalculator::Calculate() const {
    // A count of 0 would divide by zero; nothing added means an average of 0.
    if (count == 0.0f) return 0.0f;
    return summ / count;
}

} // namespace pcw
