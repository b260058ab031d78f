#include "room/MainRoomScene.h"

#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/LampToggle.h"
#include "room/MainCameraController.h"
#include "room/MainController.h"
#include "room/PCCaseController.h"
#include "room/PCMenu.h"
#include "room/TableController.h"
#include "shell/DebugSettings.h"
#include "shell/EditorHelperActions.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/PrefabsController.h"
#include "shell/SimpleAnimations.h"

namespace pcw {
namespace {

using namespace engine;

// ------------------------------------------------------------------ hooks

std::map<std::string, MainRoomHooks::BuildStep>& BuildSteps() {
    static std::map<std::string, MainRoomHooks::BuildStep> steps;
    return steps;
}

std::map<std::string, MainRoomHooks::StartStep>& StartSteps() {
    static std::map<std::string, MainRoomHooks::StartStep> steps;
    return steps;
}

// ------------------------------------------------------------------ palette

constexpr Color kWall = Color::RGBA8(226, 219, 206);
constexpr Color kWallLeft = Color::RGBA8(208, 200, 188);
constexpr Color kBaseboard = Color::RGBA8(245, 242, 236);
constexpr Color kConcrete = Color::RGBA8(168, 166, 160);
constexpr Color kOak = Color::RGBA8(186, 140, 96);
constexpr Color kOakDark = Color::RGBA8(164, 120, 80);
constexpr Color kWalnut = Color::RGBA8(120, 84, 58);
constexpr Color kDeskTop = Color::RGBA8(92, 66, 48);
constexpr Color kMetal = Color::RGBA8(58, 62, 70);
constexpr Color kBlack = Color::RGBA8(28, 30, 34);
constexpr Color kGlass = Color::RGBA8(150, 200, 230);

constexpr float kBackWallZ = 3.0f;
constexpr float kLeftWallX = -4.8f;
constexpr float kRightWallX = 4.8f;
constexpr float kFrontEdgeZ = -5.0f;

// ------------------------------------------------------------------ 3D helpers

MeshBox* Mesh(GameObject* o, Vector3 center, Vector3 size, Color color) {
    auto* m = o->AddComponent<MeshBox>();
    m->center = center;
    m->size = size;
    m->materials = {Material::Solid(color)};
    return m;
}

// A box object whose centre is at pos (local to the parent).
GameObject* Box(const std::string& name, GameObject* parent, Vector3 pos, Vector3 size, Color color) {
    auto* o = GameObject::Create(name, parent);
    o->transform.localPosition = pos;
    Mesh(o, {}, size, color);
    return o;
}

BoxCollider* Collider(GameObject* o, Vector3 center, Vector3 size) {
    auto* c = o->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    return c;
}

// ------------------------------------------------------------------ rooms

struct RoomLook {
    bool wood;
    int windows;
    bool shelf, plant, rug, sofa, rack, neon;
};

constexpr RoomLook kRoomLooks[] = {
    {false, 0, false, true, false, false, false, false},
    {true, 1, true, true, true, false, false, false},
    {true, 1, true, true, true, true, false, true},
    {true, 2, true, true, true, true, true, true},
};
constexpr int kRoomCount = 4;

void Floor(GameObject* room, bool wood) {
    // One collider for the whole floor, so a carried case always finds it under the pointer.
    GameObject* plane = GameObject::Create("Plane", room);
    const float w = kRightWallX - kLeftWallX, d = kBackWallZ - kFrontEdgeZ;
    const Vector3 mid{(kLeftWallX + kRightWallX) * 0.5f, -0.05f, (kBackWallZ + kFrontEdgeZ) * 0.5f};
    plane->transform.localPosition = mid;
    Collider(plane, {}, {w + 6.f, 0.1f, d + 6.f});
    // Neighbouring boards overlap a little, so no seam lets the background through.
    if (wood) {
        const int planks = 12;
        const float pw = w / static_cast<float>(planks);
        for (int i = 0; i < planks; ++i) {
            float x = kLeftWallX + pw * (static_cast<float>(i) + 0.5f);
            Box("Plank" + std::to_string(i), plane, {x - mid.x, 0, 0}, {pw + 0.02f, 0.1f, d},
                i % 2 ? kOak : kOakDark);
        }
    } else {
        const int cols = 6, rows = 5;
        const float tw = w / static_cast<float>(cols), td = d / static_cast<float>(rows);
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                float x = kLeftWallX + tw * (static_cast<float>(i) + 0.5f) - mid.x;
                float z = kFrontEdgeZ + td * (static_cast<float>(j) + 0.5f) - mid.z;
                Box("Tile" + std::to_string(i) + "_" + std::to_string(j), plane, {x, 0, z},
                    {tw + 0.02f, 0.1f, td + 0.02f}, (i + j) % 2 ? kConcrete : Color::RGBA8(184, 182, 176));
            }
    }
}

void Walls(GameObject* room, const RoomLook& look) {
    const float h = 3.2f;
    const float w = kRightWallX - kLeftWallX;
    const float cx = (kLeftWallX + kRightWallX) * 0.5f;
    Box("BackWall", room, {cx, h * 0.5f, kBackWallZ + 0.1f}, {w + 0.2f, h, 0.2f}, kWall);
    Box("LeftWall", room, {kLeftWallX - 0.1f, h * 0.5f, (kBackWallZ + kFrontEdgeZ) * 0.5f},
        {0.2f, h, kBackWallZ - kFrontEdgeZ + 0.2f}, kWallLeft);
    Box("RightWall", room, {kRightWallX + 0.1f, h * 0.5f, (kBackWallZ + kFrontEdgeZ) * 0.5f},
        {0.2f, h, kBackWallZ - kFrontEdgeZ + 0.2f}, kWallLeft);
    Box("BackBaseboard", room, {cx, 0.06f, kBackWallZ - 0.02f}, {w, 0.12f, 0.04f}, kBaseboard);
    Box("LeftBaseboard", room, {kLeftWallX + 0.02f, 0.06f, (kBackWallZ + kFrontEdgeZ) * 0.5f},
        {0.04f, 0.12f, kBackWallZ - kFrontEdgeZ}, kBaseboard);
    for (int i = 0; i < look.windows; ++i) {
        // Windows on the left wall, so they never sit behind the desk.
        float z = look.windows == 1 ? 0.4f : (i == 0 ? 1.4f : -1.2f);
        GameObject* win = GameObject::Create("Window" + std::to_string(i), room);
        win->transform.localPosition = {kLeftWallX + 0.02f, 1.75f, z};
        Box("Frame", win, {0, 0, 0}, {0.05f, 1.3f, 1.5f}, kBaseboard);
        Box("Glass", win, {0.02f, 0, 0}, {0.04f, 1.16f, 1.36f}, kGlass);
        Box("Bar", win, {0.05f, 0, 0}, {0.03f, 1.16f, 0.05f}, kBaseboard);
        Box("Sill", win, {0.1f, -0.68f, 0}, {0.22f, 0.05f, 1.6f}, kBaseboard);
    }
}

void Decor(GameObject* room, const RoomLook& look) {
    // A poster above the cases, in every room.
    GameObject* poster = GameObject::Create("Poster", room);
    poster->transform.localPosition = {-2.4f, 2.05f, kBackWallZ - 0.02f};
    Box("Frame", poster, {}, {1.1f, 0.75f, 0.03f}, kBlack);
    Box("Print", poster, {0, 0, -0.02f}, {0.98f, 0.63f, 0.02f}, Color::RGBA8(58, 123, 213));
    Box("Stripe", poster, {0, -0.1f, -0.035f}, {0.98f, 0.12f, 0.01f}, Color::RGBA8(255, 193, 7));

    if (look.rug) {
        Box("Rug", room, {-1.2f, 0.01f, 0.2f}, {3.6f, 0.02f, 2.4f}, Color::RGBA8(84, 110, 122));
        Box("RugBorder", room, {-1.2f, 0.012f, 0.2f}, {3.3f, 0.02f, 2.1f}, Color::RGBA8(96, 125, 139));
    }
    if (look.plant) {
        GameObject* plant = GameObject::Create("Plant", room);
        plant->transform.localPosition = {4.1f, 0, 2.5f};
        Box("Pot", plant, {0, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, Color::RGBA8(196, 98, 64));
        Box("Leaves", plant, {0, 0.75f, 0}, {0.6f, 0.7f, 0.6f}, Color::RGBA8(67, 140, 72));
        Box("Top", plant, {0, 1.2f, 0}, {0.35f, 0.3f, 0.35f}, Color::RGBA8(88, 160, 90));
    }
    if (look.shelf) {
        GameObject* shelf = GameObject::Create("Shelf", room);
        shelf->transform.localPosition = {1.6f, 2.1f, kBackWallZ - 0.15f};
        Box("Board", shelf, {}, {1.8f, 0.05f, 0.28f}, kWalnut);
        const Color books[] = {Color::RGBA8(211, 47, 47), Color::RGBA8(25, 118, 210),
                               Color::RGBA8(56, 142, 60), Color::RGBA8(251, 192, 45),
                               Color::RGBA8(123, 31, 162)};
        for (int i = 0; i < 5; ++i)
            Box("Book" + std::to_string(i), shelf, {-0.7f + 0.13f * static_cast<float>(i), 0.17f, 0},
                {0.1f, 0.3f - 0.02f * static_cast<float>(i % 3), 0.22f}, books[i]);
        Box("Box", shelf, {0.55f, 0.13f, 0}, {0.4f, 0.22f, 0.24f}, Color::RGBA8(200, 170, 120));
    }
    if (look.sofa) {
        GameObject* sofa = GameObject::Create("Sofa", room);
        sofa->transform.localPosition = {3.75f, 0, 0.2f};
        sofa->transform.SetLocalEulerAngles({0, -90, 0});
        const Color fabric = Color::RGBA8(69, 90, 100);
        Box("Seat", sofa, {0, 0.25f, 0}, {2.0f, 0.4f, 0.9f}, fabric);
        Box("Back", sofa, {0, 0.6f, 0.35f}, {2.0f, 0.7f, 0.2f}, Color::RGBA8(55, 71, 79));
        Box("ArmL", sofa, {-0.95f, 0.45f, 0}, {0.15f, 0.5f, 0.9f}, Color::RGBA8(55, 71, 79));
        Box("ArmR", sofa, {0.95f, 0.45f, 0}, {0.15f, 0.5f, 0.9f}, Color::RGBA8(55, 71, 79));
        Box("Cushion", sofa, {-0.45f, 0.52f, 0.1f}, {0.5f, 0.3f, 0.15f}, Color::RGBA8(255, 183, 77));
    }
    if (look.rack) {
        GameObject* rack = GameObject::Create("ServerRack", room);
        rack->transform.localPosition = {-4.42f, 0, -0.05f};
        Box("Body", rack, {0, 0.95f, 0}, {0.7f, 1.9f, 0.7f}, kBlack);
        for (int i = 0; i < 6; ++i)
            Box("Unit" + std::to_string(i), rack, {0.36f, 0.35f + 0.25f * static_cast<float>(i), 0},
                {0.02f, 0.16f, 0.6f}, i % 2 ? Color::RGBA8(0, 200, 83) : Color::RGBA8(41, 182, 246));
    }
    if (look.neon) {
        Box("NeonStrip", room, {1.6f, 2.9f, kBackWallZ - 0.03f}, {5.5f, 0.05f, 0.04f},
            Color::RGBA8(236, 64, 122));
        Box("NeonStripLeft", room, {kLeftWallX + 0.03f, 2.9f, 0}, {0.04f, 0.05f, 6.0f},
            Color::RGBA8(236, 64, 122));
    }
}

GameObject* BuildRoom(GameObject* parent, int level) {
    const RoomLook& look = kRoomLooks[level];
    GameObject* room = GameObject::Create("Room" + std::to_string(level), parent);
    Floor(room, look.wood);
    Walls(room, look);
    Decor(room, look);
    return room;
}

// Places of the cases, filled back row first (left to right), then the front row.
std::vector<PCWaypoint> RoomWaypoints(int capacity) {
    std::vector<PCWaypoint> out;
    const float xs[] = {-3.9f, -2.95f, -2.0f, -1.05f};
    for (int i = 0; i < capacity; ++i) {
        const int row = i / 4, col = i % 4;
        PCWaypoint w;
        w.position = {xs[col], 0, row == 0 ? 2.3f : 0.75f};
        w.rotation = {0, row == 0 ? 0.f : 8.f, 0};
        out.push_back(w);
    }
    return out;
}

// ------------------------------------------------------------------ cases

struct CaseModel {
    Vector3 size;
    Color front;
    Color light;
};

constexpr CaseModel kCaseModels[] = {
    {{0.42f, 0.92f, 0.86f}, kBlack, Color::RGBA8(0, 229, 255)},                   // tower
    {{0.38f, 0.78f, 0.78f}, Color::RGBA8(40, 44, 52), Color::RGBA8(255, 82, 82)}, // mid tower
    {{0.55f, 0.56f, 0.62f}, Color::RGBA8(34, 36, 40), Color::RGBA8(118, 255, 3)}, // cube
    {{0.46f, 1.05f, 0.95f}, kBlack, Color::RGBA8(213, 0, 249)},                   // full tower
};
constexpr int kCaseModelCount = 4;

// The case root carries the controller, the collider and the body mesh, whose slot 0 takes the
// case colour; the front face is dark glass in slot 1.
GameObject* BuildCase(GameObject* parent, int model) {
    const CaseModel& m = kCaseModels[model];
    GameObject* c = GameObject::Create("PCCase" + std::to_string(model), parent);
    c->tag = "PCCase";
    auto* body = Mesh(c, {0, m.size.y * 0.5f, 0}, m.size, Color::RGBA8(200, 200, 200));
    body->materials.push_back(Material::Solid(m.front));
    body->faceMaterial[MeshBox::NegZ] = 1;
    Collider(c, {0, m.size.y * 0.5f, 0}, m.size);
    auto* ctl = c->AddComponent<PCCaseController>();
    ctl->groundY = 0;
    ctl->airY = 0.45f;
    const float front = -m.size.z * 0.5f - 0.006f;
    Box("LightStrip", c, {0, m.size.y * 0.5f, front}, {0.03f, m.size.y * 0.8f, 0.01f}, m.light);
    Box("PowerButton", c, {0, m.size.y - 0.06f, front}, {0.06f, 0.025f, 0.01f}, Color::RGBA8(230, 230, 230));
    Box("Fan", c, {0, m.size.y * 0.62f, front - 0.002f}, {m.size.x * 0.6f, m.size.x * 0.6f, 0.01f},
        Color::RGBA8(60, 64, 72));
    Box("Foot", c, {0, 0.015f, 0}, {m.size.x * 0.9f, 0.03f, m.size.z * 0.9f}, kBlack);
    return c;
}

// ------------------------------------------------------------------ monitors

struct MonitorModel {
    float width, height;
    Color screen;
};

constexpr MonitorModel kMonitorModels[] = {
    {0.56f, 0.34f, Color::RGBA8(96, 125, 139)}, {0.6f, 0.36f, Color::RGBA8(79, 130, 190)},
    {0.68f, 0.4f, Color::RGBA8(66, 150, 230)},  {0.7f, 0.41f, Color::RGBA8(38, 166, 154)},
    {0.82f, 0.46f, Color::RGBA8(126, 87, 194)}, {1.0f, 0.44f, Color::RGBA8(236, 64, 122)},
};
constexpr int kMonitorCount = 6;

GameObject* BuildMonitor(GameObject* parent, int model) {
    const MonitorModel& m = kMonitorModels[model];
    GameObject* o = GameObject::Create("DeskMonitor" + std::to_string(model), parent);
    o->tag = MainController::kMonitorTag;
    o->transform.localPosition = {0.35f, 0.78f, 0.22f};
    o->transform.SetLocalEulerAngles({0, -8, 0});
    Box("Base", o, {0, 0.012f, 0.02f}, {0.28f, 0.024f, 0.2f}, kMetal);
    Box("Neck", o, {0, 0.16f, 0.06f}, {0.05f, 0.28f, 0.04f}, kMetal);
    const float cy = 0.2f + m.height * 0.5f;
    Box("Bezel", o, {0, cy, 0}, {m.width, m.height, 0.04f}, kBlack);
    Box("Screen", o, {0, cy, -0.022f}, {m.width - 0.03f, m.height - 0.03f, 0.005f}, m.screen);
    Box("Glow", o, {0, cy - m.height * 0.25f, -0.026f}, {m.width * 0.6f, 0.03f, 0.003f},
        Color::RGBA8(225, 245, 254));
    // Taps on the monitor reach the desk, which opens the monitor upgrade.
    Collider(o, {0, cy * 0.5f + 0.05f, 0}, {m.width, cy + m.height * 0.5f, 0.2f});
    return o;
}

// ------------------------------------------------------------------ desk, lamp, camera

GameObject* BuildDesk() {
    GameObject* desk = GameObject::Create("Desk");
    desk->tag = TableController::kTag;
    desk->transform.localPosition = {1.6f, 0, 2.45f};
    auto* table = desk->AddComponent<TableController>();
    table->PCPosition = {-0.85f, 0.78f, 0.0f};
    table->PCRotation = {0, -20, 0}; // approached as 340, the short way round
    Collider(desk, {0, 0.39f, 0}, {2.8f, 0.78f, 1.0f});
    Box("Top", desk, {0, 0.75f, 0}, {2.8f, 0.06f, 1.0f}, kDeskTop);
    Box("LegFL", desk, {-1.34f, 0.36f, -0.44f}, {0.06f, 0.72f, 0.06f}, kMetal);
    Box("LegBL", desk, {-1.34f, 0.36f, 0.44f}, {0.06f, 0.72f, 0.06f}, kMetal);
    Box("Cabinet", desk, {1.0f, 0.36f, 0}, {0.7f, 0.72f, 0.92f}, kWalnut);
    Box("Drawer", desk, {1.0f, 0.55f, -0.465f}, {0.62f, 0.2f, 0.01f}, Color::RGBA8(138, 98, 68));
    Box("Drawer2", desk, {1.0f, 0.25f, -0.465f}, {0.62f, 0.32f, 0.01f}, Color::RGBA8(138, 98, 68));
    // The pad under the lamp shows the lamp's light; the spot reaches nothing further away.
    Box("DeskPad", desk, {1.1f, 0.785f, -0.17f}, {0.5f, 0.01f, 0.55f}, Color::RGBA8(69, 90, 100));
    Box("Keyboard", desk, {0.3f, 0.79f, -0.22f}, {0.5f, 0.02f, 0.16f}, kBlack);
    Box("Mouse", desk, {0.7f, 0.79f, -0.22f}, {0.06f, 0.02f, 0.1f}, kBlack);
    Box("Mug", desk, {-0.3f, 0.83f, -0.2f}, {0.08f, 0.1f, 0.08f}, Color::RGBA8(255, 112, 67));

    // The lamp on the desk's right end.
    GameObject* lamp = GameObject::Create("Lamp", desk);
    lamp->transform.localPosition = {1.15f, 0.78f, 0.25f};
    lamp->AddComponent<LampToggle>();
    Collider(lamp, {0, 0.32f, -0.05f}, {0.3f, 0.64f, 0.4f});
    Box("Base", lamp, {0, 0.015f, 0}, {0.22f, 0.03f, 0.22f}, kBlack);
    Box("Arm", lamp, {0, 0.28f, 0}, {0.035f, 0.52f, 0.035f}, kMetal);
    Box("Head", lamp, {0, 0.55f, -0.12f}, {0.16f, 0.08f, 0.26f}, Color::RGBA8(251, 192, 45));
    Box("Bulb", lamp, {0, 0.505f, -0.16f}, {0.1f, 0.02f, 0.12f}, Color::RGBA8(255, 249, 196));
    GameObject* spot = GameObject::Create(LampToggle::kLightName, lamp);
    spot->transform.localPosition = {0, 0.5f, -0.18f};
    spot->transform.SetLocalEulerAngles({63, 190, 0});
    auto* light = spot->AddComponent<Light>();
    light->type = Light::Type::Spot;
    light->range = 1.1f;
    light->spotAngle = 120.f;
    light->intensity = 1.2f;
    light->color = Color::RGBA8(255, 236, 200);

    // The hint over the monitor, shown until the monitor upgrade was opened once.
    GameObject* tip = GameObject::Create("MonitorTip", desk);
    tip->transform.localPosition = {0.35f, 1.65f, 0.2f};
    Box("Arrow", tip, {0, 0.08f, 0}, {0.06f, 0.16f, 0.06f}, Color::RGBA8(255, 193, 7));
    Box("Point", tip, {0, -0.03f, 0}, {0.14f, 0.06f, 0.14f}, Color::RGBA8(255, 193, 7));
    auto* anim = tip->AddComponent<engine::Animation>();
    anim->clip = "MonitorTipBlinking";
    tip->SetActive(false);
    return desk;
}

constexpr Vector3 kMainView{-0.3f, 0, 0.9f};
constexpr Vector3 kPCView{0.1f, 0, 2.9f};
constexpr Vector3 kSettingsView{-2.6f, 0, 1.2f};

GameObject* BuildCamera() {
    GameObject* target = GameObject::Create(MainCameraController::kObjectName);
    target->transform.localPosition = kMainView;
    auto* ctl = target->AddComponent<MainCameraController>();
    ctl->MainStateVector = kMainView;
    ctl->PCContextMenuStateVector = kPCView;
    ctl->SettingsStateVector = kSettingsView;
    ctl->transitionCameraSpeed = 12.f;
    GameObject* cam = GameObject::Create("Main Camera", target);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 5.0f, -5.8f};
    cam->transform.SetLocalEulerAngles({40, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 52.f;
    return target;
}

void BuildLights() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles({52, 35, 0});
    auto* s = sun->AddComponent<Light>();
    s->intensity = 0.55f;
    s->color = Color::RGBA8(255, 248, 235);
    GameObject* ceiling = GameObject::Create("Ceiling Light");
    ceiling->transform.localPosition = {-0.5f, 3.0f, 0.2f};
    auto* c = ceiling->AddComponent<Light>();
    c->type = Light::Type::Point;
    c->range = 9.f;
    c->intensity = 0.35f;
}

// ------------------------------------------------------------------ UI helpers

void Fixed(GameObject* o, float height) {
    auto* e = o->GetComponent<LayoutElement>();
    if (!e) e = o->AddComponent<LayoutElement>();
    e->preferredHeight = height;
}

constexpr Color kMenuColor = Color::RGBA8(38, 50, 56, 230);

Button* MenuButton(GameObject* parent, const std::string& name, const std::string& label, Color color) {
    Button* b = CreateButton(parent, name, label, color);
    RectTransform::Of(b->gameObject())->sizeDelta = {150, 110};
    if (auto* img = b->GetComponent<Image>()) img->cornerRadius = 18;
    if (GameObject* t = b->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) {
            text->fontSize = 24;
            text->bold = true;
        }
    return b;
}

// Shows the label of a button made by MenuButton in the language in use.
void TranslateLabel(Button* b, const char* key) {
    if (!b || !key) return;
    if (GameObject* t = b->gameObject()->Find("Text")) AddTranslator(t->GetComponent<Text>(), key);
}

// ------------------------------------------------------------------ PC menu lines

GameObject* Line(GameObject* parent, const std::string& name, const std::string& tag, const char* tagKey,
                 Color tagColor) {
    GameObject* line = CreateUIObject(name, parent);
    Fixed(line, 36);
    AddImage(line, Color::RGBA8(245, 247, 250))->cornerRadius = 8;
    line->AddComponent<CanvasGroup>();
    line->AddComponent<SimpleAnimations>();
    GameObject* badge = CreateUIObject("Tag", line);
    RectTransform::Of(badge)->Place({0, 0.5f}, {0, 0.5f}, {6, 0}, {70, 26});
    AddImage(badge, tagColor)->cornerRadius = 6;
    Text* bt = CreateText(badge, "Label", tag, 16, TextAnchor::MiddleCenter, ui_style::kTextLight);
    bt->bold = true;
    RectTransform::Of(bt->gameObject())->Stretch();
    if (tagKey) AddTranslator(bt, tagKey);
    Text* t = CreateText(line, "Text", "", 20, TextAnchor::MiddleLeft);
    RectTransform::Of(t->gameObject())->Stretch(88, 0, 8, 0);
    t->wrap = false;
    return line;
}

// A null key leaves the label as it is (the names of the systems).
GameObject* OSLine(GameObject* parent, const std::string& name, const std::string& label, const char* key,
                   Color color) {
    GameObject* line = CreateUIObject(name, parent);
    Fixed(line, 52);
    AddImage(line, color)->cornerRadius = 10;
    line->AddComponent<CanvasGroup>();
    line->AddComponent<SimpleAnimations>();
    Text* t = CreateText(line, "Text", label, 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
    t->bold = true;
    RectTransform::Of(t->gameObject())->Stretch(10, 0, 10, 0);
    if (key) AddTranslator(t, key);
    return line;
}

struct LineTemplate {
    const char* name;
    const char* tag;
    const char* tagKey;
    Color color;
};

constexpr LineTemplate kLines[] = {
    {"PCMenuMBLine", "MB", LanguageKey("pcMenuTagMotherboard"), Color::RGBA8(67, 160, 71)},
    {"PCMenuCPULine", "CPU", LanguageKey("pcMenuTagCPU"), Color::RGBA8(25, 118, 210)},
    {"PCMenuRAMLine", "RAM", LanguageKey("pcMenuTagRAM"), Color::RGBA8(0, 151, 167)},
    {"PCMenuGPULine", "GPU", LanguageKey("pcMenuTagGPU"), Color::RGBA8(123, 31, 162)},
    {"PCMenuDiskLine", "DISK", LanguageKey("pcMenuTagDisk"), Color::RGBA8(97, 97, 97)},
    {"PCMenuPSLine", "PSU", LanguageKey("pcMenuTagPowerSupply"), Color::RGBA8(245, 124, 0)},
    {"PCMenuCoolerLine", "COOL", LanguageKey("pcMenuTagCooler"), Color::RGBA8(3, 155, 229)},
};

void RegisterPCMenuTemplates(Templates& t) {
    for (const LineTemplate& l : kLines)
        t.Register(l.name,
                   [l](GameObject* parent) { return Line(parent, l.name, l.tag, l.tagKey, l.color); });
    t.Register("PCMenuSpace", [](GameObject* parent) {
        GameObject* o = CreateUIObject("PCMenuSpace", parent);
        Fixed(o, 10);
        o->AddComponent<CanvasGroup>();
        o->AddComponent<SimpleAnimations>();
        return o;
    });
    t.Register("PCMenuOther", [](GameObject* parent) {
        GameObject* o = Line(parent, "PCMenuOther", "+", nullptr, Color::RGBA8(150, 156, 166));
        Text* more = o->Find("Text")->GetComponent<Text>();
        more->text = "and more parts";
        AddTranslator(more, "pcMenuMoreParts");
        return o;
    });
    t.Register("PCMenuWindowsOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuWindowsOS", "WINDOWS", nullptr, Color::RGBA8(3, 169, 244));
    });
    t.Register("PCMenuLinuxOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuLinuxOS", "LINUX", nullptr, Color::RGBA8(255, 152, 0));
    });
    t.Register("PCMenuNoOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuNoOS", "NO OPERATING SYSTEM", LanguageKey("pcMenuNoOS"),
                      Color::RGBA8(120, 144, 156));
    });
}

