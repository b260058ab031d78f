#include "core/HWCategory.h"

#include "core/Random.h"

namespace pcw {

// Constant-initialised, so code that runs during static initialisation elsewhere finds them filled.
constinit const HWCategory HWCategory::NONE("NONE");
constinit const HWCategory HWCategory::PCCase("PC CASE");
constinit const HWCategory HWCategory::MB("MOTHERBOARD");
constinit const HWCategory HWCategory::CPU("CPU");
constinit const HWCategory HWCategory::RAM("RAM");
constinit const HWCategory HWCategory::DRIVES("DRIVES");
constinit const HWCategory HWCategory::VC("VIDEOCARD");
constinit const HWCategory HWCategory::HDD("HDD");
constinit const HWCategory HWCategory::SSD("SSD");
constinit const HWCategory HWCategory::PS("POWER SUPPLY");
constinit const HWCategory HWCategory::TG("TG");
constinit const HWCategory HWCategory::OS("OS");
constinit const HWCategory HWCategory::COOLER("COOLER");

const std::vector<const HWCategory*>& HWCategory::Categories() {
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
    for (const HWCategory* c : AllCategories())
        if (*c == name) return c;
    return nullptr;
}

const HWCategory& HWCategory::GetRandomCategory() {
    const auto& list = Categories();
    return *list[Random::Shared().Index(list.size())];
}

const HWCategory& HWCategory::GetFortuneWheelRandomCategory() {
    static const std::vector<const HWCategory*> wheel = [] {
        std::vector<const HWCategory*> out;
        for (const HWCategory* c : Categories())
            if (!(*c == HDD)) out.push_back(c);
        return out;
    }();
    return *wheel[Random::Shared().Index(wheel.size())];
}

} // namespace pcw
