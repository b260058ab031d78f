/*
 * Builds the workshop scene in code and registers it together with its line templates and
 * animation clips. RegisterWorkshopScene has to run before the scene is used, as it supplies
 * templates and clips under the names the controllers ask for. BuildWorkshop makes the 3D world,
 * puts one BuildingController on the canvas and hands it to the panel builders, which store their
 * objects in its fields and wire buttons to its methods. Creation order is sibling order, so what
 * is built later lies above what came before. Panels not wanted at the start are built complete
 * and then switched off.
 */
#include "assembly/WorkshopScene.h"

#include <string>

#include "assembly/BuildingColorPicker.h"
#include "assembly/BuildingController.h"
#include "assembly/TGSpreadController.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/MainRoomWorld.h"
#include "shell/BackKey.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

constexpr Color kWall = Color::RGBA8(222, 226, 232);
constexpr Color kFloor = Color::RGBA8(150, 156, 166);
constexpr Color kBench = Color::RGBA8(96, 110, 128);
constexpr Color kBenchTop = Color::RGBA8(236, 239, 241);
constexpr Color kMetal = Color::RGBA8(58, 62, 70);
constexpr Color kMat = Color::RGBA8(38, 166, 154);
// The fourth value is alpha: 240 of 255 leaves a panel very slightly see-through.
constexpr Color kPanelColor = Color::RGBA8(255, 255, 255, 240);
constexpr Color kNextColor = Color::RGBA8(67, 160, 71);
constexpr Color kPrevColor = Color::RGBA8(96, 125, 139);
constexpr Color kNoneName = Color::RGBA8(170, 176, 186);
// Used twice, as the first colour of a line's mark in BuildLine and as the controller's
// indicatorNone, so an untouched line looks like one set to none.
constexpr Color kNoneIndicator = Color::RGBA8(220, 224, 230);
// The table is drawn four times the room's scale, so a case model at 0.25 stands at room size.
constexpr float kTableScale = 4.0f;

// ------------------------------------------------------------------ 3D

constexpr auto& Box = CreateSolidBox;

// Creates the lights, the room, the bench and the camera, and returns the table, which becomes the
// controller's WorkshopTable.
GameObject* BuildWorld() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles({48, 25, 0});
    auto* s = sun->AddComponent<Light>();
    s->intensity = 0.6f;
    s->color = Color::RGBA8(255, 248, 235);
    GameObject* lamp = GameObject::Create("Workshop Light");
    lamp->transform.localPosition = {-0.4f, 2.6f, -1.2f};
    auto* l = lamp->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->range = 6.f;
    l->intensity = 0.45f;

    GameObject* room = GameObject::Create("Workshop Room");
    // Boxes are placed by their centre: a floor 0.04 thick at y -0.02 has its surface at y 0.
    Box("Floor", room, {0, -0.02f, 0}, {12, 0.04f, 10}, kFloor);
    Box("BackWall", room, {0, 2.0f, 2.2f}, {12, 4.0f, 0.1f}, kWall);
    // The layers follow each other along z: the wall's front face is at 2.2 - 0.05 = 2.15, the
    // board fills 2.13 to 2.15 and the tools 2.08 to 2.12.
    Box("Pegboard", room, {0.2f, 1.3f, 2.14f}, {2.6f, 0.64f, 0.02f}, Color::RGBA8(205, 180, 140));
    // The tools stand at x -0.8, -0.2, 0.4 and 1.0, red and metal in turn.
    for (int i = 0; i < 4; ++i)
        Box("Tool" + std::to_string(i), room, {-0.8f + 0.6f * static_cast<float>(i), 1.32f, 2.1f},
            {0.08f, 0.36f, 0.04f}, i % 2 ? kMetal : Color::RGBA8(229, 57, 53));

    // The bench in its own scale: sizes here are a quarter of the world's.
    GameObject* table = GameObject::Create("WorkshopTable");
    // There is no y offset, so local height 0 is the floor. A local z of -0.02 becomes 0.6 - 0.08
    // = 0.52 in the world.
    table->transform.localPosition = {0, 0, 0.6f};
    table->transform.localScale = {kTableScale, kTableScale, kTableScale};
    // One child for the bench itself: the case model and the monitor come after it.
    GameObject* bench = GameObject::Create("Bench", table);
    // The surface is at 0.19 + 0.005 = 0.195, which is 0.78 in the world. PlaceCaseModel sets its
    // model at the same 0.195, so the two numbers must change together.
    Box("Top", bench, {0, 0.19f, 0}, {0.7f, 0.01f, 0.3f}, kBenchTop);
    Box("Apron", bench, {0, 0.175f, -0.145f}, {0.7f, 0.02f, 0.01f}, kBench);
    // The legs run from 0 to 0.185, where the underside of the top begins. i % 2 picks the side
    // and i < 2 the pair nearer the camera: leg 0 is at (-0.33, -0.13), leg 3 at (0.33, 0.13).
    for (int i = 0; i < 4; ++i)
        Box("Leg" + std::to_string(i), bench, {i % 2 ? 0.33f : -0.33f, 0.0925f, i < 2 ? -0.13f : 0.13f},
            {0.02f, 0.185f, 0.02f}, kMetal);
    // Centred under the case, as x -0.12 and z -0.02 are the position PlaceCaseModel uses. It
    // rises from 0.195 to 0.196.
    Box("Mat", bench, {-0.12f, 0.1955f, -0.02f}, {0.2f, 0.001f, 0.14f}, kMat);
    Box("Screwdriver", bench, {0.05f, 0.197f, -0.1f}, {0.06f, 0.004f, 0.006f}, Color::RGBA8(255, 193, 7));

    GameObject* target = GameObject::Create("Camera Target");
    // The camera hangs on the target, so moving or turning the target carries the view with it.
    GameObject* cam = GameObject::Create("Main Camera", target);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {-0.89f, 2.6f, -4.4f};
    cam->transform.SetLocalEulerAngles({27, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50.f;
    return table;
}

// ------------------------------------------------------------------ UI helpers

GameObject* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    // The one anchor serves for both of Place's first arguments, and the position is counted from
    // it.
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->Place(anchor, anchor, position, size);
    AddImage(o, kPanelColor)->cornerRadius = 24;
    return o;
}

