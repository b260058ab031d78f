#pragma once
// The filter chosen on one item list: one key/value criterion per property. An empty value admits
// every item.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Fields.h"

namespace pcw {

struct HWFilterElement {
    std::string key;
    std::string value;

    HWFilterElement() = default;
    explicit HWFilterElement(std::string key, std::string value = {})
        : key(std::move(key)), value(std::move(value)) {}

    // The "ALL" choice.
    bool IsAllOption() const { return value.empty(); }

    PCW_FIELDS(HWFilterElement, key, value)
};

struct HWFilter {
    static constexpr std::string_view MANUFACTURER = "hwPropertiesManufacturer";
    static constexpr std::string_view FORMFACTOR = "hwPropertiesFormFactor";
    static constexpr std::string_view RAMTYPE = "hwPropertiesRAMType";
    static constexpr std::string_view SOCKET = "hwPropertiesSocket";
    static constexpr std::string_view CHIPSET = "hwPropertiesChipset";
    static constexpr std::string_view COUNTCORES = "hwPropertiesCountCores";
    static constexpr std::string_view IGPU = "iGPU";
    static constexpr std::string_view MEMORYSIZE = "hwPropertiesMemorySize";
    static constexpr std::string_view POWERCONNECTORS = "hwPropertiesPowerConnectors";
    static constexpr std::string_view POWER = "hwPropertiesPower";
    static constexpr std::string_view COOLERTYPE = "hwPropertiesCoolerType";
    static constexpr std::string_view MAXCOOLINGTDP = "hwPropertiesMaxCoolingTDP";

    std::vector<HWFilterElement> filters;

    HWFilter() = default;
    explicit HWFilter(std::vector<HWFilterElement> filters) : filters(std::move(filters)) {}

    // Sets the first element with this key, or appends one.
    void SetFilterValue(std::string_view key, std::string_view value);
    // The first element with this key, or a new ALL element (not added).
    HWFilterElement GetFilterByKey(std::string_view key) const;

    PCW_FIELDS(HWFilter, filters)
};

} // namespace pcw
