#pragma once
// A PC part's item button that opens its card in Overview mode, for the panels that list the parts of
// the PC on the desk (disassembly, sale). The tap finds the part again by hash in the panel's PC and
// does nothing when it is gone.
#include "core/PCParts.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "shell/GameController.h"
#include "shell/ItemCard.h"
#include "shell/PrefabsController.h"

namespace pcw {

// Panel: a behaviour with `PC* ActivePC() const`.
template <class Panel, class T>
void AddPartCardButton(Panel* panel, engine::GameObject* content, const T& part) {
    engine::GameObject* copy =
        PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(part), content, false);
    auto* button = copy ? copy->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    engine::Ref<Panel> ref(panel);
    button->onClick.AddListener(panel, [ref, hash = part.hwHash] {
        Panel* self = ref.get();
        const PC* pc = self ? self->ActivePC() : nullptr;
        const T* item = pc ? FindPart<T>(*pc, hash) : nullptr;
        if (item) ItemCard::Open(item, ItemCard::kOverviewMode);
    });
}

} // namespace pcw
