/*
 * Counts a bundle's ids through the walk shared by all bundles.
 */
#include "core/ItemHashesStack.h"

#include "core/ItemKinds.h"

namespace pcw {

std::size_t ItemHashesStack::ItemsCount() const {
    return OwnedItemsCount(*this);
}

} // namespace pcw
