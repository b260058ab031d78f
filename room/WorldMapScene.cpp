/*
 * Builds the world map scene in one pass and lets other code add to it. The registered builder
 * makes the scrolling map first, with its ground and a button for each maker, then the bar above
 * it and the controller its buttons call. What it creates is gathered in a WorldMapParts, which
 * goes to the stored build steps at the end. The steps live in the current game session, so a step
 * must be added before the scene is built to take part in that build.
 */
#include "room/WorldMapScene.h"

#include <map>

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "room/QualitySettings.h"
#include "room/WorldMapController.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// Registered for the run, so each engine has its own.
struct WorldMapSteps {
    // Sorted by key, so the steps run in key order whatever the order they were added in:
    // "companies" comes before "shops".
    std::map<std::string, WorldMapHooks::BuildStep> steps;
};

std::map<std::string, WorldMapHooks::BuildStep>& Steps() {
    return GameSession::Current().Part<WorldMapSteps>().steps;
}

// The last building of a full street is centred on x 3080 and ends at 3230, so there is room on
// its right for the avenue and the park.
constexpr Vec2 kMapSize{3600, 2200};

constexpr Color kGrass = Color::RGBA8(165, 205, 140);
constexpr Color kRoad = Color::RGBA8(120, 126, 134);
constexpr Color kWater = Color::RGBA8(120, 180, 225);
constexpr Color kPark = Color::RGBA8(120, 180, 100);
constexpr Color kBand = Color::RGBA8(236, 239, 241);
// The bar starts 20 below the top edge and is 110 high, so it ends at 130 and leaves 20 below it.
// The map view is inset by the same height.
constexpr float kTopBandHeight = 150; // the top bar and its margins

// Anchor and pivot are both the lower left corner, so position is that corner in the parent's own
// coordinates. The image takes no presses.
GameObject* Area(GameObject* map, const std::string& name, Vec2 position, Vec2 size, Color color,
                 float radius) {
    GameObject* o = CreateUIObject(name, map);
    RectTransform::Of(o)->Place({0, 0}, {0, 0}, position, size);
    Image* image = AddImage(o, color);
    image->cornerRadius = radius;
    image->raycastTarget = false;
    return o;
}

// The pivot is the middle of the bottom edge, so position is the point where the building stands
// and its 300 width spreads 150 to each side.
GameObject* Building(GameObject* parent, const std::string& maker, Vec2 position) {
    GameObject* b = CreateUIObject(maker, parent);
    RectTransform::Of(b)->Place({0, 0}, {0.5f, 0}, position, {300, 330});
    // The building's picture carries its maker's colour and logo (drawn by scripts/gen-art.py).
    Image* body = AddImage(b, Color::RGBA8(255, 255, 255));
    body->SetSprite("Sprites/WorldMap/" + maker);
    b->AddComponent<Button>()->targetGraphic = Ref<Graphic>(body);

    // The maker marker: a pin with the maker's logo above the roof.
    GameObject* marker = CreateUIObject(WorldMapController::kMarkerName, b);
    RectTransform::Of(marker)->Place({0.5f, 1}, {0.5f, 0}, {0, 12}, {120, 120});
    Image* pin = AddImage(marker, Color::RGBA8(255, 255, 255));
    // Half of the pin's 120 side, which makes the square a circle.
    pin->cornerRadius = 60;
    // Neither the pin nor its logo takes presses, so hiding the markers does not change where a
    // building can be tapped.
    pin->raycastTarget = false;
    GameObject* logo = CreateUIObject("Logo", marker);
    RectTransform::Of(logo)->Stretch(14, 14, 14, 14);
    Image* logoImage = AddImage(logo, Color::RGBA8(255, 255, 255));
    logoImage->SetSprite("Sprites/Inventory/Manufacturers/" + maker);
    logoImage->raycastTarget = false;
    return b;
}

// Turns an index of the maker list into a place, by taking off full rows until the rest fits.
// Index 8 gives row 1, column 2, and so x 380 + 280 + 1080 = 1740 and y 1620 - 640 = 980. The loop
// stops at the last row, so an index above 16 would run on to the right: 17 gives x 3620, past the
// map's width of 3600.
Vec2 BuildingPlace(int i) {
    // Three streets of six, five and six buildings, each row a little offset.
    const int rows[] = {6, 5, 6};
    int row = 0, col = i;
    while (row < 2 && col >= rows[row]) {
        col -= rows[row];
        ++row;
    }
    const float offset = row == 1 ? 280.f : 0.f;
    return {380.f + offset + 540.f * static_cast<float>(col), 1620.f - 640.f * static_cast<float>(row)};
}

