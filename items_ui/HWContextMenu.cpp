#include "items_ui/HWContextMenu.h"

#include "engine/Log.h"

namespace pcw {

// Placeholder until the card's template lands: opening logs only.
void HWContextMenu::Open(ItemRef, HWContextMenuMode mode, Action, const float*) {
    engine::Log::Write("[ITEM CARD] Card not built yet, mode " + std::to_string(static_cast<int>(mode)));
}

} // namespace pcw
