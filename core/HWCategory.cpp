#include "core/HWCategory.h"

#include "core/Random.h"

namespace pcw {

const HWCategory HWCategory::NONE("NONE");
const HWCategory HWCategory::PCCase("PC CASE");
const HWCategory HWCategory::MB("MOTHERBOARD");
const HWCategory HWCategory::CPU("CPU");
const HWCategory HWCategory::RAM("RAM");
const HWCategory HWCategory::DRIVES("DRIVES");
const HWCategory HWCategory::VC("VIDEOCARD");
const HWCategory HWCategory::HDD("HDD");
const HWCategory HWCategory::SSD("SSD");
const HWCategory HWCategory::PS("POWER SUPPLY");
const HWCategory HWCategory::TG("TG");
const HWCategory HWCategory::OS("OS");
const HWCategory HWCategory::COOLER("COOLER");

// Built on first use, so a caller during static initialisation elsewhere still finds them filled.
const std::vector<const HWCategory*>& HWCategory::Categories() {
    static const std::vector<const HWCategory*> list{&PCCase, &MB, &CPU, &RAM, &VC,
                                                     &HDD,    &SSD, &PS, &TG,  &COOLER};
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
