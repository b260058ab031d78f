#pragma once
// Random person names for customers, drawn from the "names" resource.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/EnumMeta.h"
#include "core/RandomNamesStack.h"

namespace pcw {

enum class Sex { Male = 0, Female = 1 };

template <> struct EnumTraits<Sex> {
    static constexpr std::array<EnumMember<Sex>, 2> members{{{Sex::Male, "Male"}, {Sex::Female, "Female"}}};
};

class RandomNameGenerator {
public:
    // The run's names: empty until LoadNames has run; unchanged after.
    static RandomNamesStack& randomNamesStack();

    // Reads the "names" resource (assets/names.json) into randomNamesStack; false (logged) when
    // nothing could be read, and the lists stay as they were.
    static bool LoadNames();
    // The same from a given file or text; false (logged) when nothing could be read.
    static bool LoadNamesFromFile(const std::filesystem::path& path);
    static bool LoadNamesFromText(std::string_view json);

    // A first name for the sex, then for each count from 2 on a blank and a last name (picked
    // independently, so one may repeat). count <= 1 gives the first name alone. A list that is
    // empty adds nothing.
    static std::string Generate(Sex sex, int count);
};

} // namespace pcw
