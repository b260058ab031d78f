/*
 * Builds the maker shop scene in code and registers it with its product models.
 * RegisterLocalShopScene registers one template per kind and variant; BuildLocalShop, run for the
 * scene, gives the controller the same template names, then has BuildRoom and BuildPanels create
 * the shelves, boxes and widgets and store references to them in the controller. From then on the
 * controller fills the boxes by asking for models by name. Kind indexes here must follow the order
 * of ShopKinds, since the names, the model switch and the controller's lookup all rest on it.
 */
#include "shops/LocalShopScene.h"

#include <array>

#include "economy/ProductBoxController.h"
#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/WorldMapScene.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shops/LocalShopController.h"
#include "shops/LocalShopsController.h"

namespace pcw {
namespace {

using namespace engine;

// In the order of ShopKinds; a kind added or moved there must be added or moved here and in
// BuildModel's switch, or offers would show another kind's model.
constexpr const char* kKindNames[] = {"CASE", "MB", "CPU", "RAM", "VC", "HDD", "SSD", "PS", "COOLER", "TG"};

constexpr Color kWall = Color::RGBA8(197, 212, 224);
constexpr Color kFloor = Color::RGBA8(144, 156, 168);
constexpr Color kShelf = Color::RGBA8(84, 110, 122);
constexpr Color kTray = Color::RGBA8(250, 250, 250);
constexpr Color kDark = Color::RGBA8(38, 42, 48);
constexpr Color kMetal = Color::RGBA8(176, 183, 190);
// The one panel colour here with its own alpha, 230 of 255, so the scene shows faintly through it.
constexpr Color kBar = Color::RGBA8(38, 50, 56, 230);
// The model variants' accents.
constexpr std::array<Color, kShopModelVariants> kAccents{
    Color::RGBA8(41, 182, 246), Color::RGBA8(239, 83, 80), Color::RGBA8(102, 187, 106),
    Color::RGBA8(255, 193, 7)};

// A short name for the helper; its arguments run name, parent, centre, size, colour. The second
// triple is the full size, so a part reaches half of it to each side of its centre.
constexpr auto& Box = CreateSolidBox;

// ------------------------------------------------------------------ product models

// Each model stands on the box's tray, its origin at the tray's top.
GameObject* BuildModel(GameObject* parent, int kind, int variant) {
    // Indexes the accents unchecked, so the variant must lie between 0 and kShopModelVariants - 1.
    const Color accent = kAccents[static_cast<std::size_t>(variant)];
    GameObject* m = GameObject::Create(ShopModelTemplate(kind, variant), parent);
    switch (kind) {
    case 0: // case: a tower with a glass side and a light strip
        // A part stands on the tray when its centre height is half its own height: 0.34 for a body
        // 0.68 tall. This is the tallest model, which the boxes' colliders must cover.
        Box("Body", m, {0, 0.34f, 0}, {0.34f, 0.68f, 0.56f},
            variant == 3 ? Color::RGBA8(230, 230, 230) : kDark);
        Box("Glass", m, {-0.172f, 0.36f, 0}, {0.01f, 0.5f, 0.44f}, Color::RGBA8(120, 144, 156));
        // The front of each model faces negative z, towards the camera. The body ends at -0.28,
        // and the strip, centred at -0.285 and 0.01 thick, lies right on it.
        Box("Strip", m, {0, 0.36f, -0.285f}, {0.03f, 0.52f, 0.01f}, accent);
        break;
    case 1: // motherboard: an upright board with a socket and slots
        Box("Board", m, {0, 0.3f, 0}, {0.56f, 0.6f, 0.03f}, variant == 2 ? Color::RGBA8(46, 125, 50) : kDark);
        Box("Socket", m, {-0.08f, 0.42f, -0.02f}, {0.16f, 0.16f, 0.02f}, kMetal);
        // The slots go downwards from the first, at heights 0.18, 0.11 and 0.04.
        for (int i = 0; i < 3; ++i)
            Box("Slot" + std::to_string(i), m, {0, 0.18f - 0.07f * static_cast<float>(i), -0.02f},
                {0.42f, 0.025f, 0.02f}, accent);
        break;
    case 2: // CPU: a chip on a stand
        Box("Stand", m, {0, 0.03f, 0}, {0.22f, 0.06f, 0.16f}, kDark);
        Box("Chip", m, {0, 0.22f, 0}, {0.3f, 0.3f, 0.03f}, Color::RGBA8(46, 125, 50));
        Box("Lid", m, {0, 0.22f, -0.02f}, {0.22f, 0.22f, 0.015f}, kMetal);
        Box("Mark", m, {0, 0.22f, -0.03f}, {0.1f, 0.03f, 0.005f}, accent);
        break;
    case 3: // RAM: two sticks with heat spreaders
        for (int i = 0; i < 2; ++i) {
            // Gives -0.06 for the first stick and 0.06 for the second, one behind the other as
            // seen from the camera.
            const float z = -0.06f + 0.12f * static_cast<float>(i);
            Box("Stick" + std::to_string(i), m, {0, 0.1f, z}, {0.6f, 0.18f, 0.02f}, accent);
            // Slightly thicker than the stick, 0.021 against 0.02, so the pins' colour stays in
            // front where the two overlap.
            Box("Pins" + std::to_string(i), m, {0, 0.005f, z}, {0.56f, 0.02f, 0.021f},
                Color::RGBA8(255, 202, 40));
        }
        break;
    case 4: // video card: a long card with two fans
        Box("Shroud", m, {0, 0.16f, 0}, {0.7f, 0.28f, 0.12f}, kDark);
        // The fans sit at x -0.17 and 0.17; their faces reach z -0.067, just proud of the shroud's
        // front at -0.06, so they are not buried in it.
        for (int i = 0; i < 2; ++i)
            Box("Fan" + std::to_string(i), m, {-0.17f + 0.34f * static_cast<float>(i), 0.16f, -0.062f},
                {0.22f, 0.22f, 0.01f}, Color::RGBA8(69, 90, 100));
        Box("Accent", m, {0, 0.295f, -0.04f}, {0.66f, 0.02f, 0.02f}, accent);
        break;
    case 5: // hard disk: a metal brick on its edge
        Box("Body", m, {0, 0.2f, 0}, {0.42f, 0.4f, 0.08f}, kMetal);
        // Centred just beyond the body's front at -0.04, so the label stands out by 0.0035 and
        // does not share a plane with the metal.
        Box("Label", m, {0, 0.24f, -0.041f}, {0.3f, 0.16f, 0.005f}, accent);
        break;
    case 6: // SSD: a slim plate
        Box("Body", m, {0, 0.15f, 0}, {0.34f, 0.28f, 0.04f}, kDark);
        Box("Label", m, {0, 0.15f, -0.021f}, {0.26f, 0.1f, 0.005f}, accent);
        break;
    case 7: // power supply: a box with a fan grille
        Box("Body", m, {0, 0.16f, 0}, {0.46f, 0.32f, 0.46f}, kDark);
        // The body's top is at 0.32 and the grille reaches 0.326, so it shows as a thin raised
        // plate.
        Box("Grille", m, {0, 0.321f, 0}, {0.3f, 0.01f, 0.3f}, Color::RGBA8(84, 110, 122));
        Box("Badge", m, {0, 0.16f, -0.232f}, {0.16f, 0.06f, 0.01f}, accent);
        break;
    case 8: // cooler: a fin tower with its fan
        Box("Base", m, {0, 0.03f, 0}, {0.2f, 0.06f, 0.2f}, Color::RGBA8(205, 127, 50));
        // Spans 0.06 to 0.54, starting exactly where the base ends; a change to the base's height
        // has to move the fins too.
        Box("Fins", m, {0, 0.3f, 0}, {0.34f, 0.48f, 0.22f}, kMetal);
        Box("Fan", m, {0, 0.3f, -0.13f}, {0.34f, 0.34f, 0.04f}, accent);
        break;
    // Takes kind 9 and also any index the cases above don't name. The parts stack without gaps:
    // plunger to 0.03, tube to 0.33, cap to 0.39.
    default: // thermal grease: a syringe with its cap
        Box("Tube", m, {0, 0.18f, 0}, {0.07f, 0.3f, 0.07f}, Color::RGBA8(224, 224, 224));
        Box("Cap", m, {0, 0.36f, 0}, {0.05f, 0.06f, 0.05f}, accent);
        Box("Plunger", m, {0, 0.015f, 0}, {0.12f, 0.03f, 0.12f}, kDark);
        break;
    }
    return m;
}

// ------------------------------------------------------------------ the room

Vector3 BoxPlace(int i) {
    // Five boxes to a row, the upper row first: box 7 is row 1, column 2, at x 0 and height 0.62.
    // There are only two heights, so the index must stay below 10; box 10 would land on box 5.
    const int row = i / 5, col = i % 5;
    return {-2.5f + 1.25f * static_cast<float>(col), row == 0 ? 1.72f : 0.62f, 0.05f};
}

void BuildRoom(LocalShopController& c) {
    GameObject* room = GameObject::Create("Showroom");
    Box("Floor", room, {0, -0.05f, -2.0f}, {12, 0.1f, 8}, kFloor);
    // The wall's face is at z 0.55 and the shelves run back to 0.6, so no gap shows between them.
    Box("BackWall", room, {0, 2.0f, 0.65f}, {12, 4.2f, 0.2f}, kWall);
    // The boxes stand on two shelf boards in front of the wall.
    for (int row = 0; row < 2; ++row) {
        // These heights lie 0.02 below those in BoxPlace, the thickness of a tray, so the trays
        // appear to rest on the boards. Change both places together.
        const float y = row == 0 ? 1.7f : 0.6f;
        Box("Shelf" + std::to_string(row), room, {0, y - 0.04f, 0.15f}, {6.9f, 0.06f, 0.9f}, kShelf);
        Box("ShelfEdge" + std::to_string(row), room, {0, y - 0.08f, -0.29f}, {6.9f, 0.1f, 0.03f},
            Color::RGBA8(55, 71, 79));
    }
    // The posts stand at half the shelves' width of 6.9, so their middles meet the ends of the
    // boards.
    Box("PostLeft", room, {-3.45f, 1.1f, 0.2f}, {0.08f, 2.3f, 0.8f}, kShelf);
    Box("PostRight", room, {3.45f, 1.1f, 0.2f}, {0.08f, 2.3f, 0.8f}, kShelf);

    for (int i = 0; i < kShopBoxCount; ++i) {
        GameObject* place = GameObject::Create("ProductBox" + std::to_string(i));
        place->transform.localPosition = BoxPlace(i);
        // The tray is a component of the box itself and not a child, because the controller
        // destroys the box's first child at each new layout. Its top is at height 0, where the
        // models stand.
        auto* tray = place->AddComponent<MeshBox>();
        tray->center = {0, -0.01f, 0};
        tray->size = {0.9f, 0.02f, 0.7f};
        tray->materials = {Material::Solid(kTray)};
        auto* collider = place->AddComponent<BoxCollider>();
        // Reaches from 0.01 below the tray's top to 0.73 above it, over the whole of the tallest
        // model, so a tap on any part of a product meets the box.
        collider->center = {0, 0.36f, 0};
        collider->size = {0.9f, 0.74f, 0.7f};
        place->AddComponent<ProductBoxController>();
        // The order of adding is the box index the controller uses for offers and taps.
        c.productBoxes.emplace_back(place);
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // Placed on the negative z side, which the models' fronts and the shelves' edges face; at
    // height 1.25 it is between the two rows.
    cam->transform.localPosition = {0, 1.25f, -5.6f};
    cam->AddComponent<Camera>()->fieldOfView = 44.f;
    AddRoomLights({.sunAngles = {40, 20, 0}});
}

// ------------------------------------------------------------------ the panels

GameObject* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->Place(anchor, anchor, position, size);
    AddImage(o, Color::RGBA8(255, 255, 255, 238))->cornerRadius = 22;
    return o;
}

// One child per maker, each the maker's logo; the controller shows the active one.
GameObject* Logos(GameObject* parent, const std::string& name, const std::string& folder) {
    GameObject* logos = CreateUIObject(name, parent);
    RectTransform::Of(logos)->Stretch(16, 10, 16, 10);
    for (const std::string& maker : WorldMapMakers()) {
        // The object's name must be the maker's exact name, as the controller compares it with the
        // active maker to choose the logo; the same name completes the sprite's path.
        GameObject* logo = CreateUIObject(maker, logos);
        RectTransform::Of(logo)->Stretch();
        Image* image = AddImage(logo, Color::RGBA8(255, 255, 255), folder + maker);
        image->raycastTarget = false;
    }
    return logos;
}

// One chip of the bottom strip: the kind above, its count below.
Ref<Text> Counter(GameObject* strip, int i, const std::string& label) {
    GameObject* chip = CreateUIObject("Counter" + label, strip);
    // Chips are 176 wide and set 186 apart, which leaves 10 between neighbours; the last of nine,
    // i = 8, is placed at 1684.
    RectTransform::Of(chip)->Place({0, 0.5f}, {0, 0.5f}, {196.f + 186.f * static_cast<float>(i), 0},
                                   {176, 90});
    AddImage(chip, i % 2 ? Color::RGBA8(245, 247, 249) : Color::RGBA8(236, 239, 241))->cornerRadius = 14;
    Text* name = CreateText(chip, "Label", label, 19, TextAnchor::MiddleCenter, Color::RGBA8(69, 90, 100));
    RectTransform::Of(name->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -6}, {170, 34});
    Text* count = CreateText(chip, "Count", "0", 34, TextAnchor::MiddleCenter);
    count->bold = true;
    RectTransform::Of(count->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 6}, {170, 48});
    // Only the count is handed back; it reads 0 until the controller's first UpdateHWCounters.
    return Ref<Text>(count);
}