void BuildWorldMap(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject* settings = GameObject::Create("Frame Rate");
    settings->AddComponent<ApplicationTargetFramRate>();

    WorldMapParts parts;
    Canvas* canvas = CreateCanvas("Canvas");
    parts.canvas = canvas->gameObject();

    // The map scrolls below the top bar, so no building ever sits under the bar's buttons.
    GameObject* view = CreateUIObject("WorldMap", parts.canvas);
    RectTransform::Of(view)->Stretch(0, 0, 0, kTopBandHeight);
    GameObject* viewport = CreateUIObject("Viewport", view);
    RectTransform::Of(viewport)->Stretch();
    viewport->AddComponent<RectMask2D>();
    // The grass belongs to the viewport and not to the map, so it stays in place while the map
    // scrolls over it.
    AddImage(viewport, kGrass)->cornerRadius = 0;
    GameObject* map = CreateUIObject("WorldMapImage", viewport);
    RectTransform* mapRect = RectTransform::Of(map);
    // With everything on the lower left corner, the map's position is simply the offset of that
    // corner from the viewport's.
    mapRect->anchorMin = {0, 0};
    mapRect->anchorMax = {0, 0};
    mapRect->pivot = {0, 0};
    mapRect->sizeDelta = kMapSize;
    mapRect->anchoredPosition = {0, 0};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = mapRect;
    scroll->viewport = RectTransform::Of(viewport);
    scroll->horizontal = true;
    scroll->vertical = true;
    parts.scrollRect = scroll;
    parts.map = map;

    // The scenery under the buildings; it has no marker, so the marker switch passes it by.
    GameObject* ground = CreateUIObject("Ground", map);
    RectTransform::Of(ground)->Stretch();
    Area(ground, "River", {0, 1980}, {kMapSize.x, 120}, kWater, 0);
    // The street tops are at 1590, 950 and 310, each 30 below the foot of its row of buildings
    // (1620, 980 and 340).
    for (int i = 0; i < 3; ++i)
        Area(ground, "Street" + std::to_string(i), {0, 1500.f - 640.f * static_cast<float>(i)},
             {kMapSize.x, 90}, kRoad, 0);
    Area(ground, "Avenue", {3380, 0}, {90, kMapSize.y}, kRoad, 0);
    Area(ground, "Park", {3250, 1560}, {300, 380}, kPark, 40);

    const std::vector<std::string>& makers = WorldMapMakers();
    for (size_t i = 0; i < makers.size(); ++i) {
        GameObject* b = Building(map, makers[i], BuildingPlace(static_cast<int>(i)));
        parts.buildings.push_back({makers[i], b});
    }

    GameObject* band = CreateUIObject("TopBand", parts.canvas);
    RectTransform::Of(band)->Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {kMapSize.x, kTopBandHeight});
    RectTransform* bandRect = RectTransform::Of(band);
    // Replaces the fixed width set by Place: with the anchors on both sides, a width of 0 means
    // exactly as wide as the canvas.
    bandRect->anchorMin = {0, 1};
    bandRect->anchorMax = {1, 1};
    bandRect->sizeDelta = {0, kTopBandHeight};
    AddImage(band, kBand)->cornerRadius = 0;
    GameObject* top = CreateUIObject("TopBar", parts.canvas);
    RectTransform::Of(top)->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {1880, 110});
    GameObject* controllerObject = GameObject::Create(WorldMapController::kObjectName);
    auto* controller = controllerObject->AddComponent<WorldMapController>();
    controller->scrollRect = scroll;
    controller->WorldMapImageTransform = map;
    parts.controller = controller;

    Button* back = BuildPanelButton(top, "BackButton", "Back", LanguageKey("worldMapBack"),
                                    Color::RGBA8(38, 50, 56, 230), {0, 0.5f}, {110, 0}, {200, 96});
    OnTap(back, controller, [](WorldMapController& self) { self.LoadPreviousScene(); });
    GameObject* titleBox = CreateUIObject("Title", top);
    RectTransform::Of(titleBox)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 96});
    AddImage(titleBox, Color::RGBA8(255, 255, 255, 235))->cornerRadius = 22;
    Text* title = BuildLabel(titleBox, "Text", "World map", LanguageKey("worldMapTitle"), 38, {0.5f, 0.5f},
                             {0, 0}, {460, 90});
    title->bold = true;
    Button* markers = BuildPanelButton(top, "MarkersButton", "Markers", LanguageKey("worldMapMarkers"),
                                       Color::RGBA8(38, 50, 56, 230), {1, 0.5f}, {-110, 0}, {200, 96});
    OnTap(markers, controller, [](WorldMapController& self) { self.SwitchMarkers(); });

    // Last, so that each step finds the buildings, the bar and the controller in place. The parts
    // are a local of this function, so a step that needs them later has to copy them.
    WorldMapHooks::RunBuildSteps(parts);
}

} // namespace

const std::vector<std::string>& WorldMapMakers() {
    // The order decides each maker's place on the map, and the 17 names fill the rows of 6, 5 and
    // 6 exactly. A name is also the building's object name and part of its two sprite paths, so
    // changing one means changing the pictures too.
    static const std::vector<std::string> makers{
        "GIGABATE", "ASROOK", "AVIDIA",  "ASOS",    "NSI",    "COOLERMOSTER", "RMD",  "GODRAM", "INTOL",
        "SGATE",    "ZALMVN", "DEEPCOL", "SAMSANG", "HVPERX", "AEROCOL",      "NZXN", "DW"};
    return makers;
}

void WorldMapHooks::AddBuildStep(const std::string& key, BuildStep step) {
    Steps()[key] = std::move(step);
}

void WorldMapHooks::RunBuildSteps(const WorldMapParts& parts) {
    // An empty function is passed over, since calling one would throw.
    for (auto& [key, step] : Steps())
        if (step) step(parts);
}

void RegisterWorldMapScene(engine::Engine& engine) {
    engine.scenes().Register(WorldMapController::kBuildIndex, "WorldMap", BuildWorldMap);
}

} // namespace pcw
