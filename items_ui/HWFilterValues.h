#pragma once
// The filter values of every filterable hardware category, as texts: for each category its keys in a
// fixed order and for each key the distinct values the catalogue holds, in the order the catalogue
// first shows them. The main room has the table rebuilt at every start (built when it is first
// looked at after that start, from the catalogue, which the game loads once before the room); it is
// the run's (the session's), missing until the room has started once. The matching of the values is
// the items' ApplyFilter.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/HWCategory.h"
#include "core/HWFilter.h"

namespace engine {
class Engine;
}

namespace pcw {

// The keys of one category with their values; the keys in insertion order.
using HWFilterKeyTable = std::vector<std::pair<std::string, std::vector<std::string>>>;
// The categories, each the fixed object of HWCategory, in the order they were first met.
using HWFilterTable = std::vector<std::pair<const HWCategory*, HWFilterKeyTable>>;

class HWFilterValues {
public:
    // The table of the last build; none before the first.
    static const std::optional<HWFilterTable>& hwFilters();
    // Builds the table anew from the catalogue (HardWareDB) and replaces the old one whole.
    static void GenerateHWFilters();
    // The table for the catalogue as it is now, without storing it.
    static HWFilterTable Build();

    // The keys of a category: a category made from a name counts as the fixed object of that name.
    // Null for a category without an entry, or before the first build.
    static const HWFilterKeyTable* KeysOf(const HWCategory& category);
    static bool HasFilters(const HWCategory& category) { return KeysOf(category) != nullptr; }

    // A filter for the category: one ALL element per key, in key order (the filter the lists start
    // with); empty for a category without an entry.
    static HWFilter NewFilter(const HWCategory& category);

    // The main room's start step that has the table rebuilt.
    static void Register(engine::Engine& engine);
};

} // namespace pcw
