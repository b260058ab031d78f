/*
 * Builds the mining farm scene in code and registers everything it needs. RegisterMiningFarm runs
 * first and adds the dialogs, list items, effects, clips, the scene and its main menu entry. When
 * the scene loads, BuildMiningFarm creates the controller, then the room and the panels; these
 * builders store what they make in the controller's fields and connect the buttons to its methods.
 * The figures and levels written here are starting values, and apart from the connected taps no
 * game logic runs in this code.
 */
#include "economy/MiningFarmScene.h"

#include <array>
#include <string>

#include "economy/MiningEffects.h"
#include "economy/MiningFarmPCMine.h"
#include "economy/MiningRoomController.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/MainRoomWorld.h"
#include "room/RoomMenus.h"
#include "shell/BackKey.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// Must fit the two rows of five in BoxPlace. There a third row would get the second row's height
// and depth, so place 10 would land exactly on place 5.
constexpr int kBoxCount = 10;
constexpr Color kWall = Color::RGBA8(55, 64, 77);
constexpr Color kFloor = Color::RGBA8(78, 86, 98);
constexpr Color kRack = Color::RGBA8(30, 33, 40);
constexpr Color kMetal = Color::RGBA8(150, 158, 168);
constexpr Color kPad = Color::RGBA8(96, 125, 139);
constexpr Color kGreen = Color::RGBA8(0, 230, 118);
constexpr Color kBitcoin = Color::RGBA8(245, 124, 0);
constexpr Color kCard = Color::RGBA8(255, 255, 255);
constexpr Color kBar = Color::RGBA8(38, 50, 56, 230);
// Copied into the controller's ShopLevelColors in this order, so the position in the array is the
// index used there. The badge in the header starts with entry 1.
constexpr std::array<Color, 5> kLevelColors{Color::RGBA8(120, 144, 156), Color::RGBA8(67, 160, 71),
                                            Color::RGBA8(41, 121, 255), Color::RGBA8(171, 71, 188),
                                            Color::RGBA8(245, 124, 0)};

constexpr auto& Box = CreateSolidBox;

// ------------------------------------------------------------------ the 3D farm

// Two rows of five places: on the floor in front, then on the rack's upper shelf.
Vector3 BoxPlace(int i) {
    // Place 7 is row 1, column 2, which gives x = -2.4 + 2.4 = 0 on the shelf. The height 1.25
    // leaves room for the pad, which fills the 0.02 between the shelf's top at 1.23 and the case.
    const int row = i / 5, col = i % 5;
    return {-2.4f + 1.2f * static_cast<float>(col), row == 0 ? 0.02f : 1.25f, row == 0 ? -0.1f : 0.45f};
}