// The left column: the case message, the progress list and the built-PC panel share its place.
constexpr Vec2 kColumnPos{30, -130};
// The column starts 130 below the top edge, clear of the Close button, which ends at 30 + 80 =
// 110.
constexpr Vec2 kColumnSize{480, 600};

// The case icon is made of two rounded boxes, so it needs no picture. The panel is returned
// switched on, unlike the colour panel that shares its place.
GameObject* BuildCaseMessage(GameObject* canvas) {
    GameObject* panel = Card(canvas, "PCCaseMessagePanel", {0, 1}, kColumnPos, kColumnSize);
    RectTransform::Of(panel)->pivot = {0, 1};
    GameObject* icon = CreateUIObject("Icon", panel);
    RectTransform::Of(icon)->Place({0.5f, 1}, {0.5f, 1}, {0, -50}, {150, 190});
    AddImage(icon, Color::RGBA8(38, 50, 56))->cornerRadius = 16;
    GameObject* glass = CreateUIObject("Glass", icon);
    RectTransform::Of(glass)->Stretch(18, 18, 18, 18);
    AddImage(glass, Color::RGBA8(0, 172, 193, 200))->cornerRadius = 10;
    Text* title = BuildLabel(panel, "Title", "A NEW PC", LanguageKey("buildingNewPCTitle"), 36, {0.5f, 1},
                             {0, -290}, {420, 56});
    title->bold = true;
    BuildLabel(panel, "Text", "Pick a case first: every other part goes into it.",
               LanguageKey("buildingNewPCText"), 28, {0.5f, 1}, {0, -400}, {420, 150},
               TextAnchor::UpperCenter, ui_style::kMuted);
    return panel;
}

// The list nests three objects: Lines scrolls, Viewport clips and Content grows. No lines are made
// here; the controller receives Content and the snapping component.
GameObject* BuildProgressPanel(GameObject* canvas, BuildingController* c) {
    GameObject* panel = Card(canvas, "BuildingProgressPanel", {0, 1}, kColumnPos, kColumnSize);
    RectTransform::Of(panel)->pivot = {0, 1};
    Text* status = BuildLabel(panel, "StatusText", "", "", 32, {0.5f, 1}, {0, -42}, {440, 56});
    status->bold = true;
    c->StatusText = status;
    GameObject* list = CreateUIObject("Lines", panel);
    // The margin of 84 at the top leaves room for the status text.
    RectTransform::Of(list)->Stretch(16, 12, 16, 84);
    GameObject* viewport = CreateUIObject("Viewport", list);
    RectTransform::Of(viewport)->Stretch();
    viewport->AddComponent<RectMask2D>();
    AddImage(viewport, Color{0, 0, 0, 0});
    GameObject* content = CreateUIObject("Content", viewport);
    RectTransform* crt = RectTransform::Of(content);
    // Anchored across the top edge with its pivot there, the content takes the viewport's width
    // and grows downward.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    // Keeps the group from stretching the lines over spare height; each keeps the 50 its
    // LayoutElement asks for.
    layout->childForceExpandHeight = false;
    // The height follows the lines, which decides when the list scrolls. Nine lines need 9 x 50 +
    // 8 x 6 = 498 and fit the viewport's 600 - 84 - 12 = 504; ten need 554 and do not.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = RectTransform::Of(viewport);
    auto* snap = list->AddComponent<ScrollViewMagnitude>();
    // {0, 1} is the vertical, the direction in which the lines are stacked.
    snap->magnitudeDirection = {0, 1};
    c->BuildingProgressLinesContent = content;
    c->BuildingProgressScrollViewMagnitude = Ref<ScrollViewMagnitude>(snap);
    return panel;
}

