#include "items_ui/ItemsUiRegistry.h"

#include "items_ui/HWContextMenuCard.h"
#include "items_ui/HWContextMenuShowcase.h"

namespace pcw {

void RegisterItemsUi(engine::Engine& engine) {
    RegisterItemCard(engine);
    RegisterItemCardShowcase(engine);
}

} // namespace pcw