void BuildPanels(LocalShopController& c) {
    GameObject* canvas = CreateCanvas("Canvas")->gameObject();

    GameObject* top = CreateUIObject("TopBar", canvas);
    RectTransform::Of(top)->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {1880, 110});
    Button* back = BuildPanelButton(top, "BackButton", "Back", LanguageKey("localShopBack"), kBar, {0, 0.5f},
                                    {110, 0}, {200, 96});
    OnTap(back, &c, [](LocalShopController& self) { self.LoadPreviousScene(); });

    // The player at the shop's counter, with the hint.
    GameObject* seller = Card(top, "Seller", {0, 0.5f}, {330, 0}, {390, 100});
    GameObject* person = CreateUIObject("PersonImage", seller);
    RectTransform::Of(person)->Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {84, 84});
    Image* personImage = AddImage(person, Color::RGBA8(255, 255, 255));
    // Half the image's side of 84, which rounds the portrait into a circle. It has no sprite yet;
    // the controller's Start sets the player's avatar.
    personImage->cornerRadius = 42;
    personImage->raycastTarget = false;
    c.personImage = personImage;
    BuildLabel(seller, "Hint", "Tap a product to buy it", LanguageKey("localShopHint"), 22, {0, 0.5f},
               {100, 0}, {280, 84}, TextAnchor::MiddleLeft, Color::RGBA8(69, 90, 100));

    GameObject* title = Card(top, "ManufacturerPanel", {0.5f, 0.5f}, {0, 0}, {420, 100});
    c.MainManufacturerIconsPanel =
        Logos(title, "MainManufacturerIconsPanel", "Sprites/Inventory/Manufacturers/");

    // The clock and the ad restock.
    GameObject* clock = Card(top, "RestorePanel", {1, 0.5f}, {0, 0}, {500, 100});
    BuildLabel(clock, "Caption", "Restock in", LanguageKey("localShopRestockIn"), 22, {0, 0.5f}, {20, 20},
               {180, 36}, TextAnchor::MiddleCenter, ui_style::kMuted);
    // Has no language key, since TimeUpdator writes its text; 00:00 shows until the first pass.
    Text* time = BuildLabel(clock, "TimeCounter", "00:00", "", 36, {0, 0.5f}, {20, -16}, {180, 48});
    time->bold = true;
    c.TimeCounter = time;
    Button* restore =
        BuildPanelButton(clock, "RestoreButton", "Restock now", LanguageKey("localShopRestockNow"),
                         Color::RGBA8(67, 160, 71), {1, 0.5f}, {-14, 0}, {270, 80});
    GameObject* spinner = CreateUIObject("LoadingCircle", restore->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 26;
    // Hidden until a restock by ad is under way.
    spinner->SetActive(false);
    // The controller's Restore looks for this component on the button to start and stop the
    // loading state; without it the ad would still run, but with no sign of waiting.
    restore->gameObject()->AddComponent<ButtonLoading>();
    OnTap(restore, &c, [](LocalShopController& self) { self.Restore(); });
    c.RestoreButton = restore;

    // The maker's sign above the shelves.
    GameObject* sign = Card(canvas, "RoomSign", {0.5f, 1}, {0, -142}, {330, 90});
    c.RoomManufacturerIcon = Logos(sign, "RoomManufacturerIcon", "Sprites/Inventory/Manufacturers/");

    // The counters per kind, along the bottom.
    GameObject* counters = Card(canvas, "Counters", {0.5f, 0}, {0, 20}, {1880, 110});
    Text* heading = BuildLabel(counters, "Title", "In stock", LanguageKey("localShopInStock"), 28, {0, 0.5f},
                               {16, 0}, {170, 90});
    heading->bold = true;
    const char* labels[] = {"PC CASE", "MOTHERBOARD",  "CPU",    "RAM", "VIDEOCARD",
                            "DRIVES",  "POWER SUPPLY", "COOLER", "TG"};
    // Pairs with labels by position, so both lists must keep the same order and length. There are
    // nine chips for ten kinds because DRIVES stands for hard disks and SSDs together.
    Ref<Text>* targets[] = {&c.CounterCASE, &c.CounterMB, &c.CounterCPU,  &c.CounterRAM, &c.CounterVC,
                            &c.CounterDISK, &c.CounterPS, &c.CounterCOOL, &c.CounterTG};
    for (int i = 0; i < 9; ++i)
        *targets[i] = Counter(counters, i, labels[i]);
}

