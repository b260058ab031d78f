#pragma once
// The specification rows of the item card, one list per item kind, as plain data: the card lays them
// out, tests read them. Labels are translated when the list is made; a label repeated on a later row
// shows on the first only, and an empty value reads "No".
#include <optional>
#include <string>
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/HDD.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"

namespace pcw {

struct HWSpecification {
    std::string key; // the label, translated
    std::string value;
    HWSpecification(std::string key_, std::string value_) : key(std::move(key_)), value(std::move(value_)) {}
    bool operator==(const HWSpecification&) const = default;
};

class HWSpecificationsList {
public:
    // Appends a row: a label already on an earlier row becomes empty; an absent value, or one of
    // blanks only, becomes "No".
    void Add(const std::string& key, const std::optional<std::string>& value);
    const std::vector<HWSpecification>& GetSpecificationsList() const { return specifications; }

    std::vector<HWSpecification> specifications;
};

// The kind's rows in the card's order (the purpose row is not among them: see PurposeOf).
HWSpecificationsList SpecificationRows(const PCCase& item);
HWSpecificationsList SpecificationRows(const MotherBoard& item);
HWSpecificationsList SpecificationRows(const CPU& item);
HWSpecificationsList SpecificationRows(const VideoCard& item);
HWSpecificationsList SpecificationRows(const RAM& item);
HWSpecificationsList SpecificationRows(const HDD& item);
HWSpecificationsList SpecificationRows(const SSD& item);
HWSpecificationsList SpecificationRows(const PowerSupply& item);
HWSpecificationsList SpecificationRows(const Cooler& item);
HWSpecificationsList SpecificationRows(const ThermalGrease& item);
HWSpecificationsList SpecificationRows(const OS& item);
HWSpecificationsList SpecificationRows(const OSProgram& item);

// The card's header: maker and model, or name and version for software.
template <class T> std::string HeaderTextOf(const T& item) {
    if constexpr (requires { item.osName; })
        return item.osName + " " + item.version;
    else if constexpr (requires { item.programName; })
        return item.programName + " " + item.version;
    else
        return item.manufacturer + " " + item.model;
}

// The wear bar's fill: wear / 100 for hardware (clamped to the bar), full for software.
template <class T> float WearFillOf(const T& item) {
    if constexpr (
        requires { item.wear; } && !requires { item.osName; } && !requires { item.programName; }) {
        const float f = item.wear / 100.0f;
        return f < 0 ? 0 : (f > 1 ? 1 : f);
    } else {
        return 1.0f;
    }
}

// The fill of each of `count` star images for a rating: the whole stars full, the next one filled
// by the fraction, the rest empty. A rating past the last star fills them all; below 0, none.
std::vector<float> StarFills(float rating, int count);

// "$" and the amount with two decimals and a "." whatever the device's culture ("$129.00").
std::string DollarText(double amount);

} // namespace pcw
