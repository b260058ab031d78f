/*
 * Hands an item and a mode to the opener held by the current game session, or logs when none is
 * set.
 */
#include "shell/ItemCard.h"

#include "core/GameSession.h"
#include "engine/Log.h"

namespace pcw {

ItemCard::Opener& ItemCard::open() {
    return GameSession::Current().Part<Opener>();
}

void ItemCard::Open(ItemRef item, int mode) {
    const Opener& opener = open();
    if (!opener) {
        engine::Log::Write("[ITEM CARD] No item card in this build");
        return;
    }
    opener(item, mode);
}

} // namespace pcw
