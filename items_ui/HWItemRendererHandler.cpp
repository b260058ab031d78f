/*
 * Sets up a small scene of hardware models put together from boxes, with its own camera that draws
 * into the texture handed out by texture(). BuildView creates a group per item type and the models
 * inside it, all switched off; a model holds just a build function until it is first enabled, when
 * HWItemModel::OnEnable makes its boxes. Render switches on the group named by the item type,
 * picks a model by position or by name and moves the camera to that type's spot. Names and
 * creation order are therefore both part of how models are found.
 */
#include "items_ui/HWItemRendererHandler.h"

#include <algorithm>
#include <cmath>

#include "core/HardWareDB.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[HW ITEM RENDERER] " + line);
}

// The parts must lie in 0 to 255: the casts wrap larger numbers, so 256 would become 0.
Color C(int r, int g, int b) {
    return Color::RGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// One box of a model: its own object under the model, centred and sized in the model's space.
MeshBox* Box(GameObject& parent, const char* name, Vector3 center, Vector3 size, Color color) {
    GameObject* o = GameObject::Create(name, &parent);
    auto* mesh = o->AddComponent<MeshBox>();
    mesh->center = center;
    mesh->size = size;
    mesh->materials = {Material::Solid(color)};
    return mesh;
}

// A square fan seen from the front: frame, dark blades square and a hub, facing -z.
void Fan(GameObject& m, Vector3 c, float size, float z, Color frame, Color blades) {
    // The caller's z must put the blades in front of the frame. For the power supply the frame is
    // centred at -0.46 and 0.02 thick, so its face is at -0.47; blades centred there, 0.01 thick,
    // stand out by 0.005. The hub goes another 0.01 forward to stay visible.
    Box(m, "FanFrame", c, {size, size, 0.02f}, frame);
    Box(m, "FanBlades", {c.x, c.y, z}, {size * 0.84f, size * 0.84f, 0.01f}, blades);
    Box(m, "FanHub", {c.x, c.y, z - 0.01f}, {size * 0.3f, size * 0.3f, 0.01f}, frame);
}

struct Palette {
    Color main, accent, trim;
};
// Eight finishes the icon numbers walk through, so neighbouring models look apart.
const Palette kPalettes[HWItemRendererHandler::kModelsPerGroup] = {
    {C(38, 41, 48), C(229, 57, 53), C(180, 184, 190)},  {C(236, 239, 241), C(30, 136, 229), C(120, 124, 130)},
    {C(33, 33, 33), C(0, 200, 83), C(200, 200, 200)},   {C(55, 71, 79), C(255, 145, 0), C(176, 190, 197)},
    {C(26, 35, 126), C(0, 229, 255), C(197, 202, 233)}, {C(66, 66, 66), C(213, 0, 249), C(189, 189, 189)},
    {C(245, 245, 245), C(255, 214, 0), C(97, 97, 97)},  {C(62, 39, 35), C(255, 111, 0), C(215, 204, 200)},
};
// Takes any index, negative ones too: 9 gives 1, and -1 gives -1 + 8 = 7. A bare % would leave -1,
// which turns into a huge number when cast to size_t.
const Palette& PaletteOf(int index) {
    return kPalettes[static_cast<size_t>(((index % 8) + 8) % 8)];
}

void BuildCase(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    // Three heights take turns: 1.1, 1.18 and 1.26, so icon 4 is 1.18 high. The front, glass,
    // glow, button and vents are derived from h and follow it.
    const float h = 1.1f + 0.08f * static_cast<float>(i % 3);
    Box(m, "Body", {0, 0, 0}, {0.5f, h, 1.0f}, p.main);
    Box(m, "Front", {0, 0, -0.51f}, {0.48f, h - 0.04f, 0.02f}, p.trim);
    Box(m, "Glass", {0.251f, 0.02f, 0.02f}, {0.01f, h - 0.2f, 0.8f}, C(120, 150, 170));
    // Front parts are layered towards -z, where the camera is. The front's face lies at -0.52 and
    // the glow reaches -0.528; with equal faces the two would flicker.
    Box(m, "Glow", {0.0f, 0.05f, -0.523f}, {0.03f, h - 0.3f, 0.01f}, p.accent);
    Box(m, "Button", {0.0f, h * 0.5f - 0.08f, -0.525f}, {0.08f, 0.04f, 0.01f}, p.accent);
    for (int k = 0; k < 3; ++k)
        Box(m, "TopVent", {0, h * 0.5f + 0.005f, -0.3f + 0.3f * static_cast<float>(k)}, {0.36f, 0.01f, 0.2f},
            C(20, 20, 20));
}

void BuildBoard(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    // Odd numbers get a near-black board and even ones a green board; the palette colours the
    // parts on it.
    const Color pcb = i % 2 ? C(24, 24, 28) : C(27, 94, 32);
    Box(m, "PCB", {0, 0, 0}, {1.0f, 1.2f, 0.04f}, pcb);
    Box(m, "Socket", {-0.05f, 0.25f, -0.04f}, {0.28f, 0.28f, 0.05f}, C(190, 190, 190));
    Box(m, "SocketPad", {-0.05f, 0.25f, -0.07f}, {0.18f, 0.18f, 0.01f}, C(230, 200, 90));
    // The slots stand at x 0.22, 0.275, 0.33 and 0.385 in alternating colours, so the first
    // matches the third and the second the fourth.
    for (int k = 0; k < 4; ++k)
        Box(m, "RAMSlot", {0.22f + 0.055f * static_cast<float>(k), 0.25f, -0.035f}, {0.03f, 0.55f, 0.03f},
            k % 2 ? p.trim : p.accent);
    for (int k = 0; k < 2; ++k)
        Box(m, "PCIeSlot", {-0.08f, -0.18f - 0.22f * static_cast<float>(k), -0.035f}, {0.62f, 0.04f, 0.03f},
            C(60, 60, 60));
    Box(m, "Chipset", {0.28f, -0.35f, -0.05f}, {0.2f, 0.2f, 0.06f}, p.accent);
    Box(m, "IOShield", {-0.42f, 0.38f, -0.07f}, {0.14f, 0.4f, 0.1f}, p.trim);
    Box(m, "VRM", {-0.05f, 0.48f, -0.05f}, {0.42f, 0.08f, 0.06f}, p.trim);
}

void BuildCPU(GameObject& m, const std::string& maker, int i) {
    // RMD alone has its own colour; any other maker, including those added from the catalogue,
    // gets the blue.
    const Color brand = maker == "RMD" ? C(230, 81, 0) : C(21, 101, 192);
    Box(m, "Substrate", {0, 0, 0}, {0.6f, 0.6f, 0.05f}, C(46, 125, 50));
    Box(m, "Spreader", {0, 0, -0.045f}, {0.46f, 0.46f, 0.04f}, C(196, 200, 206));
    Box(m, "Brand", {0, 0.1f, -0.068f}, {0.3f, 0.06f, 0.005f}, brand);
    // The icon number changes nothing but the width of this bar: 0.18 for 0, 0.24 for 3, and 0.18
    // again for 4.
    Box(m, "Model", {0, -0.02f, -0.068f}, {0.18f + 0.02f * static_cast<float>(i % 4), 0.03f, 0.005f},
        C(90, 90, 90));
    Box(m, "Notch", {-0.27f, -0.27f, -0.03f}, {0.04f, 0.04f, 0.01f}, C(230, 200, 90));
}

void BuildVideoCard(GameObject& m, int i, bool santa) {
    // A copy, because the Santa variant replaces the colours and the shared palettes must stay as
    // they are.
    Palette p = PaletteOf(i);
    if (santa) p = {C(198, 40, 40), C(255, 255, 255), C(46, 125, 50)};
    // Even numbers get two fans on a card 1.2 wide, odd ones three on a card 1.3 wide.
    const int fans = 2 + i % 2;
    const float w = 1.2f + 0.1f * static_cast<float>(fans - 2);
    Box(m, "PCB", {0, 0, 0.06f}, {w, 0.42f, 0.03f}, C(30, 30, 30));
    Box(m, "Shroud", {0, 0.01f, -0.02f}, {w, 0.4f, 0.12f}, p.main);
    const float step = w / static_cast<float>(fans);
    // A fan sits in the middle of its equal share of the width. With two fans the step is 0.6,
    // giving centres at -0.3 and 0.3; with three it is about 0.433, giving -0.433, 0 and 0.433.
    for (int k = 0; k < fans; ++k)
        Fan(m, {-w * 0.5f + step * (static_cast<float>(k) + 0.5f), 0.01f, -0.085f}, 0.32f, -0.095f, p.trim,
            C(25, 25, 25));
    Box(m, "Stripe", {0, 0.2f, -0.081f}, {w * 0.9f, 0.02f, 0.01f}, p.accent);
    Box(m, "Bracket", {-w * 0.5f - 0.02f, 0.0f, 0.03f}, {0.02f, 0.5f, 0.16f}, C(200, 200, 200));
    Box(m, "Connector", {-0.1f, -0.23f, 0.06f}, {0.6f, 0.05f, 0.02f}, C(230, 190, 70));
    if (santa) Box(m, "Bow", {w * 0.25f, 0.2f, -0.09f}, {0.14f, 0.1f, 0.02f}, C(255, 214, 0));
}

void BuildRAM(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    // Two sticks: the second stands 0.12 further back and 0.05 higher, so its top edge shows above
    // the first.
    for (int s = 0; s < 2; ++s) {
        const float z = 0.12f * static_cast<float>(s);
        const float y = 0.05f * static_cast<float>(s);
        Box(m, "PCB", {0, y, z}, {1.3f, 0.3f, 0.03f}, C(27, 94, 32));
        Box(m, "Spreader", {0, y + 0.03f, z - 0.025f}, {1.24f, 0.26f, 0.02f}, p.main);
        Box(m, "Fin", {0, y + 0.18f, z}, {1.24f, 0.06f, 0.05f}, p.accent);
        Box(m, "Contacts", {0, y - 0.14f, z - 0.018f}, {1.2f, 0.03f, 0.005f}, C(230, 190, 70));
    }
}

void BuildHDD(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    Box(m, "Body", {0, 0, 0}, {0.7f, 1.0f, 0.12f}, C(176, 180, 186));
    // The layers start at or slightly inside the face of the one below: the body ends at z -0.06,
    // the lid at -0.07, the label at -0.0745 and the stripe at -0.0785. Moving one part means
    // checking the others against it.
    Box(m, "Lid", {0, 0.05f, -0.065f}, {0.62f, 0.82f, 0.01f}, C(210, 213, 218));
    Box(m, "Label", {0, 0.15f, -0.072f}, {0.5f, 0.36f, 0.005f}, p.main);
    Box(m, "LabelStripe", {0, 0.28f, -0.076f}, {0.5f, 0.05f, 0.005f}, p.accent);
    Box(m, "Spindle", {0, -0.2f, -0.072f}, {0.16f, 0.16f, 0.005f}, C(140, 144, 150));
    Box(m, "Board", {0, -0.47f, 0.0f}, {0.6f, 0.06f, 0.13f}, C(27, 94, 32));
}

void BuildSSD(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    if (i % 2) { // an M.2 stick
        Box(m, "PCB", {0, 0, 0}, {1.2f, 0.24f, 0.02f}, C(24, 24, 28));
        for (int k = 0; k < 3; ++k)
            Box(m, "Chip", {-0.3f + 0.3f * static_cast<float>(k), 0, -0.02f}, {0.22f, 0.16f, 0.02f},
                C(40, 40, 44));
        Box(m, "Label", {0.05f, 0, -0.035f}, {0.7f, 0.12f, 0.005f}, p.accent);
        Box(m, "Key", {-0.6f, 0, 0}, {0.06f, 0.2f, 0.02f}, C(230, 190, 70));
        return;
    }
    // Even numbers arrive here and get the flat drive box.
    Box(m, "Body", {0, 0, 0}, {0.7f, 1.0f, 0.07f}, p.main);
    Box(m, "Label", {0, 0.05f, -0.04f}, {0.58f, 0.7f, 0.005f}, p.trim);
    Box(m, "Band", {0, 0.3f, -0.045f}, {0.58f, 0.12f, 0.005f}, p.accent);
    Box(m, "Port", {0, -0.5f, 0}, {0.4f, 0.04f, 0.04f}, C(40, 40, 40));
}

void BuildSupply(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    Box(m, "Body", {0, 0, 0}, {1.0f, 0.6f, 0.9f}, C(40, 42, 48));
    Fan(m, {0.0f, 0.0f, -0.46f}, 0.5f, -0.47f, p.trim, C(20, 20, 20));
    Box(m, "Label", {0.501f, 0.0f, 0.0f}, {0.01f, 0.4f, 0.6f}, p.accent);
    // Clear of the fan, whose frame ends at x -0.25 while the switch begins at -0.31 and runs
    // further left.
    Box(m, "Switch", {-0.35f, 0.18f, -0.455f}, {0.08f, 0.1f, 0.02f}, C(200, 30, 30));
    for (int k = 0; k < 3; ++k)
        Box(m, "Cable", {-0.53f, -0.15f + 0.12f * static_cast<float>(k), 0.2f}, {0.08f, 0.05f, 0.05f},
            k == 0 ? C(230, 190, 70) : C(25, 25, 25));
}

void BuildCooler(GameObject& m, int i) {
    const Palette& p = PaletteOf(i);
    // Numbers 2, 5, 8 and so on take this shape; the others fall through to the tower below.
    if (i % 3 == 2) { // a box cooler: a low square with a round-ish fan on top, facing the camera
        Box(m, "Base", {0, 0, 0.1f}, {0.8f, 0.8f, 0.2f}, C(160, 164, 170));
        Fan(m, {0, 0, -0.01f}, 0.66f, -0.02f, p.main, C(30, 30, 30));
        Box(m, "Ring", {0, 0, -0.03f}, {0.2f, 0.2f, 0.01f}, p.accent);
        return;
    }
    Box(m, "Base", {0, -0.55f, 0}, {0.4f, 0.06f, 0.4f}, C(200, 120, 60));
    // Nine fins from y -0.4 to 0.48. The cap centred at 0.5 covers the top one, so another fin
    // would stick out above it.
    for (int k = 0; k < 9; ++k)
        Box(m, "Fin", {0, -0.4f + 0.11f * static_cast<float>(k), 0.0f}, {0.9f, 0.03f, 0.45f},
            C(196, 200, 206));
    // The pipes run from y -0.55, inside the base, up to 0.45, and so join the base to the fins.
    for (int k = 0; k < 3; ++k)
        Box(m, "HeatPipe", {-0.2f + 0.2f * static_cast<float>(k), -0.05f, 0.12f}, {0.04f, 1.0f, 0.04f},
            C(210, 130, 70));
    Fan(m, {0, -0.03f, -0.25f}, 0.8f, -0.26f, p.main, C(30, 30, 30));
    Box(m, "Cap", {0, 0.5f, 0}, {0.92f, 0.04f, 0.47f}, p.accent);
}

// Each group's spot: the camera pitched down a little, far enough to take in the group's models.
engine::Vector3 Spot(float distance) {
    // Must equal the 12 degree tilt given to the camera in BuildView, so that it looks straight at
    // the origin from any distance. For a distance of 3 the spot is about y 0.62 and z -2.93.
    constexpr float kPitch = 12.f * kDeg2Rad;
    return {0, distance * std::sin(kPitch), -distance * std::cos(kPitch)};
}

// Stores the build function without running it, and leaves the model off, so boxes are made just
// for models that get shown.
GameObject* AddModel(GameObject& group, std::string name, std::function<void(GameObject&)> build) {
    GameObject* model = GameObject::Create(std::move(name), &group);
    model->AddComponent<HWItemModel>()->build = std::move(build);
    model->SetActive(false);
    return model;
}

// The CPU models by name ("3_INTOL"): every maker of the catalogue's processors, and the two the
// drawn icons know, at every icon number.
std::vector<std::string> CpuMakers() {
    // The two fixed makers come first, so their models keep the same child positions whatever the
    // catalogue holds; other makers follow in catalogue order.
    std::vector<std::string> makers{"INTOL", "RMD"};
    // A maker is listed once, however many processors it has; a repeat would create models with
    // the same names.
    for (const CPU& cpu : HardWareDB::cpus())
        if (std::find(makers.begin(), makers.end(), cpu.manufacturer) == makers.end())
            makers.push_back(cpu.manufacturer);
    return makers;
}

GameObject* BuildView(GameObject* parent) {
    GameObject* root = GameObject::Create(HWItemRendererHandler::kTemplate, parent);
    auto* handler = root->AddComponent<HWItemRendererHandler>();

    GameObject* plane = GameObject::Create("Plane", root);
    // The turn is on the shared parent, so models in all groups show a side as well as the front.
    plane->transform.SetLocalEulerAngles({0, 32, 0});
    handler->Plane = plane;
    using Builder = void (*)(GameObject&, int);
    // Indexed by the place in kGroups, so both lists must keep the same order. The two null places
    // have to be those of CPU and VideoCards, which are chosen by name below because their
    // builders take more arguments; another group there would call a null pointer when its model
    // is first enabled.
    const Builder positional[] = {BuildCase, BuildBoard, nullptr,     nullptr,    BuildRAM,
                                  BuildHDD,  BuildSSD,   BuildSupply, BuildCooler};
    for (size_t g = 0; g < HWItemRendererHandler::kGroups.size(); ++g) {
        GameObject* group = GameObject::Create(HWItemRendererHandler::kGroups[g], plane);
        // Off before it gets its models, so nothing shows until ShowGroup picks a group.
        group->SetActive(false);
        const std::string name = group->name;
        if (name == "CPU") {
            // The build function copies the maker's name, since this list is gone by the time a
            // model is first enabled.
            for (const std::string& maker : CpuMakers())
                for (int i = 0; i < HWItemRendererHandler::kModelsPerGroup; ++i)
                    AddModel(*group, std::to_string(i) + "_" + maker,
                             [maker, i](GameObject& m) { BuildCPU(m, maker, i); });
        } else if (name == "VideoCards") {
            for (int i = 0; i < HWItemRendererHandler::kModelsPerGroup; ++i)
                AddModel(*group, std::to_string(i), [i](GameObject& m) { BuildVideoCard(m, i, false); });
            // Added after the plain cards, so low positions give plain ones; the Santa cards have
            // later positions or are found by name, such as "3_SANTA".
            for (int i = 0; i < HWItemRendererHandler::kModelsPerGroup; ++i)
                AddModel(*group, std::to_string(i) + "_SANTA",
                         [i](GameObject& m) { BuildVideoCard(m, i, true); });
        } else {
            // The capture copies the function pointer out of the local array, which no longer
            // exists when the model is built.
            for (int i = 0; i < HWItemRendererHandler::kModelsPerGroup; ++i)
                AddModel(*group, std::to_string(i), [b = positional[g], i](GameObject& m) { b(m, i); });
        }
    }

    GameObject* cam = GameObject::Create("Camera", root);
    cam->transform.SetLocalEulerAngles({12, 0, 0});
    cam->transform.localPosition = Spot(3.f);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 35.f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50.f;
    // With its own target the camera draws into this 480 by 360 texture, a 4:3 picture.
    camera->targetTexture = std::make_shared<RenderTexture>(480, 360);
    handler->Camera = cam;

    GameObject* key = GameObject::Create("KeyLight", root);
    key->transform.SetLocalEulerAngles({40, -35, 0});
    key->AddComponent<Light>()->intensity = 0.75f;
    // A weaker light from another direction, 0.3 against 0.75, which lifts faces the key light
    // leaves dark.
    GameObject* fill = GameObject::Create("FillLight", root);
    fill->transform.SetLocalEulerAngles({10, 140, 0});
    auto* fillLight = fill->AddComponent<Light>();
    fillLight->intensity = 0.3f;

    // The names must match the item types passed to Render. Distances follow model size: the CPU,
    // 0.6 wide, is viewed from 1.35, the much larger case from 3.0.
    handler->cameraOptions = {
        {"BodyTypes", Spot(3.0f)},  {"MB", Spot(2.7f)},  {"CPU", Spot(1.35f)},
        {"VideoCards", Spot(2.0f)}, {"RAM", Spot(1.9f)}, {"HDD", Spot(2.3f)},
        {"SSD", Spot(2.2f)},        {"PS", Spot(2.1f)},  {"Cooler", Spot(2.5f)},
    };
    return root;
}

} // namespace