// Called for both closing cards, so two objects share this name and tag. Each caller wires its own
// tap and back key.
Button* FinishButton(GameObject* parent, Vec2 position) {
    Button* b =
        BuildPanelButton(parent, "BuildingFinishButton", "Back to the room",
                         LanguageKey("buildingFinishButton"), kNextColor, {0.5f, 0}, position, {400, 96});
    b->gameObject()->tag = "BuildingFinishButton";
    return b;
}

// A selection mark: a dark disc with a check, the first child of a colour button.
void BuildColorMark(GameObject* button, Vec2 anchor, Vec2 position) {
    GameObject* mark = CreateUIObject("Mark", button);
    RectTransform::Of(mark)->Place(anchor, anchor, position, {46, 46});
    Image* image = AddImage(mark, Color::RGBA8(38, 50, 56, 220));
    image->cornerRadius = 23;
    // Lets a tap on the mark reach the button under it.
    image->raycastTarget = false;
    Text* tick = CreateText(mark, "Text", "✓", 28, TextAnchor::MiddleCenter, ui_style::kTextLight);
    tick->bold = true;
    RectTransform::Of(tick->gameObject())->Stretch();
    // Starts hidden, as no colour is marked when the panel is built.
    mark->SetActive(false);
}

// The colour screen: the palette, the gradient behind an ad, the confirmation.
GameObject* BuildBuiltPanel(GameObject* canvas, BuildingController* c) {
    GameObject* panel = Card(canvas, "BuildingColorPickerPanel", {0, 1}, kColumnPos, kColumnSize);
    RectTransform::Of(panel)->pivot = {0, 1};
    Text* title = BuildLabel(panel, "Title", "PC BUILT", LanguageKey("buildingBuiltTitle"), 38, {0.5f, 1},
                             {0, -50}, {420, 60}, TextAnchor::MiddleCenter, kNextColor);
    title->bold = true;
    BuildLabel(panel, "Text", "Pick the colour of its case.", LanguageKey("buildingPickColour"), 26,
               {0.5f, 1}, {0, -108}, {420, 44}, TextAnchor::MiddleCenter, ui_style::kMuted);

    GameObject* palette = CreateUIObject("ColorPalletePanel", panel);
    RectTransform::Of(palette)->Place({0.5f, 1}, {0.5f, 1}, {0, -150}, {420, 200});
    GameObject* gradient = CreateUIObject("GradientButton", panel);
    // Collects the eight palette helpers and the gradient's, so that the loop at the end can give
    // each of them both areas.
    std::vector<BuildingHelper*> helpers;
    for (int i = 0; i < 8; ++i) {
        GameObject* b = CreateUIObject("Color" + std::to_string(i), palette);
        // Four to a row, 105 apart: i = 5 is column 1, row 1, at (15 + 105, -10 - 105) = (120,
        // -115). The last column ends at 15 + 315 + 90 = 420, the palette's width.
        RectTransform::Of(b)->Place(
            {0, 1}, {0, 1},
            {15.f + static_cast<float>(i % 4) * 105.f, -10.f - static_cast<float>(i / 4) * 105.f}, {90, 90});
        // kPCCaseColors needs at least eight entries, and its order is the order of colorIndex.
        Image* image = AddImage(b, GameController::kPCCaseColors[static_cast<size_t>(i)]);
        image->cornerRadius = 45;
        Button* button = b->AddComponent<Button>();
        button->targetGraphic = Ref<Graphic>(image);
        BuildColorMark(b, {0.5f, 0.5f}, {0, 0});
        auto* h = b->AddComponent<BuildingHelper>();
        h->colorIndex = i;
        helpers.push_back(h);
        // The lambda captures nothing: the helper is handed to OnTap and comes back as self.
        OnTap(button, h, [](BuildingHelper& self) { self.OnTapped(); });
    }
    RectTransform::Of(gradient)->Place({0.5f, 1}, {0.5f, 1}, {0, -372}, {420, 84});
    Image* gimage = AddImage(gradient, Color::RGBA8(0, 188, 212));
    gimage->cornerRadius = 42;
    Button* gbutton = gradient->AddComponent<Button>();
    gbutton->targetGraphic = Ref<Graphic>(gimage);
    // Made before the band and the captions, because the mark has to be the button's first child.
    BuildColorMark(gradient, {1, 0.5f}, {-40, 0});
    GameObject* band = CreateUIObject("Band", gradient);
    // A second flat colour over the right half, 210 of 420, stands for the gradient.
    RectTransform::Of(band)->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {210, 84});
    Image* bandImage = AddImage(band, Color::RGBA8(156, 39, 176));
    bandImage->cornerRadius = 42;
    bandImage->raycastTarget = false;
    BuildLabel(gradient, "Label", "GRADIENT", LanguageKey("buildingGradient"), 28, {0, 0.5f}, {150, 0},
               {260, 60}, TextAnchor::MiddleLeft, ui_style::kTextLight)
        ->bold = true;
    Text* free = BuildLabel(gradient, "Free", "GRADIENT: WATCH AN AD", LanguageKey("buildingGradientAd"), 26,
                            {0.5f, 0.5f}, {0, 0}, {400, 60}, TextAnchor::MiddleCenter, ui_style::kTextLight);
    free->bold = true;
    GameObject* circle = CreateUIObject("LoadingCircle", gradient);
    RectTransform::Of(circle)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
    Image* circleImage = AddImage(circle, Color::RGBA8(255, 255, 255, 220));
    circleImage->cornerRadius = 26;
    circleImage->raycastTarget = false;
    circle->SetActive(false);
    auto* gh = gradient->AddComponent<BuildingHelper>();
    // kGradient takes the place of a palette index, and this choice starts locked.
    gh->colorIndex = BuildingHelper::kGradient;
    gh->colorUnlocked = false;
    helpers.push_back(gh);
    OnTap(gbutton, gh, [](BuildingHelper& self) { self.OnTapped(); });
    for (BuildingHelper* h : helpers) {
        h->GradientButton = gradient;
        h->ColorPalletePanel = palette;
    }

    Button* confirm =
        BuildPanelButton(panel, "ConfirmColorButton", "Confirm colour", LanguageKey("buildingConfirmColour"),
                         kNextColor, {0.5f, 0}, {0, 40}, {400, 96});
    OnTap(confirm, c, [](BuildingController& self) { self.ConfirmColor(); });
    c->ConfirmColorButton = confirm->gameObject();
    return panel;
}