// ------------------------------------------------------------------ canvas

struct MenuEntry {
    const char* name;
    const char* label;        // shown until the language is loaded
    const char* key;          // the label's translation key
    const char* templateName; // shown when registered (or null)
    int scene;                // shown when registered (or -1)
    void (MainController::*action)();
};

constexpr MenuEntry kMainMenu[] = {
    {"CreatePCButton", "Build PC", LanguageKey("mainMenuBuildPC"), nullptr, MainController::kWorkshopScene,
     &MainController::CreateNewPC},
    {"OrdersButton", "Orders", LanguageKey("mainMenuOrders"), "OrdersPanel", -1,
     &MainController::OpenOrdersPanel},
    {"OnlineShopButton", "Shop", LanguageKey("mainMenuShop"), "OnlineShopPanel", -1,
     &MainController::OpenOnlineShop},
    {"DarkNetButton", "Dark net", LanguageKey("mainMenuDarkNet"), "DarkNetPanel", -1,
     &MainController::OpenDarkNetPanel},
    {"ExchangeButton", "Exchange", LanguageKey("mainMenuExchange"), "ExchangingPanel", -1,
     &MainController::OpenExchangePanel},
    {"FortuneWheelButton", "Wheel", LanguageKey("mainMenuWheel"), "FortuneWheelPanel", -1,
     &MainController::OpenFortuneWheelPanel},
    {"SantaButton", "Santa", LanguageKey("mainMenuSanta"), "SantaGamePanel", -1,
     &MainController::OpenSantaGamePanel},
    {"InnovationBoxButton", "Box", LanguageKey("mainMenuBox"), "InnovationBoxPanel", -1,
     &MainController::OpenInnovationBoxPanel},
    {"CoronaGameButton", "Memory", LanguageKey("mainMenuMemory"), "CoronaGamePanel", -1,
     &MainController::OpenCoronaGamePanel},
    {"SkillsButton", "Skills", LanguageKey("mainMenuSkills"), "SkillsPanel", -1,
     &MainController::OpenSkillsPanel},
    {"InDevelopmentButton", "Soon", LanguageKey("mainMenuSoon"), "InDevelopmentPanelPrefab", -1,
     &MainController::OpenInDevelopmentPanel},
    {"WorldMapButton", "World map", LanguageKey("mainMenuWorldMap"), nullptr, 5, nullptr},
    // Their screens bind these with BindSceneButton.
    {"InventoryButton", "Inventory", LanguageKey("mainMenuInventory"), nullptr, -1, nullptr},
    {"FriendsButton", "Friends", LanguageKey("mainMenuFriends"), nullptr, -1, nullptr},
    {"OwnShopButton", "My shop", LanguageKey("mainMenuMyShop"), nullptr, -1, nullptr},
    {"MiningFarmButton", "Mining farm", LanguageKey("mainMenuMiningFarm"), nullptr, -1, nullptr},
};