void HWItemModel::OnEnable() {
    if (!build) return;
    // The function is moved out and the member cleared before the call, so a later enabling, even
    // one during the build, finds nothing to do and the boxes aren't made twice. The explicit null
    // is needed because a moved-from std::function has no specified content.
    auto b = std::move(build);
    build = nullptr;
    b(*gameObject());
}

// Switches all groups off before searching, so an unknown type leaves the view empty and returns
// null.
GameObject* HWItemRendererHandler::ShowGroup(const std::string& itemType) {
    GameObject* plane = Plane.get();
    if (!plane) return nullptr;
    shown_.reset();
    for (const auto& group : plane->children())
        group->SetActive(false);
    for (const auto& group : plane->children())
        if (group->name == itemType) {
            group->SetActive(true);
            return group.get();
        }
    Log("No model group \"" + itemType + "\"; the view stays empty");
    return nullptr;
}

// Switching the model on lets HWItemModel::OnEnable build its boxes the first time. ShowGroup has
// already enabled the parent group by then.
void HWItemRendererHandler::Show(GameObject* model) {
    if (!model) return;
    model->SetActive(true);
    shown_ = model;
}

// The index is the child position, which is creation order. In the CPU group it runs through the
// INTOL models first, then RMD. A negative index or one past the end falls back to the first
// model.
void HWItemRendererHandler::Render(const std::string& itemType, int iconIndex) {
    GameObject* group = ShowGroup(itemType);
    if (group) {
        if (iconIndex >= 0 && iconIndex < group->childCount()) {
            Show(group->Child(iconIndex));
        } else {
            Log("No model " + std::to_string(iconIndex) + " in \"" + itemType + "\"; the first one shows");
            Show(group->Child(0));
        }
    }
    SetUpCamera(itemType);
}

