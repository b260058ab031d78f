/*
 * Both methods forward to free functions, with this bundle as the one counted or the one filled.
 */
#include "core/ItemStack.h"

#include "core/ItemDraw.h"
#include "core/ItemKinds.h"

namespace pcw {

std::size_t ItemStack::ItemsCount() const {
    return OwnedItemsCount(*this);
}

bool ItemStack::AddRandomItemFromItemStack(const ItemStack& source) {
    return DrawRandomItem(source, *this);
}

} // namespace pcw
