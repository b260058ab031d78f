/*
 * Hands one engine to each part of the item UI in turn, so this has to run before any of their
 * panels or scenes is opened; a new part needs its call added here.
 */
#include "items_ui/ItemsUiRegistry.h"

#include "items_ui/HWContextMenuCard.h"
#include "items_ui/HWContextMenuShowcase.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "items_ui/HWSellController.h"
#include "items_ui/InventoryController.h"
#include "items_ui/OverviewController.h"

namespace pcw {

void RegisterItemsUi(engine::Engine& engine) {
    RegisterItemCard(engine);
    RegisterItemCardShowcase(engine);
    HWFilterValues::Register(engine);
    HWFiltersController::RegisterTemplates(engine);
    HWSellController::RegisterTemplates(engine);
    InventoryController::Register(engine);
    OverviewController::Register(engine);
}

} // namespace pcw