// Here iconPath is compared with the model's whole name, such as "3_INTOL". The first match is
// kept, and without one the first model is used.
void HWItemRendererHandler::Render(const std::string& itemType, const std::string& iconPath) {
    GameObject* group = ShowGroup(itemType);
    if (group) {
        GameObject* model = nullptr;
        for (const auto& child : group->children())
            if (!model && child->name == iconPath) model = child.get();
        if (!model) {
            Log("No model \"" + iconPath + "\" in \"" + itemType + "\"; the first one shows");
            model = group->Child(0);
        }
        Show(model);
    }
    SetUpCamera(itemType);
}

// Moves the camera but doesn't turn it, so positions in cameraOptions must suit the fixed tilt, as
// those from Spot do. A type without an entry leaves the camera where it was.
void HWItemRendererHandler::SetUpCamera(const std::string& itemType) {
    GameObject* cam = Camera.get();
    if (!cam) return;
    for (const HWIconCameraRenderOptions& o : cameraOptions)
        if (o.category == itemType) {
            cam->transform.localPosition = o.cameraPosition;
            return;
        }
}

// Null when the camera object or its component is missing. The shared pointer lets a holder keep
// the texture after the view is gone.
std::shared_ptr<RenderTexture> HWItemRendererHandler::texture() const {
    GameObject* cam = Camera.get();
    auto* c = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    return c ? c->targetTexture : nullptr;
}

void HWItemRendererHandler::RegisterTemplates(engine::Engine& engine) {
    engine.templates().Register(kTemplate, BuildView);
}

} // namespace pcw
