#include "core/RarityColors.h"

namespace pcw {

namespace {
engine::Ref<RarityColorSource> registered;

template <class Table> engine::Color Pick(const Table& table, long long index) {
    if (index < 0 || index >= static_cast<long long>(table.size())) return RarityColors::kFallback;
    return table[static_cast<size_t>(index)];
}
} // namespace

engine::Color RarityColors::ForRarity(Rarity rarity) {
    const auto index = static_cast<long long>(rarity);
    if (const RarityColorSource* source = registered.get()) return Pick(source->RarityTable(), index);
    return Pick(rarityColors, index);
}

void RarityColors::Register(RarityColorSource* source) {
    if (!registered) registered = engine::Ref<RarityColorSource>(source);
}

RarityColorSource* RarityColors::Source() {
    return registered.get();
}

} // namespace pcw
