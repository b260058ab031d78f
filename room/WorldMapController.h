#pragma once
// The world map (scene 5): a large scrollable map with one building per hardware maker, each with a
// maker marker that the player can hide. The map opens where the player last left it (local key
// "WorldMapScrollRectPosition") and returns to the main room on the back key, keeping the position;
// a panel open over the map takes the key first.
#include <string>

#include "core/Vector2.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace pcw {

class WorldMapController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "World Map Controller";
    static constexpr const char* kPositionKey = "WorldMapScrollRectPosition";
    static constexpr const char* kMarkerName = "ManufacturerImage";
    static constexpr int kBuildIndex = 5;
    static constexpr int kMainRoomScene = 1;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject>
        WorldMapImageTransform; // the buildings (and the scenery) are its children
    // Shown or not for the rest of the run; never saved.
    static bool& MarkersEnabled();

    void ShowMarkers();
    void HideMarkers();
    void SwitchMarkers();
    // Loads the main room and stores the scroll position.
    void LoadPreviousScene();

    // The stored position; (0, 0) when there is none, or (logged) when it does not read.
    static Vector2 StoredPosition();
    // Writes the position under the key (the shops and the company map store it this way too).
    static void StorePosition(engine::Vec2 position);

    // Shows the markers as the run has them, opens at the stored position and takes the back key.
    void Start() override;

private:
    void SetMarkers(bool on);
};

} // namespace pcw