// The thermal-grease panel: the CPU with its pieces, the greases, the chosen one and its numbers.
void BuildGreasePanel(GameObject* canvas, BuildingController* c) {
    // The root covers the whole canvas and dims what lies behind it with black at alpha 110 of
    // 255.
    GameObject* root = CreateUIObject("TGSpreadPanel", canvas);
    RectTransform::Of(root)->Stretch();
    AddImage(root, Color::RGBA8(0, 0, 0, 110))->cornerRadius = 0;
    root->AddComponent<Modal>();
    // The group and the animation player must sit on the same object as TGSpreadController, which
    // looks them up with GetComponent to reset the alpha and to play the hide clip.
    root->AddComponent<CanvasGroup>();
    auto* anim = root->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    auto* tg = root->AddComponent<TGSpreadController>();
    tg->buildingController = Ref<BuildingController>(c);
    // Set before the pieces are made, since each takes IdleColor as its first colour. The two
    // colours must differ, or painted and unpainted pieces could not be told apart.
    tg->IdleColor = Color::RGBA8(84, 110, 122);
    tg->ActiveColor = Color::RGBA8(230, 233, 236);
    c->TGSpreadPanel = Ref<TGSpreadController>(tg);

    // Only a backdrop: the title, the CPU, the lists and the numbers hang on root, at offsets from
    // the centre they share with the window.
    GameObject* window = Card(root, "Window", {0.5f, 0.5f}, {0, 0}, {1300, 760});
    (void)window;
    const Vec2 mid{0.5f, 0.5f};
    Text* title = BuildLabel(root, "Title", "SPREAD THE THERMAL GREASE", LanguageKey("tgSpreadTitle"), 36,
                             mid, {0, 335}, {1200, 60});
    title->bold = true;

    GameObject* cpu = CreateUIObject("CPU", root);
    RectTransform::Of(cpu)->Place(mid, mid, {-400, 10}, {420, 420});
    AddImage(cpu, Color::RGBA8(46, 125, 50))->cornerRadius = 18;
    GameObject* lid = CreateUIObject("Lid", cpu);
    RectTransform::Of(lid)->Stretch(28, 28, 28, 28);
    AddImage(lid, Color::RGBA8(55, 71, 79))->cornerRadius = 12;
    // Pairs a logo with the panel field that has to refer to it, so that one loop can build and
    // store both.
    struct Maker {
        const char* name;
        const char* text;
        Color color;
        Ref<GameObject>* field;
    };
    for (const Maker& m : {Maker{"INTOLImage", "INTOL", Color::RGBA8(30, 136, 229), &tg->INTOLImage},
                           Maker{"RMDImage", "RMD", Color::RGBA8(229, 57, 53), &tg->RMDImage}}) {
        // Both logos take the same spot; the panel's OnEnable shows the one that matches the CPU's
        // maker.
        GameObject* logo = CreateUIObject(m.name, cpu);
        RectTransform::Of(logo)->Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {160, 40});
        AddImage(logo, m.color)->cornerRadius = 10;
        Text* t = CreateText(logo, "Text", m.text, 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
        t->bold = true;
        RectTransform::Of(t->gameObject())->Stretch();
        logo->SetActive(false);
        *m.field = logo;
    }
    GameObject* pieces = CreateUIObject("TGPieces", cpu);
    // The larger margin at the bottom, 70, leaves room for the maker's logo.
    RectTransform::Of(pieces)->Stretch(40, 70, 40, 40);
    pieces->AddComponent<TGSpreadBrush>();
    // Seven spots in rows of two, three and two. The covered share divides by the child count of
    // TGPieces, so each piece adds 1/7, and any other child added there would make full cover
    // impossible.
    const Vec2 spots[] = {{-55, 105}, {55, 105}, {-110, 0}, {0, 0}, {110, 0}, {-55, -105}, {55, -105}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        // The names must differ, as DrawTGPiece finds a piece by the name its drawer passes.
        GameObject* piece = CreateUIObject("Piece" + std::to_string(i), pieces);
        RectTransform::Of(piece)->Place(mid, mid, {spots[i].x, spots[i].y + 12}, {100, 96});
        // Has to equal IdleColor exactly: the panel paints a piece only if its colour compares
        // equal to it.
        AddImage(piece, tg->IdleColor)->cornerRadius = 30;
        piece->AddComponent<engine::Animation>()->playAutomatically = false;
        piece->AddComponent<TGSpreadDrawer>()->tgSpredController = Ref<TGSpreadController>(tg);
    }
    // TGSpreadPanel refers to tg, stored above, so this fills the same component as the other
    // fields.
    c->TGSpreadPanel->Pieces = pieces;
    BuildLabel(root, "Hint", "Press and drag over the CPU", LanguageKey("tgSpreadHint"), 24, mid,
               {-400, -245}, {420, 40}, TextAnchor::MiddleCenter, ui_style::kMuted);

    GameObject* list = CreateUIObject("TGList", root);
    RectTransform::Of(list)->Place(mid, mid, {220, 140}, {800, 284});
    AddImage(list, Color::RGBA8(236, 239, 241))->cornerRadius = 18;
    GameObject* content = BuildScrollRow(list, "TGListContent", 14, 12);
    // ShowTGList deletes everything in this container before it adds the tiles, so nothing
    // permanent may be put in it.
    tg->TGListContent = content;

    GameObject* info = CreateUIObject("TGInfoPanel", root);
    RectTransform::Of(info)->Place(mid, mid, {0, -220}, {260, 300});
    AddImage(info, Color::RGBA8(236, 239, 241))->cornerRadius = 18;
    // SelectTG finds this plate by name and replaces its first child with the chosen tube's
    // preview, so it should hold nothing else.
    GameObject* plate = CreateUIObject("PlatePanel", info);
    RectTransform::Of(plate)->Stretch(20, 20, 20, 20);
    info->SetActive(false);
    tg->TGInfoPanel = info;

    BuildLabel(root, "UsedCaption", "Left in the tube", LanguageKey("tgSpreadLeft"), 24, mid, {290, -110},
               {230, 40}, TextAnchor::MiddleCenter, ui_style::kMuted);
    Text* used = BuildLabel(root, "UsedText", "-", "", 44, mid, {290, -160}, {230, 60});
    used->bold = true;
    // Written by CalculateSpreadArea, as is the covered share below.
    tg->UsedText = used;
    BuildLabel(root, "AreaCaption", "Covered", LanguageKey("tgSpreadCovered"), 24, mid, {530, -110},
               {230, 40}, TextAnchor::MiddleCenter, ui_style::kMuted);
    Text* area = BuildLabel(root, "CPUAreaText", "0%", "", 44, mid, {530, -160}, {230, 60});
    area->bold = true;
    tg->CPUAreaText = area;
    Button* apply = BuildPanelButton(root, "TGApplyButton", "Apply", LanguageKey("tgSpreadApply"), kNextColor,
                                     mid, {410, -300}, {380, 100});
    apply->gameObject()->tag = "TGApply";
    OnTap(apply, tg, [](TGSpreadController& self) { self.Confirm(); });
    BackKey::Add(root, apply);
    // Switched off once complete. Each later activation runs OnEnable, which rebuilds the tiles
    // and clears the paint.
    root->SetActive(false);
}

