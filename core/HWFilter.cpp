/*
 * Looks criteria up by a linear scan in which the first element with a key wins, so a later
 * duplicate is neither read nor changed here.
 */
#include "core/HWFilter.h"

namespace pcw {

void HWFilter::SetFilterValue(std::string_view key, std::string_view value) {
    for (auto& element : filters) {
        if (element.key == key) {
            element.value = value;
            return;
        }
    }
    filters.emplace_back(std::string(key), std::string(value));
}

HWFilterElement HWFilter::GetFilterByKey(std::string_view key) const {
    for (const auto& element : filters)
        if (element.key == key) return element;
    return HWFilterElement(std::string(key));
}

} // namespace pcw
