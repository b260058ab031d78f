/*
 * Gives the colour of a rarity from the registered source's table or, without one, from the
 * built-in table, with the registration kept in the current game session.
 */
#include "core/RarityColors.h"

#include "core/GameSession.h"

namespace pcw {

namespace {
// The run's colour source.
struct RaritySource {
    engine::Ref<RarityColorSource> registered;
};

engine::Ref<RarityColorSource>& Registered() {
    return GameSession::Current().Part<RaritySource>().registered;
}

template <class Table> engine::Color Pick(const Table& table, long long index) {
    // Index 7 in the seven-colour table gives the fallback, as does a number past the end of a
    // shorter source table.
    if (index < 0 || index >= static_cast<long long>(table.size())) return RarityColors::kFallback;
    return table[static_cast<size_t>(index)];
}
} // namespace

engine::Color RarityColors::ForRarity(Rarity rarity) {
    const auto index = static_cast<long long>(rarity);
    if (const RarityColorSource* source = Registered().get()) return Pick(source->RarityTable(), index);
    return Pick(rarityColors, index);
}

void RarityColors::Register(RarityColorSource* source) {
    engine::Ref<RarityColorSource>& registered = Registered();
    // While the Ref still holds a source, a second call changes nothing.
    if (!registered) registered = engine::Ref<RarityColorSource>(source);
}

RarityColorSource* RarityColors::Source() {
    return Registered().get();
}

} // namespace pcw
