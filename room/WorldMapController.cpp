/*
 * Runs the world map screen: shows or hides the building markers, restores the scroll position on
 * entry and stores it when the player goes back to the main room. The marker choice lives in the
 * game session, the position in the key-value store as JSON.
 */
#include "room/WorldMapController.h"

#include <algorithm>
#include <cmath>

#include "core/GameSession.h"
#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "shell/BackKey.h"

namespace pcw {

namespace {
struct WorldMapRun {
    bool MarkersEnabled = true;
};
} // namespace

bool& WorldMapController::MarkersEnabled() {
    return GameSession::Current().Part<WorldMapRun>().MarkersEnabled;
}

// Looks for a marker under the map's direct children and skips those without one. The session's
// choice is not changed here; SwitchMarkers does that first and then applies it.
void WorldMapController::SetMarkers(bool on) {
    engine::GameObject* map = WorldMapImageTransform.get();
    if (!map) return;
    for (const auto& building : map->children())
        if (engine::GameObject* marker = building->Find(kMarkerName)) marker->SetActive(on);
}

void WorldMapController::ShowMarkers() {
    SetMarkers(true);
}

void WorldMapController::HideMarkers() {
    SetMarkers(false);
}

void WorldMapController::SwitchMarkers() {
    MarkersEnabled() = !MarkersEnabled();
    if (MarkersEnabled())
        ShowMarkers();
    else
        HideMarkers();
}

Vector2 WorldMapController::StoredPosition() {
    engine::KeyValueStore& store = engine::Engine::Current().store();
    if (!store.HasKey(kPositionKey)) return {};
    const std::string text = store.GetString(kPositionKey);
    auto position = JSON::From<Vector2>(text);
    // Checked before the clamp, because std::clamp lets NaN through. A finite value out of range
    // is kept but limited: 1.4, 0.5 becomes 1, 0.5.
    if (!position || !std::isfinite(position->x) || !std::isfinite(position->y)) {
        engine::Log::Write(
            "[WORLD MAP] The stored scroll position does not read; the map opens at its corner: " +
            engine::Excerpt(text, 80));
        return {};
    }
    return {std::clamp(position->x, 0.f, 1.f), std::clamp(position->y, 0.f, 1.f)};
}

void WorldMapController::StorePosition(engine::Vec2 position) {
    engine::Engine::Current().store().SetString(kPositionKey, JSON::To(Vector2{position.x, position.y}));
}

void WorldMapController::Start() {
    if (MarkersEnabled())
        ShowMarkers();
    else
        HideMarkers();
    const Vector2 p = StoredPosition();
    if (engine::ScrollRect* scroll = scrollRect.get()) scroll->SetNormalizedPosition({p.x, p.y});
    // The map's own back rule: it hears the key when no panel over the map takes it.
    engine::Ref<WorldMapController> self(this);
    // The handler holds a Ref, so a key press after the controller is gone does nothing.
    BackKey::Add(gameObject(), [self] {
        if (WorldMapController* c = self.get()) c->LoadPreviousScene();
    });
}

void WorldMapController::LoadPreviousScene() {
    engine::Engine::Current().LoadScene(kMainRoomScene);
    if (engine::ScrollRect* scroll = scrollRect.get()) StorePosition(scroll->normalizedPosition());
}

} // namespace pcw
