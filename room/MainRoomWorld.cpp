/*
 * Assembles the 3D side of the main room from solid-coloured boxes. The desk, camera and lights
 * are built straight into the scene, while rooms, cases and monitors are registered as templates
 * under a name plus an index and built when such a template is run. Each of those indexes picks a
 * row in a constant table, so the tables and the shared counts have to grow together. RoomPresets
 * produces the matching room names with the places for cases, and RegisterRoomModels also supplies
 * the clip that the desk's monitor hint refers to by name, so it has to run before those names are
 * needed.
 */
#include "room/MainRoomWorld.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/LampToggle.h"
#include "room/MainCameraController.h"
#include "room/PCCaseController.h"
#include "room/TableController.h"
#include "shell/GameController.h"

namespace pcw::main_room {

using namespace engine;

namespace {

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

// The inner faces of the room, 9.6 wide and 8 deep. Wall boxes lie wholly outside these planes, so
// furniture can be placed against them without allowing for wall thickness. The front edge gets no
// wall, and no ceiling is built either, because the camera looks in from above that side.
constexpr float kBackWallZ = 3.0f;
constexpr float kLeftWallX = -4.8f;
constexpr float kRightWallX = 4.8f;
constexpr float kFrontEdgeZ = -5.0f;

// ------------------------------------------------------------------ 3D helpers

constexpr auto& Mesh = AddSolidBox;

// A box object whose centre is at pos (local to the parent).
constexpr auto& Box = CreateSolidBox;

// Centre and size are in the object's own space. It is called on the root of things the pointer
// has to hit (floor, case, monitor, desk, lamp), not for walls or decor.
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

// One row per room level, read by BuildRoom without a range check, so it needs at least kRoomCount
// rows. The values follow the field order of RoomLook: the first row is a tiled floor, no window
// and only the plant, the last one has everything.
constexpr RoomLook kRoomLooks[] = {
    {false, 0, false, true, false, false, false, false},
    {true, 1, true, true, true, false, false, false},
    {true, 1, true, true, true, true, false, true},
    {true, 2, true, true, true, true, true, true},
};

void Floor(GameObject* room, bool wood) {
    // One collider for the whole floor, so a carried case always finds it under the pointer.
    GameObject* plane = GameObject::Create("Plane", room);
    // The plane's centre works out at (0, -0.05, -1). Half the 0.1 thickness lies below zero,
    // which puts the walking surface at exactly y = 0, the height that cases and furniture stand
    // on.
    const float w = kRightWallX - kLeftWallX, d = kBackWallZ - kFrontEdgeZ;
    const Vector3 mid{(kLeftWallX + kRightWallX) * 0.5f, -0.05f, (kBackWallZ + kFrontEdgeZ) * 0.5f};
    plane->transform.localPosition = mid;
    // Reaches 3 units past each edge (15.6 by 14), so a pointer ray that leaves the visible floor
    // still gets a hit.
    Collider(plane, {}, {w + 6.f, 0.1f, d + 6.f});
    // Neighbouring boards overlap a little, so no seam lets the background through.
    if (wood) {
        const int planks = 12;
        // 9.6 / 12 gives boards 0.8 wide, the first centred at x = -4.4. Each is drawn 0.82 wide,
        // which is the overlap of 0.02.
        const float pw = w / static_cast<float>(planks);
        for (int i = 0; i < planks; ++i) {
            float x = kLeftWallX + pw * (static_cast<float>(i) + 0.5f);
            Box("Plank" + std::to_string(i), plane, {x - mid.x, 0, 0}, {pw + 0.02f, 0.1f, d},
                i % 2 ? kOak : kOakDark);
        }
    } else {
        const int cols = 6, rows = 5;
        // Both steps come out at 1.6, so the tiles are square; changing the room's size or the
        // counts would stretch them.
        const float tw = w / static_cast<float>(cols), td = d / static_cast<float>(rows);
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                // Positions are worked out in room space and then made local to the plane by
                // taking mid away. Tile 0_0 has its centre at z = -4.2 in the room, which is -3.2
                // under the plane.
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
    // Centred 0.1 behind the plane with a thickness of 0.2, so the visible face is exactly at
    // kBackWallZ. The extra 0.2 of width, and the same on the side walls' depth, makes the walls
    // overlap in the corners and leaves no gap there.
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
        // The parts below step further into the room one after the other: the frame's face is at
        // 0.025, the glass at 0.04, the bar at 0.065. Equal depths would make the surfaces flicker
        // against each other.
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
    // The wall is behind the poster, so its layers go towards negative z: the frame's face is at
    // -0.015, the print at -0.03, the stripe at -0.04.
    poster->transform.localPosition = {-2.4f, 2.05f, kBackWallZ - 0.02f};
    Box("Frame", poster, {}, {1.1f, 0.75f, 0.03f}, kBlack);
    Box("Print", poster, {0, 0, -0.02f}, {0.98f, 0.63f, 0.02f}, Color::RGBA8(58, 123, 213));
    Box("Stripe", poster, {0, -0.1f, -0.035f}, {0.98f, 0.12f, 0.01f}, Color::RGBA8(255, 193, 7));

    if (look.rug) {
        Box("Rug", room, {-1.2f, 0.01f, 0.2f}, {3.6f, 0.02f, 2.4f}, Color::RGBA8(84, 110, 122));
        // The smaller box lies 0.002 higher, so its top wins over the rug's and the rug shows only
        // as an edge 0.15 wide around it.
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
        // Books stand 0.13 apart and are 0.1 thick, leaving gaps of 0.03. The remainder by 3
        // varies their heights: 0.30, 0.28, 0.26, then 0.30 again. The count has to match the
        // books array.
        for (int i = 0; i < 5; ++i)
            Box("Book" + std::to_string(i), shelf, {-0.7f + 0.13f * static_cast<float>(i), 0.17f, 0},
                {0.1f, 0.3f - 0.02f * static_cast<float>(i % 3), 0.22f}, books[i]);
        Box("Box", shelf, {0.55f, 0.13f, 0}, {0.4f, 0.22f, 0.24f}, Color::RGBA8(200, 170, 120));
    }
    if (look.sofa) {
        GameObject* sofa = GameObject::Create("Sofa", room);
        sofa->transform.localPosition = {3.75f, 0, 0.2f};
        // The parts are laid out with the 2.0 width along x; the quarter turn makes it run along
        // z, parallel to the right wall.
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
        // Fits between the two windows: the rack covers z from -0.4 to 0.3, while the sills end at
        // -0.4 and start again at 0.6. It is 1.9 high, so with a single window at z = 0.4 it would
        // stand in front of the glass. A look with a rack therefore needs two windows.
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

// Template body for "Room" plus level. All parts hang under the one returned object, so the whole
// room can be handled through it.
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
        // Capacity 6 gives four places in the back row and two in front. There are eight distinct
        // places; index 8 would get row 2, which uses the front row's z, and land on the place of
        // index 4. Zero capacity gives an empty list.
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

// Indexed by case model without a check, so it needs at least kCaseModelCount rows. The widest
// model is 0.55 and places are 0.95 apart, which keeps neighbours in a row from touching.
constexpr CaseModel kCaseModels[] = {
    {{0.42f, 0.92f, 0.86f}, kBlack, Color::RGBA8(0, 229, 255)},                   // tower
    {{0.38f, 0.78f, 0.78f}, Color::RGBA8(40, 44, 52), Color::RGBA8(255, 82, 82)}, // mid tower
    {{0.55f, 0.56f, 0.62f}, Color::RGBA8(34, 36, 40), Color::RGBA8(118, 255, 3)}, // cube
    {{0.46f, 1.05f, 0.95f}, kBlack, Color::RGBA8(213, 0, 249)},                   // full tower
};

} // namespace

// The body mesh's slot 0 takes the case colour; the front face is dark glass in slot 1.
GameObject* BuildCaseModel(GameObject* parent, int model) {
    // Builds looks only, with no tag, collider or controller, and is visible outside this source,
    // unlike BuildCase. The origin is at the middle of the underside, so placing a case at y = 0
    // stands it on the floor.
    const CaseModel& m = kCaseModels[model];
    GameObject* c = GameObject::Create("PCCase" + std::to_string(model), parent);
    auto* body = Mesh(c, {0, m.size.y * 0.5f, 0}, m.size, Color::RGBA8(200, 200, 200));
    // Has to land in slot 1, the one the front face is pointed at below, so it relies on the mesh
    // arriving with a single material.
    body->materials.push_back(Material::Solid(m.front));
    body->faceMaterial[MeshBox::NegZ] = 1;
    // Details are 0.01 thick, so 0.006 leaves them 0.001 proud of the body. For model 0 the body
    // ends at -0.43 and the strip at -0.441. The fan goes 0.002 further out to cover the strip
    // where they cross.
    const float front = -m.size.z * 0.5f - 0.006f;
    Box("LightStrip", c, {0, m.size.y * 0.5f, front}, {0.03f, m.size.y * 0.8f, 0.01f}, m.light);
    Box("PowerButton", c, {0, m.size.y - 0.06f, front}, {0.06f, 0.025f, 0.01f}, Color::RGBA8(230, 230, 230));
    Box("Fan", c, {0, m.size.y * 0.62f, front - 0.002f}, {m.size.x * 0.6f, m.size.x * 0.6f, 0.01f},
        Color::RGBA8(60, 64, 72));
    Box("Foot", c, {0, 0.015f, 0}, {m.size.x * 0.9f, 0.03f, m.size.z * 0.9f}, kBlack);
    return c;
}

namespace {

// The room's case: the model with the controller and the collider on its root.
GameObject* BuildCase(GameObject* parent, int model) {
    const CaseModel& m = kCaseModels[model];
    GameObject* c = BuildCaseModel(parent, model);
    c->tag = "PCCase";
    Collider(c, {0, m.size.y * 0.5f, 0}, m.size);
    auto* ctl = c->AddComponent<PCCaseController>();
    // The same height as the floor's surface and the y of the waypoints.
    ctl->groundY = 0;
    ctl->airY = 0.45f;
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

GameObject* BuildMonitor(GameObject* parent, int model) {
    const MonitorModel& m = kMonitorModels[model];
    GameObject* o = GameObject::Create("DeskMonitor" + std::to_string(model), parent);
    o->tag = MainController::kMonitorTag;
    // Local to the desk: 0.78 is the desk top's surface, so the template has to be built with the
    // desk as parent.
    o->transform.localPosition = {0.35f, 0.78f, 0.22f};
    o->transform.SetLocalEulerAngles({0, -8, 0});
    Box("Base", o, {0, 0.012f, 0.02f}, {0.28f, 0.024f, 0.2f}, kMetal);
    Box("Neck", o, {0, 0.16f, 0.06f}, {0.05f, 0.28f, 0.04f}, kMetal);
    // Keeps the lower edge of the bezel at 0.2 for each model, so larger screens grow upwards
    // only. Model 0 is centred at 0.37 and ends at 0.54.
    const float cy = 0.2f + m.height * 0.5f;
    Box("Bezel", o, {0, cy, 0}, {m.width, m.height, 0.04f}, kBlack);
    Box("Screen", o, {0, cy, -0.022f}, {m.width - 0.03f, m.height - 0.03f, 0.005f}, m.screen);
    Box("Glow", o, {0, cy - m.height * 0.25f, -0.026f}, {m.width * 0.6f, 0.03f, 0.003f},
        Color::RGBA8(225, 245, 254));
    // Taps on the monitor reach the desk, which opens the monitor upgrade.
    Collider(o, {0, cy * 0.5f + 0.05f, 0}, {m.width, cy + m.height * 0.5f, 0.2f});
    return o;
}

} // namespace

// ------------------------------------------------------------------ desk, lamp, camera

GameObject* BuildDesk() {
    GameObject* desk = GameObject::Create("Desk");
    desk->tag = TableController::kTag;
    desk->transform.localPosition = {1.6f, 0, 2.45f};
    auto* table = desk->AddComponent<TableController>();
    // In the desk's space, with y on the desk top: 0.75 plus half of the 0.06 board is 0.78. The
    // same figure is used for the lamp and the monitors, so a change in desk height has to reach
    // them all.
    table->PCPosition = {-0.85f, 0.78f, 0.0f};
    table->PCRotation = {0, -20, 0}; // approached as 340, the short way round
    Collider(desk, {0, 0.39f, 0}, {2.8f, 0.78f, 1.0f});
    Box("Top", desk, {0, 0.75f, 0}, {2.8f, 0.06f, 1.0f}, kDeskTop);
    Box("LegFL", desk, {-1.34f, 0.36f, -0.44f}, {0.06f, 0.72f, 0.06f}, kMetal);
    Box("LegBL", desk, {-1.34f, 0.36f, 0.44f}, {0.06f, 0.72f, 0.06f}, kMetal);
    // Carries the right end in place of legs; like them it ends at 0.72, the underside of the top.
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
    // Starts at the desk top, just where the desk's collider ends, so the two do not overlap and a
    // tap on the lamp is not taken by the desk.
    Collider(lamp, {0, 0.32f, -0.05f}, {0.3f, 0.64f, 0.4f});
    Box("Base", lamp, {0, 0.015f, 0}, {0.22f, 0.03f, 0.22f}, kBlack);
    Box("Arm", lamp, {0, 0.28f, 0}, {0.035f, 0.52f, 0.035f}, kMetal);
    Box("Head", lamp, {0, 0.55f, -0.12f}, {0.16f, 0.08f, 0.26f}, Color::RGBA8(251, 192, 45));
    Box("Bulb", lamp, {0, 0.505f, -0.16f}, {0.1f, 0.02f, 0.12f}, Color::RGBA8(255, 249, 196));
    // Named through LampToggle's own constant, so the component and this object cannot drift
    // apart.
    GameObject* spot = GameObject::Create(LampToggle::kLightName, lamp);
    spot->transform.localPosition = {0, 0.5f, -0.18f};
    spot->transform.SetLocalEulerAngles({63, 190, 0});
    auto* light = spot->AddComponent<Light>();
    light->type = Light::Type::Spot;
    // The light is 1.28 above the floor, so a range of 1.1 ends before reaching it.
    light->range = 1.1f;
    light->spotAngle = 120.f;
    light->intensity = 1.2f;
    light->color = Color::RGBA8(255, 236, 200);

    // The hint over the monitor, shown until the monitor upgrade was opened once.
    GameObject* tip = GameObject::Create("MonitorTip", desk);
    // High enough for the tallest monitor, whose top is at 1.44 in desk space; the hint's lower
    // end is at 1.59. The clip writes this same position, so a move has to be made in its
    // keyframes too.
    tip->transform.localPosition = {0.35f, 1.65f, 0.2f};
    Box("Arrow", tip, {0, 0.08f, 0}, {0.06f, 0.16f, 0.06f}, Color::RGBA8(255, 193, 7));
    Box("Point", tip, {0, -0.03f, 0}, {0.14f, 0.06f, 0.14f}, Color::RGBA8(255, 193, 7));
    auto* anim = tip->AddComponent<engine::Animation>();
    // Looked up by name, so it has to equal the name of the clip registered in RegisterRoomModels.
    anim->clip = "MonitorTipBlinking";
    tip->SetActive(false);
    return desk;
}

// Places for the camera target, not the camera. All have y = 0, so going from one view to another
// slides the camera without changing its height.
constexpr Vector3 kMainView{-0.3f, 0, 0.9f};
constexpr Vector3 kPCView{0.1f, 0, 2.9f};
constexpr Vector3 kSettingsView{-2.6f, 0, 1.2f};

GameObject* BuildCamera() {
    GameObject* target = GameObject::Create(MainCameraController::kObjectName);
    // Starts at the main view's own vector, so there is no move to make when the room opens.
    target->transform.localPosition = kMainView;
    auto* ctl = target->AddComponent<MainCameraController>();
    ctl->MainStateVector = kMainView;
    ctl->PCContextMenuStateVector = kPCView;
    ctl->SettingsStateVector = kSettingsView;
    ctl->transitionCameraSpeed = 12.f;
    GameObject* cam = GameObject::Create("Main Camera", target);
    cam->tag = "MainCamera";
    // A fixed offset from the target, which is what moves. Looking down at 40 degrees from a
    // height of 5, the line of sight meets the floor about 5.96 ahead, or 0.16 past the target, so
    // the target's position is roughly the middle of the picture.
    cam->transform.localPosition = {0, 5.0f, -5.8f};
    cam->transform.SetLocalEulerAngles({40, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 52.f;
    return target;
}

void BuildLights() {
    // The designated initialisers have to stay in the order in which the struct declares its
    // fields.
    AddRoomLights({.sunAngles = {52, 35, 0},
                   .sunIntensity = 0.55f,
                   .sunColor = Color::RGBA8(255, 248, 235),
                   .ceiling = {-0.5f, 3.0f, 0.2f},
                   .ceilingIntensity = 0.35f});
}

std::vector<RoomEP> RoomPresets() {
    std::vector<RoomEP> out;
    std::vector<RoomPreset> table = GameController::DefaultRoomPresets();
    for (int i = 0; i < kRoomCount; ++i) {
        RoomEP r;
        // Has to match the template name registered for the same index in RegisterRoomModels.
        r.prefab = "Room" + std::to_string(i);
        // Rooms beyond the end of the preset table fall back to 2, 4, 6 and 8 places; the last of
        // these uses up all the distinct places RoomWaypoints has.
        int capacity =
            i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)].pcCapacity : 2 * (i + 1);
        r.PCWaypoints = RoomWaypoints(capacity);
        out.push_back(std::move(r));
    }
    return out;
}

void RegisterRoomModels(Engine& engine) {
    Templates& t = engine.templates();
    for (int i = 0; i < kRoomCount; ++i)
        t.Register("Room" + std::to_string(i), [i](GameObject* parent) { return BuildRoom(parent, i); });
    for (int i = 0; i < kCaseModelCount; ++i)
        t.Register("PCCase" + std::to_string(i), [i](GameObject* parent) { return BuildCase(parent, i); });
    for (int i = 0; i < kMonitorCount; ++i)
        t.Register("DeskMonitor" + std::to_string(i),
                   [i](GameObject* parent) { return BuildMonitor(parent, i); });

    using K = Keyframe;
    const auto smooth = Interpolation::Smooth;
    AnimationClip tip{"MonitorTipBlinking", 1.0f, WrapMode::Loop};
    // Rises by 0.15 and returns within a second. The first and last keys are equal, so the loop
    // has no jump.
    tip.Add(AnimProperty::LocalPosition,
            {K{0, {0.35f, 1.65f, 0.2f}, smooth}, K{0.5f, {0.35f, 1.8f, 0.2f}, smooth},
             K{1.0f, {0.35f, 1.65f, 0.2f}}});
    AnimationSystem::Of(engine).clips().Register(tip);
}

} // namespace pcw::main_room