constexpr MenuEntry kPCActions[] = {
    {"EditButton", "Upgrade", LanguageKey("pcMenuUpgrade"), nullptr, MainController::kWorkshopScene,
     &MainController::EditActivePC},
    {"RunButton", "Turn on", LanguageKey("pcMenuTurnOn"), "OSPanel", -1, &MainController::RunActivePC},
    {"OverclockButton", "Overclock", LanguageKey("pcMenuOverclock"), nullptr,
     MainController::kOverclockingScene, &MainController::OverclockActivePC},
    {"OverviewButton", "Overview", LanguageKey("pcMenuOverview"), "OverviewPanel", -1,
     &MainController::OverviewActivePC},
    {"DisassembleButton", "Disassemble", LanguageKey("pcMenuDisassemble"), "DisassemblePanel", -1,
     &MainController::DisassembleActivePC},
    {"SellButton", "Sell", LanguageKey("pcMenuSell"), "SellPCPanel", -1, &MainController::SellActivePC},
    {"MiningButton", "Mine", LanguageKey("pcMenuMine"), "MiningHandlerPanel", -1, &MainController::ShowFX},
};

bool Available(const MenuEntry& m) {
    Engine& e = Engine::Current();
    if (m.templateName && e.templates().Has(m.templateName)) return true;
    return m.scene >= 0 && e.scenes().Has(m.scene);
}