// The step list area: the item container (rows, or the built PC's tiles), its loading mark and the
// empty-list panel.
void BuildStepList(GameObject* canvas, BuildingController* c) {
    GameObject* area = CreateUIObject("HWList", canvas);
    RectTransform* art = RectTransform::Of(area);
    // The area spans heights 30 to 330, level with the Next and Back buttons to its right.
    art->Place({0, 0}, {0, 0}, {30, 30}, {1530, 300});
    AddImage(area, kPanelColor)->cornerRadius = 24;
    GameObject* content = BuildScrollRow(area, "HWScrollContent", 16, 20);
    c->HWScrollContent = content;

    // The loading mark and the empty-list panel are children of the area, not of the scroll
    // content, so emptying the content leaves them in place.
    GameObject* loading = CreateUIObject("HWLoadingCircle", area);
    RectTransform::Of(loading)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    AddImage(loading, ui_style::kAccent)->cornerRadius = 40;
    loading->SetActive(false);
    c->HWLoadingCircle = loading;

    GameObject* none = CreateUIObject("NoItemPanel", area);
    RectTransform::Of(none)->Stretch(20, 20, 20, 20);
    Text* header = BuildLabel(none, "NoItemHeader", "", "", 40, {0.5f, 0.5f}, {0, 50}, {1400, 64});
    header->bold = true;
    BuildLabel(none, "NoItemMain", "", "", 28, {0.5f, 0.5f}, {0, -30}, {1400, 80}, TextAnchor::MiddleCenter,
               ui_style::kMuted);
    none->SetActive(false);
    c->NoItemPanel = none;
}

