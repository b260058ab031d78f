#pragma once
// The filters panel (registry template "FiltersPanel"): one row per filter key of a category, the
// key's translated name and a dropdown of "ALL" and the catalogue's values for it. Apply hands the
// chosen filter to the opener and closes; the close button closes and hands nothing over. Every
// opening starts at ALL in every row.
#include <functional>
#include <string>

#include "core/HWCategory.h"
#include "core/HWFilter.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "items_ui/HWFilterValues.h"

namespace engine {
class Engine;
}

namespace pcw {

class HWFiltersController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "FiltersPanel";
    static constexpr const char* kRowTemplate = "HWFilterRow"; // child 0 the label, child 1 the dropdown
    static constexpr const char* kHideClip = "FiltersHide";
    static constexpr const char* kAllOption = "ALL";
    using SubmitAction = std::function<void(HWFilter&)>;

    std::string rowTemplate = kRowTemplate;
    engine::Ref<engine::GameObject> FilterPanel;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> ApplyButton;
    HWFilter activeFilters;

    // Fills the panel for the category, which must have an entry in the filter table.
    void Initialize(const HWCategory& hwCategory, SubmitAction onSubmit);
    // The dropdown's change in the row of that key: option 0 is ALL, option i the key's value i.
    void SelectOption(const std::string& key, int option);
    // Hands activeFilters to the opener, then closes.
    void Apply();
    void Close();

    // A panel under "Canvas", initialised; null (logged) when the category has no filters or this
    // scene has no such template.
    static HWFiltersController* Open(const HWCategory& hwCategory, SubmitAction onSubmit);
    static void RegisterTemplates(engine::Engine& engine);

private:
    HWFilterKeyTable keys_;
    SubmitAction onSubmit_;
    bool closing_ = false;
};

} // namespace pcw
