/*
 * Registers the card's templates and stores an opener in the game session, which turns an item
 * reference and a mode number into an open card. A null item opens nothing.
 */
#include "items_ui/HWContextMenuCard.h"

#include <variant>

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWContextMenuController.h"
#include "shell/ItemCard.h"

namespace pcw {

void RegisterItemCard(engine::Engine& engine) {
    HWContextMenuController::RegisterTemplates(engine);
    GameSession::Of(engine).Part<ItemCard::Opener>() = [](ItemRef item, int mode) {
        std::visit(
            [mode](const auto* it) {
                if (it) HWContextMenu(*it, static_cast<HWContextMenuMode>(mode));
            },
            item);
    };
}

} // namespace pcw