void BuildLocalShop(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    LocalShopsController::Ensure();
    GameObject* controllerObject = GameObject::Create("Local Shop Controller");
    auto* c = controllerObject->AddComponent<LocalShopController>();
    for (int kind = 0; kind < 10; ++kind)
        for (int v = 0; v < kShopModelVariants; ++v)
            c->modelTemplates[static_cast<std::size_t>(kind)].push_back(ShopModelTemplate(kind, v));
    BuildRoom(*c);
    BuildPanels(*c);
}

} // namespace

std::string ShopModelTemplate(int kindIndex, int variant) {
    // Kind 5 with variant 2 gives ShopModelHDD2. The index is not checked and must be 0 to 9.
    // Registration and the controller's lists both take their names from here, which keeps them
    // equal.
    return std::string("ShopModel") + kKindNames[kindIndex] + std::to_string(variant);
}

void RegisterLocalShopScene(Engine& engine) {
    Templates& t = engine.templates();
    for (int kind = 0; kind < 10; ++kind)
        for (int v = 0; v < kShopModelVariants; ++v)
            t.Register(ShopModelTemplate(kind, v),
                       [kind, v](GameObject* parent) { return BuildModel(parent, kind, v); });
    // The models are registered apart from the scene's builder, so building the scene again does
    // not register them again.
    engine.scenes().Register(LocalShopController::kBuildIndex, "LocalShop", BuildLocalShop);
}

} // namespace pcw