// The furnishings, one more per level: the rack first, then the farm's fittings.
GameObject* Element(GameObject* room, int i) {
    // Each furnishing is one object with its boxes as children, so it can be shown, hidden or
    // scaled as a whole. Its Animation does not play by itself but waits for a caller.
    GameObject* e = GameObject::Create("RoomElement" + std::to_string(i), room);
    auto* a = e->AddComponent<Animation>();
    a->playAutomatically = false;
    switch (i) {
    case 0: // the rack that holds the upper row
        Box("Shelf", e, {0, 1.2f, 0.45f}, {6.2f, 0.06f, 1.1f}, kRack);
        // Odd posts stand on the right and even ones on the left; the first two are in front, the
        // last two at the back. They are 1.2 high around 0.6, so they reach from the floor to the
        // middle of the shelf.
        for (int p = 0; p < 4; ++p)
            Box("Post" + std::to_string(p), e, {p % 2 ? 3.08f : -3.08f, 0.6f, p < 2 ? -0.08f : 0.98f},
                {0.06f, 1.2f, 0.06f}, kRack);
        Box("Edge", e, {0, 1.16f, -0.1f}, {6.2f, 0.08f, 0.02f}, kGreen);
        break;
    case 1: // cable trays along the wall
        Box("Tray", e, {0, 2.55f, 1.0f}, {6.4f, 0.08f, 0.3f}, kMetal);
        // The cables use the same x steps as BoxPlace, so one hangs over each column. They run
        // from the tray at 2.55 down to 1.25, the height of the upper places.
        for (int c = 0; c < 5; ++c)
            Box("Cable" + std::to_string(c), e, {-2.4f + 1.2f * static_cast<float>(c), 1.9f, 1.05f},
                {0.04f, 1.3f, 0.04f}, Color::RGBA8(33, 150, 243));
        break;
    case 2: // wall fans
        for (int f = 0; f < 3; ++f) {
            const float x = -2.0f + 2.0f * static_cast<float>(f);
            Box("Fan" + std::to_string(f), e, {x, 3.0f, 1.1f}, {0.7f, 0.7f, 0.1f}, Color::RGBA8(69, 90, 100));
            // The hub's front is at z 1.02 and the fan's at 1.05, so the hub stands out towards
            // the camera instead of vanishing inside the fan.
            Box("Hub" + std::to_string(f), e, {x, 3.0f, 1.04f}, {0.16f, 0.16f, 0.04f}, kMetal);
        }
        break;
    case 3: // a cooling unit on the left
        Box("Cooler", e, {-3.9f, 0.9f, 0.3f}, {0.8f, 1.8f, 0.9f}, Color::RGBA8(236, 239, 241));
        // The cooler's front face is at 0.3 - 0.45 = -0.15. The grille and the display are 0.02
        // thick around -0.16, so they lie on that face without sinking into it.
        Box("Grille", e, {-3.9f, 1.2f, -0.16f}, {0.6f, 0.8f, 0.02f}, Color::RGBA8(176, 190, 197));
        Box("Display", e, {-3.9f, 1.7f, -0.16f}, {0.3f, 0.1f, 0.02f}, Color::RGBA8(0, 176, 255));
        break;
    case 4: // a power cabinet on the right
        Box("Cabinet", e, {3.9f, 1.0f, 0.3f}, {0.8f, 2.0f, 0.9f}, kRack);
        for (int l = 0; l < 6; ++l)
            Box("Lamp" + std::to_string(l), e,
                {3.7f + 0.08f * static_cast<float>(l % 3), 1.6f - 0.1f * (l / 3.0f), -0.16f},
                {0.04f, 0.04f, 0.02f}, l % 2 ? kGreen : kBitcoin);
        break;
    // Reached by index 5, the last one BuildWorld asks for. A higher index would build this same
    // light again, so a new furnishing needs its own case and a larger loop count there.
    default: // a sign light across the wall
        Box("Neon", e, {0, 3.5f, 1.1f}, {7.6f, 0.06f, 0.04f}, kBitcoin);
        break;
    }
    return e;
}

