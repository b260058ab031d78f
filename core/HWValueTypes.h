#pragma once
// Small value records held by the item records and the PC model.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Enums.h"
#include "core/Fields.h"

namespace pcw {

// The memory type, or pair of types, that a board or processor takes.
struct SupportedRAMType {
    RAMType value = RAMType::DDR2;

    SupportedRAMType() = default;
    explicit SupportedRAMType(RAMType value) : value(value) {}

    // Whether memory of one type fits the other: DDR3_4 takes DDR3 and DDR4, DDR2_3 takes DDR2 and
    // DDR3, but the two pairs do not take each other. Symmetric; a number that is no member matches
    // only itself.
    bool IsCompatibleWith(const SupportedRAMType& other) const;

    // The member name ("DDR3_4"); a number that is no member is written in decimal.
    std::string ToString() const;

    // The game compares memory types only by compatibility, so == is that test, not identity.
    friend bool operator==(const SupportedRAMType& a, const SupportedRAMType& b) {
        return a.IsCompatibleWith(b);
    }

    PCW_FIELDS(SupportedRAMType, value)
};

struct SupportedGMType {
    GMType value = GMType::GDDR2;

    SupportedGMType() = default;
    explicit SupportedGMType(GMType value) : value(value) {}

    std::string ToString() const;
    friend bool operator==(const SupportedGMType& a, const SupportedGMType& b) { return a.value == b.value; }

    static const SupportedGMType GDDR2;
    static const SupportedGMType GDDR3;
    static const SupportedGMType GDDR4;
    static const SupportedGMType GDDR5;

    PCW_FIELDS(SupportedGMType, value)
};

inline const SupportedGMType SupportedGMType::GDDR2{GMType::GDDR2};
inline const SupportedGMType SupportedGMType::GDDR3{GMType::GDDR3};
inline const SupportedGMType SupportedGMType::GDDR4{GMType::GDDR4};
inline const SupportedGMType SupportedGMType::GDDR5{GMType::GDDR5};

struct Timings {
    int32_t t1 = 0;
    int32_t t2 = 0;
    int32_t t3 = 0;
    int32_t t4 = 0;

    Timings() = default;
    Timings(int32_t t1, int32_t t2, int32_t t3, int32_t t4) : t1(t1), t2(t2), t3(t3), t4(t4) {}

    // "9-9-9-24"; the fourth is left out when it is 0 ("9-9-9").
    std::string ToString() const;

    PCW_FIELDS(Timings, t1, t2, t3, t4)
};

struct Slots {
    int32_t PCIEx16 = 0;

    Slots() = default;
    explicit Slots(int32_t PCIEx16) : PCIEx16(PCIEx16) {}

    PCW_FIELDS(Slots, PCIEx16)
};

// The model of one overclocking slider; never saved.
struct ClockRange {
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float value = 0.0f;

    ClockRange() = default;
    // Starts at the middle of the range.
    ClockRange(float minValue, float maxValue);

    float Value() const { return value; }
    // Clamped to [minValue, maxValue].
    void SetValue(float v);
    // minValue + (maxValue - minValue) * m, clamped; logs the multiplier and both values.
    void SetValueByMultiplier(float m);
    // Where the value sits in the range, 0 at minValue and 1 at maxValue; 0 for an empty range.
    float GetMultiplierValue() const;
};

// A shop's offer of one item of kind T.
template <class T> struct HWProduct {
    static constexpr float ProductDiscountFromFactoryPrice = 0.97f;

    float price = 0.0f;
    T hardWare{};

    HWProduct() = default;
    // The fraction of a dollar is dropped before the discount: 199.99 is offered at 0.97 x 199.
    HWProduct(float factoryPrice, T item)
        : price(ProductDiscountFromFactoryPrice * std::trunc(factoryPrice)), hardWare(std::move(item)) {}

    PCW_FIELDS(HWProduct, price, hardWare)
};

struct CPUCache {
    int32_t l1 = 0;
    int32_t l2 = 0;
    int32_t l3 = 0;

    CPUCache() = default;
    CPUCache(int32_t l1, int32_t l2, int32_t l3) : l1(l1), l2(l2), l3(l3) {}

    // The third level in kilobytes: "8192KB".
    std::string ToString() const { return std::to_string(l3) + "KB"; }

    PCW_FIELDS(CPUCache, l1, l2, l3)
};

struct SATAController {
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t s3 = 0;

    SATAController() = default;
    SATAController(int32_t s1, int32_t s2, int32_t s3) : s1(s1), s2(s2), s3(s3) {}

    PCW_FIELDS(SATAController, s1, s2, s3)
};

struct HWSource {
    HWSourceType type = HWSourceType::Created;

    HWSource() = default;
    explicit HWSource(HWSourceType type) : type(type) {}

    PCW_FIELDS(HWSource, type)
};

} // namespace pcw
