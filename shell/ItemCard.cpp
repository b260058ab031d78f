#include "shell/ItemCard.h"

#include "engine/Log.h"

namespace pcw {

void ItemCard::Open(ItemRef item, int mode) {
    if (!open) {
        engine::Log::Write("[ITEM CARD] No item card in this build");
        return;
    }
    open(item, mode);
}

} // namespace pcw
