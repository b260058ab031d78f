#pragma once
// The person-name lists; also the JSON form of the "names" resource.
#include <string>
#include <vector>

#include "core/Fields.h"

namespace pcw {

struct RandomNamesStack {
    std::vector<std::string> boys;  // male first names
    std::vector<std::string> girls; // female first names
    std::vector<std::string> last;  // last names

    PCW_FIELDS(RandomNamesStack, boys, girls, last)
    PCW_GENERAL_FORM_ONLY
    friend bool operator==(const RandomNamesStack&, const RandomNamesStack&) = default;
};

} // namespace pcw
