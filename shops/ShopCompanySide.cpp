/*
 * Holds one company side per game session, created as the default on first use; Install destroys
 * the side it replaces, so a reference from Current must not outlive it.
 */
#include "shops/ShopCompanySide.h"

#include "core/GameSession.h"

namespace pcw {

namespace {
struct CompanySideRun {
    std::unique_ptr<ShopCompanySide> side;
};
} // namespace

ShopCompanySide& ShopCompanySide::Current() {
    auto& run = GameSession::Current().Part<CompanySideRun>();
    if (!run.side) run.side = std::make_unique<ShopCompanySide>();
    return *run.side;
}

void ShopCompanySide::Install(engine::Engine& engine, std::unique_ptr<ShopCompanySide> side) {
    GameSession::Of(engine).Part<CompanySideRun>().side = std::move(side);
}

} // namespace pcw