// Fills RoomElements and ProductBoxes in index order, so an index in either list matches the
// number in the object's name. The controller must have been created before this runs.
void BuildWorld(MiningRoomController& c) {
    GameObject* room = GameObject::Create("Mining Farm");
    Box("Floor", room, {0, -0.05f, -1.5f}, {20, 0.1f, 9}, kFloor);
    Box("BackWall", room, {0, 2.5f, 1.25f}, {20, 5.2f, 0.2f}, kWall);
    // Thin strips lying on the floor, whose top is at 0. They are 0.01 high around 0.005, so they
    // show above it as seams, from x -8 to 8 in steps of 2.
    for (int s = 0; s < 9; ++s)
        Box("Tile" + std::to_string(s), room, {-8.0f + 2.0f * static_cast<float>(s), 0.005f, -1.5f},
            {0.04f, 0.01f, 9}, Color::RGBA8(66, 73, 84));
    // The count has to match the cases in Element.
    for (int i = 0; i < 6; ++i)
        c.RoomElements.emplace_back(Element(room, i));
    for (int i = 0; i < kBoxCount; ++i) {
        // The place is an empty anchor. Its pad is attached to the room beside it, so removing the
        // place's children takes away the models and leaves the pad.
        GameObject* place = GameObject::Create("ProductBox" + std::to_string(i), room);
        place->transform.localPosition = BoxPlace(i);
        // The pad the case stands on; the models are the place's children.
        Box("Pad", room, BoxPlace(i) + Vector3{0, -0.01f, 0}, {0.8f, 0.02f, 0.8f}, kPad);
        c.ProductBoxes.emplace_back(place);
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // Off to the right: the panel covers the right of the screen.
    cam->transform.localPosition = {1.9f, 1.9f, -7.3f};
    cam->transform.SetLocalEulerAngles({6, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 44.f;
    AddRoomLights({.sunIntensity = 0.65f,
                   .sunColor = Color{1, 1, 1, 1},
                   .ceiling = {0, 3.6f, -1.5f},
                   .ceilingRange = 10.f,
                   .ceilingIntensity = 0.45f});
}

// The table's effects, on the case's top: gold bits while it works, grey puffs when idle.
GameObject* BuildEffect(GameObject* pcCase, MiningEffect::Kind kind) {
    // The position is measured from the parent, so these templates have to be created under the
    // case itself and not under its place.
    MiningEffect* fx = MiningEffect::Create(pcCase, kind, MiningEffect::EffectsPosition(pcCase));
    return fx ? fx->gameObject() : nullptr;
}

// ------------------------------------------------------------------ the panels

GameObject* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->Place(anchor, anchor, position, size);
    AddImage(o, kCard)->cornerRadius = 24;
    return o;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, const std::string& key,
            float size, Vec2 anchor, Vec2 position, Vec2 box, Color color = ui_style::kTextDark,
            TextAnchor align = TextAnchor::MiddleLeft, bool bold = false) {
    Text* t = BuildLabel(parent, name, text, key, size, anchor, position, box, align, color);
    t->bold = bold;
    // A label must not catch taps: the upgrade price, for example, lies on top of its button.
    // Labels with an empty key hold fixed or changing text that has no translation entry.
    t->raycastTarget = false;
    return t;
}

// One PC in the list. The root carries the colour, and a fully transparent button covers it to
// take the taps, so the root can be recoloured without touching the button's own image.
GameObject* BuildLot(GameObject* parent) {
    GameObject* o = CreateUIObject(MiningRoomController::kLotTemplate, parent);
    RectTransform::Of(o)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    AddImage(o, GameController::kDefaultColor)->cornerRadius = 16;
    Button* lot = CreateButton(o, "Lot", "", Color::RGBA8(255, 255, 255, 0));
    RectTransform::Of(lot->gameObject())->Stretch();
    // The button comes with a text child, which the case glyph replaces here.
    if (GameObject* t = lot->gameObject()->Find("Text")) t->SetActive(false);
    // A small case glyph on the colour.
    GameObject* glyph = CreateUIObject("Case", o);
    RectTransform::Of(glyph)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 60});
    Image* g = AddImage(glyph, Color::RGBA8(33, 33, 33));
    g->cornerRadius = 6;
    // The glyph and its light are created after the button and so lie above it; with raycasts left
    // on they would swallow taps in the middle of the lot.
    g->raycastTarget = false;
    GameObject* led = CreateUIObject("Led", glyph);
    RectTransform::Of(led)->Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {20, 6});
    AddImage(led, kGreen)->raycastTarget = false;
    return o;
}