void Bind(Button* b, MainController* room, void (MainController::*action)()) {
    Ref<MainController> ref(room);
    b->onClick.AddListener(room, [ref, action] {
        if (MainController* r = ref.get()) (r->*action)();
    });
}

void AddMenuButtons(GameObject* parent, MainController* room, const MenuEntry* entries, size_t count,
                    Color color, Vec2 size) {
    for (size_t i = 0; i < count; ++i) {
        const MenuEntry& m = entries[i];
        Button* b = MenuButton(parent, m.name, m.label, color);
        TranslateLabel(b, m.key);
        RectTransform::Of(b->gameObject())->sizeDelta = size;
        if (m.action)
            Bind(b, room, m.action);
        else if (m.scene >= 0)
            BindSceneButton(b->gameObject(), m.scene);
        b->gameObject()->SetActive(Available(m));
    }
}

GameObject* BuildHeader(GameObject* canvas, MainController* room) {
    GameObject* header = CreateUIObject("Header", canvas);
    RectTransform::Of(header)->Place({0, 1}, {0, 1}, {24, -24}, {520, 124});
    AddImage(header, Color::RGBA8(255, 255, 255, 235))->cornerRadius = 22;
    GameObject* person = CreateUIObject("PersonImage", header);
    RectTransform::Of(person)->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {96, 96});
    Image* personImage = AddImage(person, Color::RGBA8(255, 255, 255));
    personImage->cornerRadius = 48;
    GameObject* avatar = CreateUIObject("AvatarImage", header);
    RectTransform::Of(avatar)->Place({0, 0}, {0, 0}, {80, 8}, {44, 44});
    Image* avatarImage = AddImage(avatar, Color::RGBA8(255, 255, 255));
    avatarImage->cornerRadius = 22;
    Text* name = CreateText(header, "Nickname", "", 34, TextAnchor::MiddleLeft);
    name->bold = true;
    name->wrap = false;
    RectTransform::Of(name->gameObject())->Stretch(140, 50, 20, 14);
    Text* sub = CreateText(header, "Subtitle", "PC workshop", 22, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(sub->gameObject())->Stretch(140, 14, 20, 70);
    AddTranslator(sub, "mainRoomSubtitle");
    room->personImage = personImage;
    room->AvatarImage = avatarImage;
    room->UserName = name;
    return header;
}

