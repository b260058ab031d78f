/*
 * Defines the static category objects and the lookups and random draws over them. The lists hold
 * pointers to those objects, so whatever a lookup or draw returns also works as a key under
 * KeyHash and KeyEqual, which go by address. Each list is built on first use and kept from then
 * on.
 */
#include "core/HWCategory.h"

#include "core/Random.h"

namespace pcw {

// Filled before any code that runs during static initialisation elsewhere: constant-initialised where the
// compiler can (GCC); clang 14 cannot constant-initialise a libstdc++ string, so there they are the first
// dynamic initialisers of the program.
#if defined(__clang__)
#define PCW_CATEGORY_INIT __attribute__((init_priority(101)))
#else
// With constinit, a name that needs construction at run time, such as one too long for the
// string's inline buffer, stops the build instead of being initialised late.
#define PCW_CATEGORY_INIT constinit
#endif
PCW_CATEGORY_INIT const HWCategory HWCategory::NONE("NONE");
PCW_CATEGORY_INIT const HWCategory HWCategory::PCCase("PC CASE");
PCW_CATEGORY_INIT const HWCategory HWCategory::MB("MOTHERBOARD");
PCW_CATEGORY_INIT const HWCategory HWCategory::CPU("CPU");
PCW_CATEGORY_INIT const HWCategory HWCategory::RAM("RAM");
PCW_CATEGORY_INIT const HWCategory HWCategory::DRIVES("DRIVES");
PCW_CATEGORY_INIT const HWCategory HWCategory::VC("VIDEOCARD");
PCW_CATEGORY_INIT const HWCategory HWCategory::HDD("HDD");
PCW_CATEGORY_INIT const HWCategory HWCategory::SSD("SSD");
PCW_CATEGORY_INIT const HWCategory HWCategory::PS("POWER SUPPLY");
PCW_CATEGORY_INIT const HWCategory HWCategory::TG("TG");
PCW_CATEGORY_INIT const HWCategory HWCategory::OS("OS");
PCW_CATEGORY_INIT const HWCategory HWCategory::COOLER("COOLER");

const std::vector<const HWCategory*>& HWCategory::Categories() {
    // DRIVES, OS and NONE are left out here, so neither random draw can return them.
    static const std::vector<const HWCategory*> list{&PCCase, &MB,  &CPU, &RAM, &VC,
                                                     &HDD,    &SSD, &PS,  &TG,  &COOLER};
    return list;
}

const std::vector<const HWCategory*>& HWCategory::AllCategories() {
    static const std::vector<const HWCategory*> list{&NONE, &PCCase, &MB, &CPU, &RAM, &DRIVES, &VC,
                                                     &HDD,  &SSD,    &PS, &TG,  &OS,  &COOLER};
    return list;
}

const HWCategory* HWCategory::FindByName(std::string_view name) {
    // Searches the full list, so "NONE", "DRIVES" and "OS" are found too; the comparison is exact,
    // so "cpu" gives null.
    for (const HWCategory* c : AllCategories())
        if (*c == name) return c;
    return nullptr;
}

const HWCategory& HWCategory::GetRandomCategory() {
    const auto& list = Categories();
    return *list[Random::Shared().Index(list.size())];
}

const HWCategory& HWCategory::GetFortuneWheelRandomCategory() {
    // Filtered once, on the first call: the ten categories less HDD leave nine, and drawing from
    // that list keeps the chances equal without redrawing.
    static const std::vector<const HWCategory*> wheel = [] {
        std::vector<const HWCategory*> out;
        for (const HWCategory* c : Categories())
            if (!(*c == HDD)) out.push_back(c);
        return out;
    }();
    return *wheel[Random::Shared().Index(wheel.size())];
}

} // namespace pcw