// The plus tile has the same 96 by 96 size as a lot, so both fit the cells of the same grid.
GameObject* BuildAdd(GameObject* parent) {
    Button* b = CreateButton(parent, MiningRoomController::kAddTemplate, "+", Color::RGBA8(236, 239, 241),
                             Color::RGBA8(120, 126, 138));
    RectTransform::Of(b->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 16;
    if (GameObject* t = b->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) {
            text->fontSize = 48;
            text->bold = true;
        }
    return b->gameObject();
}

// The offer shown until the farm is owned, with two ways to get it: watching ads or paying. Both
// buttons only report to the controller, which receives the card, the counter and the buttons
// through its fields.
void BuildPromotion(MiningRoomController& c, GameObject* canvas) {
    GameObject* card = Card(canvas, "PromotionPanel", {0.5f, 0.5f}, {0, -30}, {960, 660});
    c.PromotionPanel = card;
    Label(card, "Title", "Mining farm", LanguageKey("farmTitle"), 46, {0.5f, 1}, {0, -60}, {880, 70},
          ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    Label(card, "Description",
          "Put up to five PCs in the farm and let them mine together, even while the game is closed.",
          LanguageKey("farmPromotionText"), 30, {0.5f, 1}, {0, -170}, {820, 120}, ui_style::kMuted,
          TextAnchor::MiddleCenter);
    GameObject* counter = CreateUIObject("AdsCounter", card);
    RectTransform::Of(counter)->Place({0.5f, 1}, {0.5f, 1}, {0, -300}, {420, 90});
    AddImage(counter, ui_style::kField)->cornerRadius = 18;
    Label(counter, "Label", "Ads left", LanguageKey("farmAdsLeft"), 28, {0, 0.5f}, {30, 0}, {260, 60},
          ui_style::kMuted);
    c.AdsLeft = Label(counter, "AdsLeft", "4", "", 44, {1, 0.5f}, {-30, 0}, {120, 70}, kBitcoin,
                      TextAnchor::MiddleRight, true);
    // This one is built with a spinner because it starts an ad; the buy button beside it is a
    // plain panel button.
    Button* free = BuildLoadingButton(card, "FreeButton", "Watch ad", LanguageKey("farmWatchAd"),
                                      Color::RGBA8(67, 160, 71), {0.5f, 0}, {-210, 80}, {380, 110});
    OnTap(free, &c, [](MiningRoomController& self) { self.FreeButtonTap(); });
    c.FreeButton = free;
    // shopCost is read once, while the card is built, so a later change to it would not alter this
    // label. The amount is shown with two decimals, and the empty key leaves it out of
    // translation.
    Button* buy = BuildPanelButton(card, "BuyButton", "$" + Grouped(FixedText(c.shopCost, 2)), "", kBitcoin,
                                   {0.5f, 0}, {210, 80}, {380, 110});
    OnTap(buy, &c, [](MiningRoomController& self) { self.BuyButtonTap(); });
    c.BuyButton = buy;
    Label(card, "Or", "or", LanguageKey("farmOr"), 26, {0.5f, 0}, {0, 80}, {60, 110}, ui_style::kMuted,
          TextAnchor::MiddleCenter);

    // The badge over the card's corner, until the player dismisses it.
    Button* badge = CreateButton(card, "RoomPromotion", "NEW", kBitcoin);
    RectTransform::Of(badge->gameObject())->Place({0, 1}, {0, 1}, {28, -28}, {140, 56});
    if (auto* image = badge->GetComponent<Image>()) image->cornerRadius = 28;
    if (GameObject* t = badge->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) text->bold = true;
    // The badge has its own component, and its tap goes there instead of to the farm's controller,
    // so dismissing it is separate from getting the farm.
    auto* promotion = badge->gameObject()->AddComponent<RoomPromotion>();
    OnTap(badge, promotion, [](RoomPromotion& self) { self.Complete(); });
}

// Builds the working panel on the right: figures and withdrawal at the top, the list of PCs in the
// middle, the upgrade at the bottom. It fills the controller's fields, so the controller must
// exist first.
void BuildMain(MiningRoomController& c, GameObject* canvas) {
    GameObject* card = Card(canvas, "MainPanel", {1, 0.5f}, {-30, -50}, {640, 940});
    c.MainPanel = card;
    Label(card, "Title", "Mining farm", LanguageKey("farmTitle"), 40, {0.5f, 1}, {0, -36}, {580, 60},
          ui_style::kTextDark, TextAnchor::MiddleCenter, true);

    GameObject* figures = CreateUIObject("Figures", card);
    RectTransform::Of(figures)->Place({0.5f, 1}, {0.5f, 1}, {0, -120}, {580, 200});
    AddImage(figures, ui_style::kField)->cornerRadius = 18;
    Label(figures, "RateLabel", "Hash rate", LanguageKey("farmHashRate"), 26, {0, 1}, {24, -24}, {280, 44},
          ui_style::kMuted);
    c.MiningRateText = Label(figures, "MiningRateText", "0.000 TH/s", "", 32, {1, 1}, {-24, -24}, {260, 44},
                             ui_style::kTextDark, TextAnchor::MiddleRight, true);
    Label(figures, "ProfitLabel", "Mined, BTC", LanguageKey("farmMined"), 26, {0, 1}, {24, -80}, {280, 50},
          ui_style::kMuted);
    c.ProfitText = Label(figures, "ProfitText", "0.00000", "", 36, {1, 1}, {-24, -80}, {260, 50}, kBitcoin,
                         TextAnchor::MiddleRight, true);
    Label(figures, "WearLabel", "Video cards wear", LanguageKey("miningCardsWear"), 26, {0, 1}, {24, -140},
          {300, 44}, ui_style::kMuted);
    GameObject* track = CreateUIObject("VideoCardsWearSlider", figures);
    RectTransform::Of(track)->Place({1, 1}, {1, 1}, {-24, -152}, {220, 20});
    AddImage(track, Color::RGBA8(220, 224, 230))->cornerRadius = 10;
    GameObject* fill = CreateUIObject("Fill", track);
    // The fill starts stretched over the whole track. In spite of the field's name the controller
    // gets a plain Image, not a Slider, so showing the wear means changing this image.
    RectTransform::Of(fill)->Stretch();
    Image* wear = AddImage(fill, Color::RGBA8(67, 160, 71));
    wear->cornerRadius = 10;
    c.VideoCardsWearSlider = wear;

    Button* withdraw = BuildPanelButton(card, "WithdrawButton", "Withdraw", LanguageKey("miningWithdraw"),
                                        kBitcoin, {0.5f, 1}, {0, -344}, {580, 96});
    OnTap(withdraw, &c, [](MiningRoomController& self) { self.WithdrawProfit(); });
    c.WithdrawButton = withdraw;

    Label(card, "PCsLabel", "PCs in the farm", LanguageKey("farmPCs"), 28, {0.5f, 1}, {0, -468}, {580, 44},
          ui_style::kMuted);
    GameObject* list = CreateUIObject("Lots", card);
    RectTransform::Of(list)->Place({0.5f, 1}, {0.5f, 1}, {0, -520}, {580, 236});
    AddImage(list, ui_style::kField)->cornerRadius = 18;
    // Five cells of 96 with four gaps of 14 take 536 of the 580 available. Two rows take 206 of
    // 236, so the farm's ten places fit without scrolling.
    c.LotsPanel = BuildScrollGrid(list, {96, 96}, {14, 14}, 5);

    GameObject* upgrade = CreateUIObject("Upgrade", card);
    RectTransform::Of(upgrade)->Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {580, 110});
    Button* up = BuildPanelButton(upgrade, "UpgradeButton", "Upgrade", LanguageKey("farmUpgrade"),
                                  ui_style::kAccent, {1, 0.5f}, {0, 0}, {320, 100});
    OnTap(up, &c, [](MiningRoomController& self) { self.UpgradeRoomButton(); });
    c.UpgradeButton = up;
    // The caption moves to the upper part of the button to make room for the price. In the height
    // of 100, margins of 10, the caption's 44 and the price's 36 add up exactly, so a larger font
    // or box would make them overlap.
    if (GameObject* t = up->gameObject()->Find("Text"))
        RectTransform::Of(t)->Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 44});
    Text* price = Label(up->gameObject(), "UpgradePrice", "250", "", 26, {0.5f, 0}, {0, 10}, {300, 36},
                        Color::RGBA8(255, 255, 255, 220), TextAnchor::MiddleCenter);
    c.UpgradePrice = price;
    Label(upgrade, "PriceLabel", "Costs reputation", LanguageKey("farmUpgradeHint"), 24, {0, 0.5f}, {0, 0},
          {240, 80}, ui_style::kMuted);
}