GameObject* BuildMainMenu(GameObject* canvas, MainController* room) {
    GameObject* menu = CreateUIObject(MainCanvasController::kMainMenuName, canvas);
    RectTransform::Of(menu)->Place({0.5f, 0}, {0.5f, 0}, {0, 28}, {1860, 120});
    menu->AddComponent<MainMenuController>();
    menu->AddComponent<CanvasGroup>();
    auto* row = menu->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 14;
    row->childAlignment = TextAnchor::LowerCenter;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    AddMenuButtons(menu, room, kMainMenu, std::size(kMainMenu), kMenuColor, {150, 110});
    for (GameObject* b : {menu->Find("FortuneWheelButton"), menu->Find("SantaButton")})
        if (b) b->AddComponent<engine::Animation>()->playAutomatically = false;
    room->WheelButton = menu->Find("FortuneWheelButton");
    room->SantaButton = menu->Find("SantaButton");
    return menu;
}

GameObject* BuildPCMenu(GameObject* canvas, MainController* room) {
    GameObject* menu = CreateUIObject(PCContextMenuController::kObjectName, canvas);
    RectTransform::Of(menu)->Stretch();
    menu->AddComponent<CanvasGroup>()->alpha = 0;
    auto* ctl = menu->AddComponent<PCContextMenuController>();
    ctl->MBLinePrefab = "PCMenuMBLine";
    ctl->CPULinePrefab = "PCMenuCPULine";
    ctl->RAMLinePrefab = "PCMenuRAMLine";
    ctl->GPULinePrefab = "PCMenuGPULine";
    ctl->DiskLinePrefab = "PCMenuDiskLine";
    ctl->PSLinePrefab = "PCMenuPSLine";
    ctl->CoolerLinePrefab = "PCMenuCoolerLine";
    ctl->SpacePrefab = "PCMenuSpace";
    ctl->OtherPrefab = "PCMenuOther";
    ctl->WindowsOSPanel = "PCMenuWindowsOS";
    ctl->LinuxOSPanel = "PCMenuLinuxOS";
    ctl->OSPanel = "PCMenuNoOS";

    GameObject* info = CreateUIObject(PCContextMenuController::kInfoName, menu);
    RectTransform::Of(info)->Stretch();

    // Right: what the PC is made of; the left stays clear so the cases on the floor can be seen.
    GameObject* details = CreateUIObject("Details", info);
    RectTransform::Of(details)->Place({1, 1}, {1, 1}, {-24, -172}, {540, 600});
    details->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    AddImage(details, Color::RGBA8(255, 255, 255, 240))->cornerRadius = 22;
    auto* col = details->AddComponent<VerticalLayoutGroup>();
    col->padding = {20, 20, 18, 18};
    col->spacing = 6;
    col->childForceExpandHeight = false;
    Text* title = CreateText(details, "Title", "On the desk", 30, TextAnchor::MiddleLeft);
    title->bold = true;
    Fixed(title->gameObject(), 44);
    AddTranslator(title, "pcMenuOnTheDesk");
    GameObject* list = CreateUIObject("HWList", details);
    auto* rows = list->AddComponent<VerticalLayoutGroup>();
    rows->spacing = 4;
    rows->childForceExpandHeight = false;
    ctl->HWList = list;

    GameObject* rating = CreateUIObject("Rating", details);
    Fixed(rating, 56);
    rating->AddComponent<CanvasGroup>();
    rating->AddComponent<SimpleAnimations>();
    Text* rl = CreateText(rating, "Label", "Rating", 22, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(rl->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {140, 40});
    AddTranslator(rl, "pcMenuRating");
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = CreateUIObject("Star" + std::to_string(i), rating);
        RectTransform::Of(slot)->Place({0, 0.5f}, {0, 0.5f}, {150.f + 52.f * static_cast<float>(i), 0},
                                       {44, 44});
        AddImage(slot, Color::RGBA8(224, 224, 224))->cornerRadius = 10;
        GameObject* fill = CreateUIObject("Fill", slot);
        RectTransform::Of(fill)->Stretch();
        Image* f = AddImage(fill, Color::RGBA8(255, 193, 7));
        f->cornerRadius = 10;
        f->fillAmount = 0;
        f->raycastTarget = false;
        Text* glyph =
            CreateText(slot, "Glyph", "\xE2\x98\x85", 28, TextAnchor::MiddleCenter, ui_style::kTextLight);
        RectTransform::Of(glyph->gameObject())->Stretch();
        glyph->raycastTarget = false;
        ctl->Stars.emplace_back(f);
    }
    ctl->Rating = rating;

    GameObject* wear = CreateUIObject("WearIndicator", details);
    Fixed(wear, 44);
    wear->AddComponent<CanvasGroup>();
    wear->AddComponent<SimpleAnimations>();
    Text* wl = CreateText(wear, "Label", "Condition", 22, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(wl->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {140, 40});
    AddTranslator(wl, "pcMenuCondition");
    GameObject* bar = CreateUIObject("Bar", wear);
    RectTransform::Of(bar)->Stretch(150, 12, 10, 12);
    AddImage(bar, Color::RGBA8(224, 224, 224))->cornerRadius = 10;
    GameObject* value = CreateUIObject("WearIndicatorValue", wear);
    RectTransform::Of(value)->Stretch(150, 12, 10, 12);
    Image* v = AddImage(value, Color::RGBA8(76, 175, 80));
    v->cornerRadius = 10;
    v->raycastTarget = false;
    ctl->WearIndicator = wear;

    // Right: what can be done with it.
    GameObject* actions = CreateUIObject("Actions", info);
    RectTransform::Of(actions)->Place({1, 0}, {1, 0}, {-24, 28}, {300, 876});
    auto* stack = actions->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 12;
    stack->childAlignment = TextAnchor::LowerCenter;
    stack->childForceExpandHeight = false;
    AddMenuButtons(actions, room, kPCActions, std::size(kPCActions), Color::RGBA8(58, 123, 213, 240),
                   {300, 84});
    for (const auto& child : actions->children())
        Fixed(child.get(), 84);
    Button* back = MenuButton(actions, "BackButton", "Back to room", Color::RGBA8(96, 125, 139, 240));
    TranslateLabel(back, LanguageKey("pcMenuBackToRoom"));
    Fixed(back->gameObject(), 84);
    Bind(back, room, &MainController::ResetAllTableStates);

    info->SetActive(false);
    return menu;
}

// Developer aid, built only with the debug setting on: adds a random PC to the room.
void BuildDebugButton(GameObject* canvas, MainController* room) {
    Button* b = MenuButton(canvas, "DebugAddPCButton", "+ PC (debug)", Color::RGBA8(183, 28, 28, 220));
    // Bottom left: clear of the header, the counters and both menus.
    RectTransform::Of(b->gameObject())->Place({0, 0}, {0, 0}, {24, 28}, {150, 56});
    if (GameObject* t = b->gameObject()->Find("Text")) t->GetComponent<Text>()->fontSize = 18;
    Bind(b, room, &MainController::AddRandomPC);
}

void RegisterClips(AnimationClips& clips) {
    using K = Keyframe;
    const auto smooth = Interpolation::Smooth;
    AnimationClip show{"ShowPCContextMenu", 0.3f};
    show.Add(AnimProperty::Alpha, {K{0, {0, 0, 0}, smooth}, K{0.3f, {1, 0, 0}}}, "PCContextMenu");
    show.Add(AnimProperty::AnchoredPosition, {K{0, {-80, 0, 0}, smooth}, K{0.3f, {0, 0, 0}}},
             "PCContextMenu");
    clips.Register(show);
    AnimationClip hide{"HidePCContextMenu", 0.25f};
    hide.Add(AnimProperty::Alpha, {K{0, {1, 0, 0}, smooth}, K{0.25f, {0, 0, 0}}}, "PCContextMenu");
    hide.Add(AnimProperty::AnchoredPosition, {K{0, {0, 0, 0}, smooth}, K{0.25f, {-80, 0, 0}}},
             "PCContextMenu");
    hide.Add(AnimProperty::Alpha, {K{0, {0, 0, 0}, smooth}, K{0.25f, {1, 0, 0}}}, "MainMenu");
    clips.Register(hide);

    AnimationClip wheel{"WheelBouncing", 1.0f, WrapMode::Loop};
    wheel.Add(AnimProperty::Scale,
              {K{0, {1, 1, 1}, smooth}, K{0.5f, {1.1f, 1.1f, 1}, smooth}, K{1.0f, {1, 1, 1}}});
    clips.Register(wheel);
    AnimationClip santa{"SantaButtonSliding", 1.4f, WrapMode::Loop};
    santa.Add(AnimProperty::Scale, {K{0, {1, 1, 1}, smooth}, K{0.35f, {1.08f, 0.94f, 1}, smooth},
                                    K{0.7f, {0.94f, 1.08f, 1}, smooth}, K{1.4f, {1, 1, 1}}});
    clips.Register(santa);
    AnimationClip tip{"MonitorTipBlinking", 1.0f, WrapMode::Loop};
    tip.Add(AnimProperty::LocalPosition,
            {K{0, {0.35f, 1.65f, 0.2f}, smooth}, K{0.5f, {0.35f, 1.8f, 0.2f}, smooth},
             K{1.0f, {0.35f, 1.65f, 0.2f}}});
    clips.Register(tip);
}

std::vector<RoomEP> RoomPresets() {
    std::vector<RoomEP> out;
    std::vector<RoomPreset> table = GameController::DefaultRoomPresets();
    for (int i = 0; i < kRoomCount; ++i) {
        RoomEP r;
        r.prefab = "Room" + std::to_string(i);
        int capacity =
            i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)].pcCapacity : 2 * (i + 1);
        r.PCWaypoints = RoomWaypoints(capacity);
        out.push_back(std::move(r));
    }
    return out;
}