void BuildStepStrip(GameObject* canvas, BuildingController* c) {
    GameObject* strip = CreateUIObject("StepStrip", canvas);
    RectTransform::Of(strip)->Place({1, 1}, {1, 1}, {-30, -30}, {1560, 80});
    auto* layout = strip->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
    // One chip for each step, in step order. Object names count from 0 and labels from 1, so Step0
    // reads as number 1.
    for (int i = 0; i < building_steps::kCount; ++i) {
        GameObject* chip = CreateUIObject("Step" + std::to_string(i), strip);
        Image* image = AddImage(chip, Color::RGBA8(255, 255, 255, 235));
        image->cornerRadius = 18;
        image->raycastTarget = false;
        Text* t = CreateText(chip, "Text", std::to_string(i + 1) + ". " + building_steps::KindWord(i), 20,
                             TextAnchor::MiddleCenter);
        t->bold = true;
        RectTransform::Of(t->gameObject())->Stretch(6, 0, 6, 0);
    }
    // The chips are not stored one by one; the controller reaches them through their parent.
    c->StepStrip = strip;
}

void BuildStepButtons(GameObject* canvas, BuildingController* c) {
    // Next covers heights 190 to 330 and Back 30 to 170, which leaves a gap of 20.
    Button* next = BuildPanelButton(canvas, "NextButton", "Next", LanguageKey("buildingNext"), kNextColor,
                                    {1, 0}, {-30, 190}, {300, 140});
    next->gameObject()->tag = "BuildingNext";
    OnTap(next, c, [](BuildingController& self) { self.NextCategory(); });
    c->NextButton = next->gameObject();
    Button* prev = BuildPanelButton(canvas, "PrevButton", "Back", LanguageKey("buildingPrev"), kPrevColor,
                                    {1, 0}, {-30, 30}, {300, 140});
    OnTap(prev, c, [](BuildingController& self) { self.PrevCategory(); });
    c->PrevButton = prev->gameObject();

    // Covers just the area of the two buttons, 300 wide and from 30 to 330 in height.
    GameObject* loading = Card(canvas, "PCConstructingLoading", {1, 0}, {-30, 30}, {300, 300});
    GameObject* dot = CreateUIObject("Circle", loading);
    RectTransform::Of(dot)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {90, 90});
    AddImage(dot, kNextColor)->cornerRadius = 45;
    BuildLabel(loading, "Text", "Assembling...", LanguageKey("buildingConstructing"), 28, {0.5f, 0.5f},
               {0, -60}, {280, 60});
    loading->SetActive(false);
    c->PCConstructingLoading = loading;
}

void BuildFade(GameObject* canvas, BuildingController* c) {
    // Made before the two cards, so that they lie above the dimmed screen.
    GameObject* fade = CreateUIObject("FadePanel", canvas);
    RectTransform::Of(fade)->Stretch();
    AddImage(fade, Color::RGBA8(0, 0, 0))->cornerRadius = 0;
    // The image itself is opaque black; this alpha decides how dark the screen gets, and the fade
    // clip raises it from 0.
    fade->AddComponent<CanvasGroup>()->alpha = 0;
    fade->AddComponent<Modal>();
    auto* anim = fade->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    fade->SetActive(false);
    c->FadePanel = fade;

    // The card for an edited PC; the one after it is for a new PC. The buttons of both lead to
    // Close.
    GameObject* finish = Card(canvas, "BuildingFinishPanel", {0.5f, 0.5f}, {0, 0}, {760, 420});
    finish->AddComponent<Modal>();
    Text* title = BuildLabel(finish, "Title", "PC UPDATED", LanguageKey("buildingEditedTitle"), 40, {0.5f, 1},
                             {0, -70}, {680, 64}, TextAnchor::MiddleCenter, kNextColor);
    title->bold = true;
    BuildLabel(finish, "Text", "The PC is back in the room with its new parts.",
               LanguageKey("buildingEditedText"), 28, {0.5f, 1}, {0, -170}, {680, 100},
               TextAnchor::UpperCenter, ui_style::kMuted);
    Button* done = FinishButton(finish, {0, 70});
    OnTap(done, c, [](BuildingController& self) { self.Close(); });
    BackKey::Add(finish, done); // the fade holds every other control
    finish->SetActive(false);
    c->BuildingFinishPanel = finish;

    GameObject* reward = Card(canvas, "BuildingRewardPanel", {0.5f, 0.5f}, {0, 0}, {760, 460});
    reward->AddComponent<Modal>();
    Text* rewardTitle = BuildLabel(reward, "Title", "PC BUILT", LanguageKey("buildingBuiltTitle"), 40,
                                   {0.5f, 1}, {0, -60}, {680, 64}, TextAnchor::MiddleCenter, kNextColor);
    rewardTitle->bold = true;
    BuildLabel(reward, "Text", "Your new PC stands in the room.", LanguageKey("buildingBuiltText"), 28,
               {0.5f, 1}, {0, -130}, {680, 50}, TextAnchor::MiddleCenter, ui_style::kMuted);
    Text* exp = BuildLabel(reward, "ExpText", "0 EXP", "", 64, {0.5f, 1}, {0, -220}, {680, 90});
    exp->bold = true;
    exp->color = ui_style::kAccent;
    // The counter sits on the card itself, so it is active only while the card is.
    auto* counter = reward->AddComponent<BuildingRewardController>();
    counter->expText = Ref<Text>(exp);
    Button* back = FinishButton(reward, {0, 50});
    OnTap(back, c, [](BuildingController& self) { self.Close(); });
    BackKey::Add(reward, back);
    reward->SetActive(false);
    c->BuildingRewardPanel = reward;
}

