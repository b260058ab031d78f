#pragma once
// The item categories by which screens, filters and prize games name a kind of item.
//
// The thirteen static categories are the keys: two categories are the same key only if they are the
// same object (use KeyHash / KeyEqual for maps keyed by category). The operators == and != compare
// names, so a category made from a tab's label equals the static one of that name without being its
// key; FindByName gives the static instance for a name.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pcw {

class HWCategory {
public:
    explicit HWCategory(std::string name) : name(std::move(name)) {}
    // Lets the static categories be constant-initialised (their names fit the short-string buffer).
    constexpr explicit HWCategory(const char* name) : name(name) {}

    std::string name;

    const std::string& ToString() const { return name; }

    static const HWCategory NONE;
    static const HWCategory PCCase;
    static const HWCategory MB;
    static const HWCategory CPU;
    static const HWCategory RAM;
    static const HWCategory DRIVES;
    static const HWCategory VC;
    static const HWCategory HDD;
    static const HWCategory SSD;
    static const HWCategory PS;
    static const HWCategory TG;
    static const HWCategory OS;
    static const HWCategory COOLER;

    // The ten hardware categories: PCCase, MB, CPU, RAM, VC, HDD, SSD, PS, TG, COOLER.
    static const std::vector<const HWCategory*>& Categories();
    // All thirteen: NONE, PCCase, MB, CPU, RAM, DRIVES, VC, HDD, SSD, PS, TG, OS, COOLER.
    static const std::vector<const HWCategory*>& AllCategories();

    // The static category of that exact name; null when none has it.
    static const HWCategory* FindByName(std::string_view name);

    // One of the ten hardware categories, each with the same chance (shared random source).
    static const HWCategory& GetRandomCategory();
    // One of the hardware categories but HDD (nine), each with the same chance.
    static const HWCategory& GetFortuneWheelRandomCategory();

    friend bool operator==(const HWCategory& a, const HWCategory& b) { return a.name == b.name; }
    friend bool operator==(const HWCategory& a, std::string_view b) { return a.name == b; }

    // Identity as a key: the object, not its name.
    struct KeyHash {
        std::size_t operator()(const HWCategory* c) const { return std::hash<const HWCategory*>()(c); }
    };
    struct KeyEqual {
        bool operator()(const HWCategory* a, const HWCategory* b) const { return a == b; }
    };
};

} // namespace pcw