void BuildMainRoom(Scene&) {
    MainRoomParts parts;
    CreateGameController();
    CreatePrefabsController();
    BuildLights();
    parts.cameraTarget = BuildCamera();
    parts.desk = BuildDesk();

    GameObject* sceneController = GameObject::Create(MainController::kObjectName);
    auto* room = sceneController->AddComponent<MainController>();
    parts.controller = room;
    room->rooms = RoomPresets();
    for (int i = 0; i < kCaseModelCount; ++i)
        room->pcCases.push_back({"PCCase" + std::to_string(i), 0});
    for (int i = 0; i < kMonitorCount; ++i)
        room->monitors.push_back("DeskMonitor" + std::to_string(i));
    room->MonitorTipBlinking = parts.desk->Find("MonitorTip");

    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* c = canvas->gameObject();
    parts.canvas = c;
    c->AddComponent<MainCanvasController>();
    auto* canvasAnim = c->AddComponent<engine::Animation>();
    canvasAnim->playAutomatically = false;
    parts.header = BuildHeader(c, room);
    GameObject* stats = CreateUIObject("Stats", c);
    RectTransform::Of(stats)->Place({0, 1}, {0, 1}, {564, -24}, {1000, 124});
    auto* statsRow = stats->AddComponent<HorizontalLayoutGroup>();
    statsRow->spacing = 12;
    statsRow->childForceExpandWidth = false;
    parts.stats = stats;
    Button* settings = MenuButton(c, "SettingsButton", "Settings", kMenuColor);
    TranslateLabel(settings, LanguageKey("mainMenuSettings"));
    RectTransform::Of(settings->gameObject())->Place({1, 1}, {1, 1}, {-24, -24}, {150, 110});
    Ref<MainCameraController> cameraRef(parts.cameraTarget->GetComponent<MainCameraController>());
    settings->onClick.AddListener(room, [cameraRef] {
        if (auto* cam = cameraRef.get()) cam->SetSettingsState();
    });
    settings->gameObject()->SetActive(false);
    parts.settingsButton = settings->gameObject();
    parts.mainMenu = BuildMainMenu(c, room);
    parts.pcMenu = BuildPCMenu(c, room);
    GameObject* mining = CreateUIObject("MiningInfoPanel", c);
    RectTransform::Of(mining)->Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 200});
    mining->SetActive(false);
    parts.miningInfoPanel = mining;
    GameObject* layer = CreateUIObject("UserStatsLayer", c);
    RectTransform::Of(layer)->Stretch();
    layer->tag = "UserStatsLayer";
    parts.statsLayer = layer;
    if (DebugSettings::Enabled()) BuildDebugButton(c, room);

    MainRoomHooks::RunBuildSteps(parts);
}

} // namespace