// The controller has to exist before the panel builders run, as they write into its fields. The
// game and prefab controllers are created ahead of the world and the panels.
void BuildWorkshop(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject* table = BuildWorld();

    Canvas* canvasComponent = CreateCanvas("Canvas");
    GameObject* canvas = canvasComponent->gameObject();
    auto* c = canvas->AddComponent<BuildingController>();
    c->WorkshopTable = table;
    // The names count from 0: DeskMonitor0, DeskMonitor1 and so on.
    for (int i = 0; i < main_room::kMonitorCount; ++i)
        c->Monitors.push_back("DeskMonitor" + std::to_string(i));
    for (int i = 0; i < main_room::kCaseModelCount; ++i) {
        // The two lists run in parallel: entry i of one belongs to entry i of the other, so a new
        // model needs an entry in both.
        c->PCModels.push_back("PCCase" + std::to_string(i));
        c->PCModelColorSlots.push_back(0); // the room's models take the colour in their body slot
    }
    // Taken from the same table the templates are registered from, so the names cannot drift
    // apart.
    c->lineTemplates = WorkshopLineTemplates();
    c->noneNameColor = kNoneName;
    c->indicatorNone = kNoneIndicator;

    // Built before the panels, so the grease panel and the fade lie over it when they are shown.
    Button* close = BuildPanelButton(canvas, "CloseButton", "Close", LanguageKey("panelClose"), kPrevColor,
                                     {0, 1}, {30, -30}, {250, 80});
    OnTap(close, c, [](BuildingController& self) { self.Close(); });
    BuildStepStrip(canvas, c);
    c->PCCaseMessagePanel = BuildCaseMessage(canvas);
    c->BuildingProgressPanel = BuildProgressPanel(canvas, c);
    GameObject* built = BuildBuiltPanel(canvas, c);
    // The case message and the progress list take the same place in the left column, so this one
    // starts switched off.
    built->SetActive(false);
    c->BuildingColorPickerPanel = built;
    BuildStepList(canvas, c);
    BuildStepButtons(canvas, c);
    // The grease panel has to come after the step controls it covers, and the fade with its cards
    // after the grease panel.
    BuildGreasePanel(canvas, c);
    BuildFade(canvas, c);
}

// One progress line: a tag, the part's name and its rarity mark; the line's own image is the
// highlight of the current step, off in the template.
GameObject* BuildLine(GameObject* parent, const std::string& name, const char* tag, const char* tagKey) {
    GameObject* line = CreateUIObject(name, parent);
    RectTransform::Of(line)->sizeDelta = {440, 50};
    // The layout group that stacks the lines takes the height from here, so it repeats the 50 of
    // the size above.
    line->AddComponent<LayoutElement>()->preferredHeight = 50;
    Image* highlight = AddImage(line, Color::RGBA8(227, 242, 253));
    highlight->cornerRadius = 14;
    // Only the image component is switched off, so the line's children still show.
    highlight->SetEnabled(false);
    GameObject* badge = CreateUIObject("Tag", line);
    RectTransform::Of(badge)->Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {82, 36});
    AddImage(badge, Color::RGBA8(38, 50, 56))->cornerRadius = 10;
    Text* label = CreateText(badge, "Label", tag, 18, TextAnchor::MiddleCenter, ui_style::kTextLight);
    label->bold = true;
    RectTransform::Of(label->gameObject())->Stretch();
    AddTranslator(label, tagKey);
    Text* text = CreateText(line, "Name", "", 22, TextAnchor::MiddleLeft);
    // A long part name stays on one line instead of growing past the row's height of 50.
    text->wrap = false;
    // The left margin clears the badge, which ends at 10 + 82 = 92, and the right one clears the
    // mark, which takes 14 + 22 = 36.
    RectTransform::Of(text->gameObject())->Stretch(104, 0, 44, 0);
    GameObject* indicator = CreateUIObject("Indicator", line);
    RectTransform::Of(indicator)->Place({1, 0.5f}, {1, 0.5f}, {-14, 0}, {22, 22});
    AddImage(indicator, kNoneIndicator)->cornerRadius = 11;
    return line;
}

