/*
 * Finds a paste in the catalogue by maker and model and scores it from its rating and thermal
 * conductivity.
 */
#include "core/ThermalGrease.h"

namespace pcw {

using namespace item_detail;

std::optional<ThermalGrease> ThermalGrease::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<ThermalGrease>::Catalogue(), manufacturer, model);
}

float ThermalGrease::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += thermCond * 3.0f;
    return v;
}

} // namespace pcw