// ------------------------------------------------------------------ public

void MainRoomHooks::AddBuildStep(const std::string& key, BuildStep step) {
    BuildSteps()[key] = std::move(step);
}

void MainRoomHooks::AddStartStep(const std::string& key, StartStep step) {
    StartSteps()[key] = std::move(step);
}

void MainRoomHooks::RunBuildSteps(const MainRoomParts& parts) {
    for (auto& [key, step] : BuildSteps())
        if (step) step(parts);
}

void MainRoomHooks::RunStartSteps() {
    for (auto& [key, step] : StartSteps())
        if (step) step();
}

void BindSceneButton(GameObject* button, int buildIndex) {
    if (!button) return;
    auto* actions = button->GetComponent<EditorHelperActions>();
    if (!actions) actions = button->AddComponent<EditorHelperActions>();
    if (auto* b = button->GetComponent<Button>()) actions->Bind(b, "LoadScene", "", buildIndex);
    button->SetActive(true);
}

std::vector<Monitor> DeskMonitorPresets() {
    // prefabId, model, Hz, resolution, inches, matrix, level, price in bitcoin.
    return {
        Monitor{},
        Monitor{1, "VIEWLINE 24", 75, "1920x1080", 24, "IPS", 1, 0.02f},
        Monitor{2, "QUICKVIEW 27", 144, "2560x1440", 27, "IPS", 2, 0.05f},
        Monitor{3, "ARENA 27 PRO", 240, "2560x1440", 27, "Fast IPS", 3, 0.1f},
        Monitor{4, "ARENA 32 ULTRA", 300, "3840x2160", 32, "OLED", 5, 0.2f},
        Monitor{5, "PANORAMA 34", 360, "5120x1440", 34, "QD-OLED", 7, 0.35f},
    };
}

void RegisterMainRoomScene(Engine& engine) {
    Templates& t = engine.templates();
    for (int i = 0; i < kRoomCount; ++i)
        t.Register("Room" + std::to_string(i), [i](GameObject* parent) { return BuildRoom(parent, i); });
    for (int i = 0; i < kCaseModelCount; ++i)
        t.Register("PCCase" + std::to_string(i), [i](GameObject* parent) { return BuildCase(parent, i); });
    for (int i = 0; i < kMonitorCount; ++i)
        t.Register("DeskMonitor" + std::to_string(i),
                   [i](GameObject* parent) { return BuildMonitor(parent, i); });
    RegisterPCMenuTemplates(t);
    RegisterClips(AnimationSystem::Of(engine).clips());
    engine.scenes().Register(MainController::kBuildIndex, "MainRoom", BuildMainRoom);
}

} // namespace pcw