void BuildHeader(MiningRoomController& c, GameObject* canvas) {
    GameObject* top = CreateUIObject("TopBar", canvas);
    RectTransform::Of(top)->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {1880, 110});
    Button* back = BuildPanelButton(top, "BackButton", "Back", LanguageKey("localShopBack"), kBar, {0, 0.5f},
                                    {110, 0}, {200, 96});
    OnTap(back, &c, [](MiningRoomController& self) { self.LoadRoom(); });
    // Links the device's back key to this button, so the key and a tap leave the farm the same
    // way.
    BackKey::Add(canvas, back);

    // The farm's name and level, in the level's colour.
    GameObject* sign = Card(top, "RoomSign", {0, 0.5f}, {500, 0}, {560, 100});
    GameObject* badge = CreateUIObject("LevelBadge", sign);
    RectTransform::Of(badge)->Place({0, 0.5f}, {0, 0.5f}, {56, 0}, {80, 80});
    // Entry 1 goes with the "1" written on the badge below. The image is also added to
    // UIShopLevelElements, the controller's list of level-coloured parts.
    Image* badgeImage = AddImage(badge, kLevelColors[1]);
    badgeImage->cornerRadius = 40;
    c.UIShopLevelElements.emplace_back(badgeImage);
    // The level number is a child of the badge, so a scale clip played here moves both together.
    // The clip has to be started by name, as automatic play is off.
    auto* bounce = badge->AddComponent<Animation>();
    bounce->playAutomatically = false;
    c.LevelUp = bounce;
    c.UIShopLevel = Label(badge, "UIShopLevel", "1", "", 36, {0.5f, 0.5f}, {0, 0}, {80, 80},
                          ui_style::kTextLight, TextAnchor::MiddleCenter, true);
    Label(sign, "Caption", "Mining farm", LanguageKey("farmTitle"), 22, {0, 0.5f}, {156, 22}, {390, 34},
          ui_style::kMuted);
    c.UIRoomName = Label(sign, "UIRoomName", "", "", 30, {0, 0.5f}, {156, -16}, {390, 50},
                         ui_style::kTextDark, TextAnchor::MiddleLeft, true);
}

