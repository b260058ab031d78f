/*
 * Builds the own shop scene in code and registers it together with its templates and two animation
 * clips. RegisterOwnShopScene stores BuildOwnShop under the scene's build index. When that runs,
 * it creates the controller first; BuildShop and BuildCanvas then make the 3D shop and the
 * interface and store references to the parts in the controller's fields. The buttons hold no
 * logic of their own: a tap calls a method of the controller. The three view panels start
 * inactive, so none shows until it is activated.
 */
#include "economy/OwnShopScene.h"

#include <array>

#include "economy/OwnShopController.h"
#include "economy/ProductBoxController.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/MainRoomWorld.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "software/ScreenBuild.h"

namespace pcw {
namespace {

using namespace engine;
using screen_build::Label;

constexpr Color kWall = Color::RGBA8(188, 170, 150);
constexpr Color kFloor = Color::RGBA8(161, 136, 127);
constexpr Color kTable = Color::RGBA8(69, 90, 100);
constexpr Color kTableTop = Color::RGBA8(236, 239, 241);
constexpr Color kWood = Color::RGBA8(141, 110, 99);
constexpr Color kDark = Color::RGBA8(38, 42, 48);
constexpr Color kBar = Color::RGBA8(38, 50, 56, 230);
constexpr Color kGreen = Color::RGBA8(67, 160, 71);
constexpr Color kCard = Color::RGBA8(255, 255, 255, 240);

// The logos: a glyph on a coloured disc.
struct Logo {
    const char* glyph;
    Color color;
};
// The index here is the logo's id: it names the marks and is what SelectLogo receives, so
// reordering the entries changes which logo an id shows. If kOwnShopLogoCount grew without new
// entries, the added ones would have a null glyph.
constexpr std::array<Logo, kOwnShopLogoCount> kLogos{{
    {"\xE2\x98\x85", Color::RGBA8(255, 179, 0)},   // star
    {"\xE2\x97\x86", Color::RGBA8(41, 182, 246)},  // diamond
    {"\xE2\x97\x8F", Color::RGBA8(239, 83, 80)},   // dot
    {"\xE2\x96\xB2", Color::RGBA8(102, 187, 106)}, // triangle
    {"\xE2\x96\xA0", Color::RGBA8(126, 87, 194)},  // square
    {"\xE2\x99\xA5", Color::RGBA8(236, 64, 122)},  // heart
    {"\xE2\x99\xA3", Color::RGBA8(38, 166, 154)},  // club
    {"\xE2\x9A\xA1", Color::RGBA8(255, 112, 67)},  // bolt
}};

// Copied into the controller's ShopLevelColors when the scene is built. The first entry also
// colours the level badge and the stripe at the start.
constexpr std::array<Color, 6> kLevelColors{Color::RGBA8(120, 144, 156), Color::RGBA8(67, 160, 71),
                                            Color::RGBA8(41, 121, 255),  Color::RGBA8(126, 87, 194),
                                            Color::RGBA8(236, 64, 122),  Color::RGBA8(255, 143, 0)};

// The position passed is the box's centre: the floor at y -0.05 with a height of 0.1 has its top
// at 0, and the counter at y 0.5 with a height of 1 stands on it.
constexpr auto& Box = CreateSolidBox;

// ------------------------------------------------------------------ the shop

Vector3 BoxPlace(int i) {
    // Places 0 to 4 stand on the back table, 5 to 9 on the front one. Place 7 is row 1, column 2,
    // so x is -2.4 + 2.4 = 0. From 10 on the places would repeat the front row's, since the row no
    // longer changes the position.
    const int row = i / 5, col = i % 5;
    return {-2.4f + 1.2f * static_cast<float>(col), row == 0 ? 0.9f : 0.5f, row == 0 ? 1.3f : -0.1f};
}

// The furnishings, one more per level.
GameObject* Element(GameObject* shop, int i) {
    // The parts are placed in the shop's coordinates; the group object is there so that a
    // furnishing can be shown or hidden as a whole.
    GameObject* e = GameObject::Create("Element" + std::to_string(i), shop);
    switch (i) {
    case 0: // the till on its counter, at the right
        Box("Counter", e, {3.9f, 0.5f, 0.4f}, {1.2f, 1.0f, 0.7f}, kWood);
        Box("CounterTop", e, {3.9f, 1.02f, 0.4f}, {1.3f, 0.05f, 0.8f}, kTableTop);
        Box("Till", e, {3.9f, 1.2f, 0.4f}, {0.4f, 0.3f, 0.3f}, kDark);
        // Smaller z is nearer the camera. The till's front face is at 0.25 and the screen spans
        // 0.235 to 0.245, so it lies just in front and is not swallowed by the till.
        Box("TillScreen", e, {3.9f, 1.25f, 0.24f}, {0.3f, 0.14f, 0.01f}, Color::RGBA8(0, 229, 255));
        break;
    case 1: // a plant in the left corner
        Box("Pot", e, {-4.1f, 0.25f, 1.9f}, {0.5f, 0.5f, 0.5f}, Color::RGBA8(191, 54, 12));
        Box("Leaves", e, {-4.1f, 0.95f, 1.9f}, {0.7f, 0.9f, 0.7f}, Color::RGBA8(56, 142, 60));
        Box("Top", e, {-4.1f, 1.55f, 1.9f}, {0.45f, 0.4f, 0.45f}, Color::RGBA8(102, 187, 106));
        break;
    case 2: // wall shelves with boxed parts
        for (int s = 0; s < 2; ++s) {
            const float y = 1.9f + 0.55f * static_cast<float>(s);
            Box("Shelf" + std::to_string(s), e, {-3.2f, y, 2.3f}, {1.6f, 0.05f, 0.4f}, kWood);
            // The cartons stand at x -3.75, -3.2 and -2.65, centred on the shelf. The lift of 0.2
            // is half the shelf's thickness (0.025) plus half the carton's height (0.175), so they
            // rest on the board.
            for (int b = 0; b < 3; ++b)
                Box("Carton" + std::to_string(s) + std::to_string(b), e,
                    {-3.75f + 0.55f * static_cast<float>(b), y + 0.2f, 2.3f}, {0.42f, 0.35f, 0.3f},
                    b % 2 ? Color::RGBA8(255, 204, 128) : Color::RGBA8(144, 202, 249));
        }
        break;
    case 3: // a light strip along the ceiling
        Box("Neon", e, {0, 3.55f, 2.35f}, {8.6f, 0.06f, 0.06f}, Color::RGBA8(0, 229, 255));
        Box("NeonLow", e, {0, 0.05f, 2.35f}, {8.6f, 0.04f, 0.06f}, Color::RGBA8(213, 0, 249));
        break;
    case 4: // a screen on the wall with the shop's colours
        // The layers step towards the camera, with z 2.38, 2.34 and 2.32, so the screen shows in
        // front of its frame and the bar in front of the screen.
        Box("ScreenFrame", e, {3.3f, 2.4f, 2.38f}, {1.5f, 0.9f, 0.06f}, kDark);
        Box("Screen", e, {3.3f, 2.4f, 2.34f}, {1.38f, 0.78f, 0.02f}, Color::RGBA8(41, 121, 255));
        Box("ScreenBar", e, {3.3f, 2.25f, 2.32f}, {1.0f, 0.12f, 0.01f}, Color::RGBA8(255, 179, 0));
        break;
    // Index 5 and everything above it ends here, so an element count over 6 would stack more
    // benches on the same spot.
    default: // a bench for the customers in front
        Box("Seat", e, {-3.7f, 0.35f, -0.6f}, {1.2f, 0.12f, 0.5f}, Color::RGBA8(244, 81, 30));
        Box("LegL", e, {-4.2f, 0.15f, -0.6f}, {0.08f, 0.3f, 0.45f}, kDark);
        Box("LegR", e, {-3.2f, 0.15f, -0.6f}, {0.08f, 0.3f, 0.45f}, kDark);
        break;
    }
    return e;
}

void BuildShop(OwnShopController& c) {
    GameObject* shop = GameObject::Create("Shop");
    Box("Floor", shop, {1.5f, -0.05f, -1.0f}, {16, 0.1f, 8}, kFloor);
    Box("BackWall", shop, {1.5f, 2.9f, 2.5f}, {16, 6.0f, 0.2f}, kWall);
    Box("LeftWall", shop, {-4.6f, 2.9f, 0}, {0.2f, 6.0f, 5.2f}, Color::RGBA8(176, 190, 197));
    Box("RightWall", shop, {7.5f, 2.9f, 0}, {0.2f, 6.0f, 5.2f}, Color::RGBA8(176, 190, 197));
    Box("Skirting", shop, {0, 0.08f, 2.39f}, {9.0f, 0.16f, 0.03f}, kTable);
    // Two display tables, the back one higher.
    Box("BackTable", shop, {0, 0.44f, 1.3f}, {6.4f, 0.88f, 0.9f}, kTable);
    // Its upper face is at 0.885 + 0.015 = 0.9, the height BoxPlace gives the back row; the front
    // table's is at 0.485 + 0.015 = 0.5. Moving a table means changing BoxPlace as well, or the
    // products float or sink.
    Box("BackTableTop", shop, {0, 0.885f, 1.3f}, {6.5f, 0.03f, 1.0f}, kTableTop);
    Box("FrontTable", shop, {0, 0.24f, -0.1f}, {6.4f, 0.48f, 0.9f}, kTable);
    Box("FrontTableTop", shop, {0, 0.485f, -0.1f}, {6.5f, 0.03f, 1.0f}, kTableTop);

    for (int i = 0; i < kOwnShopElementCount; ++i)
        c.OwnShopElements.emplace_back(Element(shop, i));

    for (int i = 0; i < kOwnShopBoxCount; ++i) {
        GameObject* place = GameObject::Create("ProductBox" + std::to_string(i));
        place->transform.localPosition = BoxPlace(i);
        place->transform.SetLocalEulerAngles({0, -18, 0});
        place->transform.localScale = {1.25f, 1.25f, 1.25f};
        auto* collider = place->AddComponent<BoxCollider>();
        // In the place's own units the collider reaches from y -0.025 to 1.025, so it begins about
        // at the table top, where the place has its origin.
        collider->center = {0, 0.5f, 0};
        collider->size = {0.9f, 1.05f, 0.9f};
        place->AddComponent<ProductBoxController>();
        c.ProductBoxes.emplace_back(place);
    }
    // The position in PCPrefabs has to equal the model's index, because the list is read by the
    // case's prefabIndex. RegisterOwnShopScene registers the same names over the same range.
    for (int i = 0; i < main_room::kCaseModelCount; ++i)
        c.PCPrefabs.push_back(OwnShopPCTemplate(i));

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // The camera stands at x 2.2 while the tables are centred on 0. This shifts them to the left
    // of the picture, away from the panels at the right edge; the floor and back wall are centred
    // on 1.5 so that they reach further to the right.
    cam->transform.localPosition = {2.2f, 2.3f, -8.4f};
    cam->transform.SetLocalEulerAngles({6, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 44.f;
    AddRoomLights({.ceiling = {0, 3.4f, -1.0f}});
}

// ------------------------------------------------------------------ the canvas

GameObject* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = CreateUIObject(name, parent);
    // The anchor serves as the pivot too, so a card anchored to an edge extends inwards from it
    // and the position is the gap to that edge.
    RectTransform::Of(o)->Place(anchor, anchor, position, size);
    AddImage(o, kCard)->cornerRadius = 24;
    return o;
}

// A logo drawn as a disc with its glyph, named by its index.
GameObject* LogoMark(GameObject* parent, int i, float size) {
    GameObject* o = CreateUIObject(std::to_string(i), parent);
    Image* disc = AddImage(o, kLogos[static_cast<std::size_t>(i)].color);
    // Half the side as the radius turns the square into a disc: 45 for a size of 90.
    disc->cornerRadius = size / 2;
    // In the setup's grid the mark lies over its button; neither the disc nor the glyph may catch
    // the tap meant for the button.
    disc->raycastTarget = false;
    Text* glyph = CreateText(o, "Glyph", kLogos[static_cast<std::size_t>(i)].glyph, size * 0.55f,
                             TextAnchor::MiddleCenter, ui_style::kTextLight);
    glyph->raycastTarget = false;
    RectTransform::Of(glyph->gameObject())->Stretch();
    return o;
}

// The sign: the chosen logo beside the name.
void BuildSign(GameObject* canvas, OwnShopController& c) {
    GameObject* sign = CreateUIObject("ShopSign", canvas);
    RectTransform::Of(sign)->Place({0.5f, 1}, {0.5f, 1}, {-300, -170}, {680, 120});
    AddImage(sign, Color::RGBA8(38, 42, 48, 235))->cornerRadius = 18;
    GameObject* logos = CreateUIObject("ShopLogos", sign);
    RectTransform::Of(logos)->Place({0, 0.5f}, {0, 0.5f}, {20, 0}, {90, 90});
    // The marks are stretched over the same square, one on top of another, so the sign reads
    // correctly only while a single one is active.
    for (int i = 0; i < kOwnShopLogoCount; ++i)
        RectTransform::Of(LogoMark(logos, i, 90))->Stretch();
    c.ShopLogos = logos;
    Text* name = CreateText(sign, "ShopName", "", OwnShopController::kSignFontSize, TextAnchor::MiddleCenter,
                            Color::RGBA8(255, 236, 179));
    name->bold = true;
    // The player types this name. Without wrapping it stays on one line, and without rich text any
    // markup in it shows as the characters typed.
    name->wrap = false;
    name->richText = false;
    name->raycastTarget = false;
    // The name starts at 124, which is 14 past the logo (20 + 90), and ends at 656, which leaves
    // 24 of the sign's 680.
    RectTransform::Of(name->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {124, 0}, {532, 104});
    c.ShopName = name;
}

// A panel of the right column, hidden until its view is chosen.
GameObject* View(GameObject* canvas, const std::string& name) {
    // The three views share this rectangle, 24 in from the right edge, so two active at once would
    // cover each other.
    GameObject* v = Card(canvas, name, {1, 0.5f}, {-24, -50}, {640, 900});
    RectTransform::Of(v)->pivot = {1, 0.5f};
    v->SetActive(false);
    return v;
}

// The anchor is the panel's bottom centre, so position.y counts upwards from the bottom edge. The
// default width of 560 leaves 40 on either side of a 640 wide view.
Button* WideButton(GameObject* parent, const std::string& name, const std::string& label, const char* key,
                   Color color, Vec2 position, Vec2 size = {560, 96}) {
    return BuildPanelButton(parent, name, label, key, color, {0.5f, 0}, position, size);
}

void BuildPromotion(GameObject* canvas, OwnShopController& c) {
    GameObject* v = View(canvas, "PromotionPanel");
    c.PromotionPanel = v;
    Label(v, "Title", "Your own PC shop", LanguageKey("ownShopPromoTitle"), 42, {0.5f, 1}, {0, -70},
          {580, 60}, ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    Label(v, "Text",
          "Put your PCs on show and let customers buy them at your price, even while you build the next "
          "one.",
          LanguageKey("ownShopPromoText"), 28, {0.5f, 1}, {0, -140}, {560, 130}, ui_style::kMuted);
    GameObject* badge = CreateUIObject("Badge", v);
    RectTransform::Of(badge)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {200, 200});
    AddImage(badge, kGreen)->cornerRadius = 100;
    Text* cart = CreateText(badge, "Glyph", "$", 110, TextAnchor::MiddleCenter, ui_style::kTextLight);
    cart->bold = true;
    RectTransform::Of(cart->gameObject())->Stretch();
    Label(v, "AdsCaption", "Ads to watch", LanguageKey("ownShopAdsLeft"), 28, {0.5f, 0}, {-60, 300},
          {360, 50}, ui_style::kMuted, TextAnchor::MiddleRight);
    // The text is a starting value; the label is kept in AdsLeft so that the controller can write
    // the count.
    Text* ads = Label(v, "AdsLeft", "4", "", 40, {0.5f, 0}, {200, 297}, {80, 56}, ui_style::kTextDark,
                      TextAnchor::MiddleLeft, true);
    c.AdsLeft = ads;
    Button* free = WideButton(v, "FreeButton", "Watch an ad", LanguageKey("ownShopWatchAd"),
                              Color::RGBA8(255, 143, 0), {0, 180});
    AddLoadingSpinner(free);
    // OnTap hands the controller to the handler, so the lambda needs no captured pointer to it.
    OnTap(free, &c, [](OwnShopController& self) { self.WatchAdForShop(); });
    c.FreeButton = free;
    Button* buy = WideButton(v, "BuyButton", "$0.00", "", kGreen, {0, 50});
    OnTap(buy, &c, [](OwnShopController& self) { self.BuyShop(); });
    c.BuyButton = buy;
}

void BuildSetup(GameObject* canvas, OwnShopController& c) {
    GameObject* v = View(canvas, "SetupPanel");
    c.SetupPanel = v;
    Label(v, "Title", "Set up your shop", LanguageKey("ownShopSetupTitle"), 42, {0.5f, 1}, {0, -70},
          {580, 60}, ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    Label(v, "NameCaption", "Name on the sign", LanguageKey("ownShopNameCaption"), 28, {0.5f, 1}, {0, -150},
          {560, 40}, ui_style::kMuted, TextAnchor::MiddleLeft);
    InputField* field = CreateInputField(v, "ShopNameInputField", "SHOP NAME");
    RectTransform::Of(field->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -220}, {560, 84});
    // The sign and the main panel show the name on one unwrapped line, so a higher limit has to be
    // checked against the room there.
    field->characterLimit = static_cast<int>(24);
    // This listener gets just the text, not the controller, so it captures a Ref and does nothing
    // once the controller is gone.
    Ref<OwnShopController> ref(&c);
    field->onValueChanged.AddListener(&c, [ref](const std::string& text) {
        if (OwnShopController* self = ref.get()) self->OnNameChanged(text);
    });
    c.ShopNameInputField = field;
    Label(v, "LogoCaption", "Logo", LanguageKey("ownShopLogoCaption"), 28, {0.5f, 1}, {0, -300}, {560, 40},
          ui_style::kMuted, TextAnchor::MiddleLeft);
    GameObject* grid = CreateUIObject("LogosGrid", v);
    RectTransform::Of(grid)->Place({0.5f, 1}, {0.5f, 1}, {0, -350}, {560, 250});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // Four cells and three gaps take 4 * 120 + 3 * 26 = 558 of the 560 width. The eight logos fill
    // two rows, 2 * 120 + 10 = 250, exactly the grid's height, so a ninth would run out of it.
    g->cellSize = {120, 120};
    g->spacing = {26, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    g->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < kOwnShopLogoCount; ++i) {
        Button* b = CreateButton(grid, std::to_string(i), "", Color::RGBA8(236, 239, 241));
        // The logo mark takes the place of the button's own label.
        if (GameObject* t = b->gameObject()->Find("Text")) t->SetActive(false);
        if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 20;
        // A chosen logo stops reacting and shows so.
        b->colors.disabledColor = Color::RGBA8(255, 224, 130);
        GameObject* mark = LogoMark(b->gameObject(), i, 90);
        RectTransform::Of(mark)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        OnTap(b, &c, [i](OwnShopController& self) { self.SelectLogo(i); });
    }
    c.LogosGrid = grid;
    Button* start =
        WideButton(v, "StartButton", "Open the shop", LanguageKey("ownShopStart"), kGreen, {0, 50});
    OnTap(start, &c, [](OwnShopController& self) { self.StartShop(); });
    c.StartButton = start;
}

// A figure of the main view: a caption over its value.
Ref<Text> Figure(GameObject* parent, const std::string& name, const std::string& caption, const char* key,
                 float x) {
    GameObject* chip = CreateUIObject(name, parent);
    // The chips are placed at x -140 and 140 and are 270 wide, which leaves 10 between them.
    RectTransform::Of(chip)->Place({0.5f, 1}, {0.5f, 1}, {x, -190}, {270, 110});
    AddImage(chip, ui_style::kField)->cornerRadius = 16;
    Label(chip, "Caption", caption, key, 24, {0.5f, 1}, {0, -12}, {250, 32}, ui_style::kMuted);
    // Only the value's text is returned, as the caption does not change with the shop's figures.
    return Label(chip, "Value", "0", "", 38, {0.5f, 0}, {0, 12}, {250, 52}, ui_style::kTextDark,
                 TextAnchor::MiddleCenter, true);
}

void BuildMain(GameObject* canvas, OwnShopController& c) {
    GameObject* v = View(canvas, "MainPanel");
    c.MainPanel = v;
    // The level badge, in the level's colour, bounces at each upgrade.
    GameObject* badge = CreateUIObject("LevelUp", v);
    // Anchored to the panel's corner but with its pivot in the middle, so the bounce scales it
    // evenly around its centre. The centre at 105 less the radius of 65 leaves 40 to the left and
    // top edges.
    RectTransform::Of(badge)->Place({0, 1}, {0.5f, 0.5f}, {105, -105}, {130, 130});
    Image* disc = AddImage(badge, kLevelColors[0]);
    disc->cornerRadius = 65;
    // No clip is set on the component here, so the code that plays the bounce has to name it.
    badge->AddComponent<Animation>();
    // The disc and, further down, the stripe are collected in one list so that both can take the
    // level's colour together.
    c.UIShopLevelElements.emplace_back(disc);
    c.LevelUp = badge;
    Label(badge, "Caption", "LEVEL", LanguageKey("ownShopLevel"), 20, {0.5f, 1}, {0, -18}, {116, 26},
          ui_style::kTextLight, TextAnchor::MiddleCenter, true);
    c.UIShopLevel = Label(badge, "UIShopLevel", "1", "", 52, {0.5f, 0}, {0, 14}, {116, 70},
                          ui_style::kTextLight, TextAnchor::MiddleCenter, true);
    // The size of 40 equals kPanelNameFontSize, the largest size for this name; change the two
    // together.
    Text* name = Label(v, "UIShopName", "", "", 40, {0, 1}, {196, -62}, {420, 60}, ui_style::kTextDark,
                       TextAnchor::MiddleLeft, true);
    name->wrap = false;
    name->richText = false;
    c.UIShopName = name;
    GameObject* stripe = CreateUIObject("Stripe", v);
    RectTransform::Of(stripe)->Place({0, 1}, {0, 1}, {196, -132}, {410, 8});
    Image* stripeImage = AddImage(stripe, kLevelColors[0]);
    stripeImage->cornerRadius = 4;
    c.UIShopLevelElements.emplace_back(stripeImage);

    c.UITotalEarnedMoney = Figure(v, "Earned", "Earned", LanguageKey("ownShopEarned"), -140);
    c.UIShopReputation = Figure(v, "Reputation", "Shop reputation", LanguageKey("ownShopReputation"), 140);

    Label(v, "LotsCaption", "On sale", LanguageKey("ownShopOnSale"), 28, {0.5f, 1}, {0, -330}, {580, 40},
          ui_style::kMuted, TextAnchor::MiddleLeft);
    GameObject* lots = CreateUIObject("LotsPanel", v);
    RectTransform::Of(lots)->Place({0.5f, 1}, {0.5f, 1}, {0, -380}, {580, 220});
    auto* g = lots->AddComponent<GridLayoutGroup>();
    // Five cells and four gaps fill the width, 5 * 104 + 4 * 15 = 580, and two rows fill the
    // height, 2 * 104 + 12 = 220. The panel thus holds ten entries, counting the one for adding a
    // PC; an eleventh would start a row below it.
    g->cellSize = {104, 104};
    g->spacing = {15, 12};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 5;
    g->childAlignment = TextAnchor::UpperLeft;
    c.LotsPanel = lots;

    Button* sell = WideButton(v, "SellButton", "List a PC", LanguageKey("ownShopSellPC"), kGreen, {0, 170});
    OnTap(sell, &c, [](OwnShopController& self) { self.SellPC(); });
    c.SellButton = sell->gameObject();
    Button* upgrade = WideButton(v, "UpgradeButton", "", "", Color::RGBA8(58, 123, 213), {0, 50});
    // The button's own text is switched off because three labels replace it: the caption at the
    // left, the price and the star at the right.
    if (GameObject* t = upgrade->gameObject()->Find("Text")) t->SetActive(false);
    Label(upgrade->gameObject(), "Caption", "Upgrade", LanguageKey("ownShopUpgrade"), 32, {0, 0.5f}, {36, 0},
          {300, 80}, ui_style::kTextLight, TextAnchor::MiddleLeft, true);
    c.UpgradePrice = Label(upgrade->gameObject(), "UpgradePrice", "250", "", 32, {1, 0.5f}, {-84, 0},
                           {220, 80}, ui_style::kTextLight, TextAnchor::MiddleRight, true);
    Label(upgrade->gameObject(), "Star", "\xE2\x98\x85", "", 34, {1, 0.5f}, {-28, 0}, {50, 80},
          Color::RGBA8(255, 213, 79));
    OnTap(upgrade, &c, [](OwnShopController& self) { self.UpgradeShopButton(); });
    c.UpgradeButton = upgrade;
}

void BuildCanvas(OwnShopController& c) {
    GameObject* canvas = CreateCanvas("Canvas")->gameObject();
    Button* back = BuildPanelButton(canvas, "BackButton", "Back", LanguageKey("ownShopBack"), kBar, {0, 1},
                                    {134, -74}, {220, 96});
    OnTap(back, &c, [](OwnShopController& self) { self.LoadPreviousScene(); });
    BuildSign(canvas, c);
    BuildPromotion(canvas, c);
    BuildSetup(canvas, c);
    BuildMain(canvas, c);
}

// ------------------------------------------------------------------ templates

GameObject* BuildLotEntry(GameObject* parent) {
    GameObject* o = CreateUIObject("OwnShopLotEntry", parent);
    AddImage(o, GameController::kDefaultColor)->cornerRadius = 18;
    Button* lot = CreateButton(o, "Lot", "", Color::RGBA8(38, 42, 48, 215));
    // The inset of 8 leaves the outer image visible as a coloured frame around the button.
    RectTransform::Of(lot->gameObject())->Stretch(8, 8, 8, 8);
    if (GameObject* t = lot->gameObject()->Find("Text")) t->SetActive(false);
    if (auto* image = lot->GetComponent<Image>()) image->cornerRadius = 12;
    // A tower with its light strip, then the asking price.
    GameObject* tower = screen_build::Box(lot->gameObject(), "Case", Color::RGBA8(20, 22, 26), 4);
    screen_build::Place(tower, {0.5f, 1}, {0, -12}, {26, 40});
    // The case and its strip lie over the button, so they must not take its taps.
    tower->GetComponent<Image>()->raycastTarget = false;
    GameObject* strip = screen_build::Box(tower, "Strip", Color::RGBA8(0, 229, 255), 2);
    screen_build::Place(strip, {0.5f, 0.5f}, {0, 0}, {4, 26});
    strip->GetComponent<Image>()->raycastTarget = false;
    Text* price = Label(lot->gameObject(), "Price", "", "", 18, {0.5f, 0}, {0, 8}, {86, 24},
                        Color::RGBA8(255, 236, 179), TextAnchor::MiddleCenter, true);
    // Keeps a long price on a single line, as the label is only 24 high.
    price->wrap = false;
    return o;
}

GameObject* BuildAddEntry(GameObject* parent) {
    // Here the entry itself is the button, whereas in a lot entry the button is the child "Lot";
    // code that binds a tap has to look in the matching place.
    Button* b = CreateButton(parent, "OwnShopAddEntry", "+", Color::RGBA8(236, 239, 241), ui_style::kMuted);
    if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 18;
    if (GameObject* t = b->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) text->fontSize = 56;
    return b->gameObject();
}

void BuildOwnShop(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject* controllerObject = GameObject::Create("Own Shop Controller");
    // The controller has to exist before the builders run, because they fill its fields and bind
    // the buttons to it.
    auto* c = controllerObject->AddComponent<OwnShopController>();
    c->ShopLevelColors.assign(kLevelColors.begin(), kLevelColors.end());
    BuildShop(*c);
    BuildCanvas(*c);
}

} // namespace

// Forms the name in one place for both registering a case model and listing it in PCPrefabs, so
// the two cannot drift apart. Model 2 gives "OwnShopPC2".
std::string OwnShopPCTemplate(int model) {
    return "OwnShopPC" + std::to_string(model);
}

void RegisterOwnShopScene(Engine& engine) {
    Templates& t = engine.templates();
    // The builder lambda runs later, when a template is instantiated, so it must hold the index by
    // value.
    for (int i = 0; i < main_room::kCaseModelCount; ++i)
        t.Register(OwnShopPCTemplate(i),
                   [i](GameObject* parent) { return main_room::BuildCaseModel(parent, i); });
    // These two names must match the controller's defaults for UILotPrefab and UIAddPrefab.
    t.Register("OwnShopLotEntry", BuildLotEntry);
    t.Register("OwnShopAddEntry", BuildAddEntry);
    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    // The scale overshoots to 1.08 at 0.25 seconds and settles at 1 by the clip's end. The last
    // key has to be 1, or the object would be left at the wrong size.
    AnimationClip appear(OwnShopController::kAppearClip, 0.35f);
    appear.Add(AnimProperty::Scale,
               {{0, {0.2f, 0.2f, 0.2f}}, {0.25f, {1.08f, 1.08f, 1.08f}}, {0.35f, {1, 1, 1}}});
    clips.Register(std::move(appear));
    // Begins and ends at scale 1, so it can be played again after each upgrade without a lasting
    // change. The z scale stays at 1, as the badge is flat.
    AnimationClip bounce(OwnShopController::kLevelUpClip, 0.5f);
    bounce.Add(AnimProperty::Scale, {{0, {1, 1, 1}}, {0.2f, {1.25f, 1.25f, 1}}, {0.5f, {1, 1, 1}}});
    clips.Register(std::move(bounce));
    // Only stores the builder; the scene's objects are made when BuildOwnShop is run.
    engine.scenes().Register(OwnShopController::kBuildIndex, "OwnShop", BuildOwnShop);
}

} // namespace pcw