// The name a line is registered under, the text on its badge and the key of that text's
// translation.
struct LineTemplate {
    const char* name;
    const char* tag;
    const char* key;
};

// A row added here is both registered as a template and listed for the controller. The order of
// the rows is the order WorkshopLineTemplates returns.
constexpr LineTemplate kLines[] = {
    {"BuildingLineMotherBoard", "MB", LanguageKey("pcMenuTagMotherboard")},
    {"BuildingLineCPU", "CPU", LanguageKey("pcMenuTagCPU")},
    {"BuildingLineRAM", "RAM", LanguageKey("pcMenuTagRAM")},
    {"BuildingLineVideoCard", "GPU", LanguageKey("pcMenuTagGPU")},
    {"BuildingLineDisk", "DISK", LanguageKey("pcMenuTagDisk")},
    {"BuildingLinePowerSupply", "PSU", LanguageKey("pcMenuTagPowerSupply")},
    {"BuildingLineCooler", "COOL", LanguageKey("pcMenuTagCooler")},
};

} // namespace

std::vector<std::string> WorkshopLineTemplates() {
    std::vector<std::string> out;
    for (const LineTemplate& l : kLines)
        out.emplace_back(l.name);
    return out;
}

void RegisterWorkshopScene(Engine& engine) {
    // Each factory holds its own copy of the row and builds a new line whenever it is called.
    for (const LineTemplate& l : kLines)
        engine.templates().Register(
            l.name, [l](GameObject* parent) { return BuildLine(parent, l.name, l.tag, l.key); });

    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    using K = Keyframe;
    // ClampForever holds the last key, so the screen stays dimmed after the 0.6 seconds, at 130 /
    // 255 or about 0.51.
    AnimationClip fade{BuildingController::kFadeClip, 0.6f, WrapMode::ClampForever};
    // A property with one number, such as alpha, has its value in the first of the three places.
    fade.Add(AnimProperty::Alpha, {K{0, {0, 0, 0}}, K{0.6f, {130.f / 255.f, 0, 0}}});
    clips.Register(fade);
    // A new case settles on the table.
    const float s = BuildingController::kCaseScale;
    // The keys are absolute scales, not factors: at a kCaseScale of 0.25 they run from 0.2125 to
    // 0.25. The last key has to match the scale the model is placed with, or the clip would leave
    // it at another size.
    AnimationClip settle{BuildingController::kPCAnimationClip, 0.3f};
    settle.Add(AnimProperty::Scale,
               {K{0, {s * 0.85f, s * 0.85f, s * 0.85f}, Interpolation::Smooth}, K{0.3f, {s, s, s}}});
    clips.Register(settle);
    // A marked row's button stands lifted; the positions are set at once, the clips hold them.
    const Vec2 up = BuildingController::kMarkedOffset;
    AnimationClip mark{BuildingController::kMarkClip, 0.15f};
    // The last argument aims the track at the HWButton child, so the tile itself keeps its place
    // in the row. ShowTGList looks for a child of the same name.
    mark.Add(AnimProperty::AnchoredPosition, {K{0, {up.x, up.y, 0}}, K{0.15f, {up.x, up.y, 0}}}, "HWButton");
    // A short pulse, from 6% too large back to full size.
    mark.Add(AnimProperty::Scale, {K{0, {1.06f, 1.06f, 1}}, K{0.15f, {1, 1, 1}}}, "HWButton");
    clips.Register(mark);
    AnimationClip unmark{BuildingController::kUnMarkClip, 0.15f};
    // Equal keys at offset 0 put the button back without a glide.
    unmark.Add(AnimProperty::AnchoredPosition, {K{0, {0, 0, 0}}, K{0.15f, {0, 0, 0}}}, "HWButton");
    clips.Register(unmark);
    // Played by DrawTGPiece on the piece just painted, which grows from 0.8 to full size.
    AnimationClip piece{TGSpreadController::kPieceClip, 0.15f};
    piece.Add(AnimProperty::Scale, {K{0, {0.8f, 0.8f, 1}}, K{0.15f, {1, 1, 1}}});
    clips.Register(piece);
    AnimationClip hide{TGSpreadController::kHideClip, 0.25f};
    // Confirm plays this clip. It leaves the alpha at 0, which is why the panel's OnEnable sets it
    // back to 1.
    hide.Add(AnimProperty::Alpha, {K{0, {1, 0, 0}}, K{0.25f, {0, 0, 0}}});
    // Constant keeps the panel active up to the last key; switched off any sooner, it would vanish
    // before the fade is done.
    hide.Add(AnimProperty::Active, {K{0, {1, 0, 0}, Interpolation::Constant}, K{0.25f, {0, 0, 0}}});
    clips.Register(hide);

    engine.scenes().Register(BuildingController::kBuildIndex, "Workshop", BuildWorkshop);
}

} // namespace pcw