// Order matters here. The controller is created first because the builders write into its fields,
// and the price on the promotion card is read from it. The canvas must be called "Canvas", since
// the mining dialog looks it up by that name when it opens.
void BuildMiningFarm(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject* controllerObject = GameObject::Create(MiningRoomController::kObjectName);
    auto* c = controllerObject->AddComponent<MiningRoomController>();
    // The index in the list is the case model's number, so "PCCase0" comes first.
    for (int i = 0; i < main_room::kCaseModelCount; ++i)
        c->PCPrefabs.push_back("PCCase" + std::to_string(i));
    c->ShopLevelColors.assign(kLevelColors.begin(), kLevelColors.end());
    BuildWorld(*c);
    GameObject* canvas = CreateCanvas("Canvas")->gameObject();
    BuildHeader(*c, canvas);
    BuildMain(*c, canvas);
    BuildPromotion(*c, canvas);
    // Hidden only after it is complete, which leaves the promotion card as the visible one until
    // the controller decides otherwise.
    c->MainPanel.get()->SetActive(false);
}

} // namespace

// Has to run before the farm scene is loaded, because the scene and its dialogs are found by the
// names and the index registered here.
void RegisterMiningFarm(Engine& engine) {
    PCMineController::RegisterTemplates(engine);
    OwnShopFreeUpgradeController::RegisterTemplates(engine);
    Templates& t = engine.templates();
    t.Register(MiningRoomController::kLotTemplate, BuildLot);
    t.Register(MiningRoomController::kAddTemplate, BuildAdd);
    // The idle effect is the Smoking kind and the working effect the Working kind. Each lambda
    // fixes its kind because a template builder receives nothing but the parent.
    t.Register(MiningRoomController::kIdleEffect,
               [](GameObject* parent) { return BuildEffect(parent, MiningEffect::Kind::Smoking); });
    t.Register(MiningRoomController::kWorkingEffect,
               [](GameObject* parent) { return BuildEffect(parent, MiningEffect::Kind::Working); });

    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    using K = Keyframe;
    // Scale keys set the absolute scale, so they are multiplied by the size a case is shown at.
    // Ending at 1 would leave the case at the wrong size once the clip is over; this one grows
    // from 85 percent of the right size to the full size.
    const float s = MiningRoomController::kCaseScale;
    AnimationClip settle{MiningRoomController::kCaseSettleClip, 0.3f};
    settle.Add(AnimProperty::Scale,
               {K{0, {s * 0.85f, s * 0.85f, s * 0.85f}, Interpolation::Smooth}, K{0.3f, {s, s, s}}});
    clips.Register(settle);
    AnimationClip appear{MiningRoomController::kAppearClip, 0.4f};
    // Ends at a scale of 1, so it suits objects of natural size. On a case shown at kCaseScale it
    // would leave the wrong size behind.
    appear.Add(AnimProperty::Scale, {K{0, {0.01f, 0.01f, 0.01f}, Interpolation::Smooth}, K{0.4f, {1, 1, 1}}});
    clips.Register(appear);
    AnimationClip bounce{MiningRoomController::kLevelUpClip, 0.4f};
    // The badge swells to 1.3 times its size at 0.15 s and is back at 1 when the clip ends, so
    // repeated plays do not add up. Depth stays at 1, as the badge is flat.
    bounce.Add(AnimProperty::Scale, {K{0, {1, 1, 1}, Interpolation::Smooth},
                                     K{0.15f, {1.3f, 1.3f, 1}, Interpolation::Smooth}, K{0.4f, {1, 1, 1}}});
    clips.Register(bounce);

    engine.scenes().Register(MiningRoomController::kBuildIndex, "MiningFarm", BuildMiningFarm);
    MainMenuEntry entry{MiningRoomController::kEntry, "Farm", LanguageKey("mainMenuMiningFarm"), 45};
    // The menu entry opens the scene by the same index it was registered with above, so the two
    // must change together.
    entry.scene = MiningRoomController::kBuildIndex;
    RoomMenus::Of(engine).AddMainMenuEntry(std::move(entry));
}

} // namespace pcw
