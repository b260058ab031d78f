#pragma once
// Running average. It only grows; callers make a new one for each average.
namespace pcw {

struct AvarageValueCalculator {
    float summ = 0.0f;
    float count = 0.0f;

    void Add(float value);
    // 0 before anything was added, else summ / count.
    float Calculate() const;
};

} // namespace pcw
