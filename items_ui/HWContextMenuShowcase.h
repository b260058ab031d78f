#pragma once
// A scene that opens the purchase card of the catalogue's first item of each kind, one button a
// kind (for the window's pictures and the benchmarks; no screen of the game leads here).
namespace engine {
class Engine;
}

namespace pcw {

constexpr int kItemCardShowcaseScene = 98;

void RegisterItemCardShowcase(engine::Engine& engine, int buildIndex = kItemCardShowcaseScene);

// Opens the purchase card of the first catalogue item of the kind at that place of the twelve
// (in the order of ItemKinds); false when the catalogue has none.
bool OpenShowcaseCard(int kindIndex);

} // namespace pcw
