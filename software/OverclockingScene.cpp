// The overclocking scene: a workshop table with the player's monitor and the PC's turning case, and
// the card of the three clock sliders with Reset, Apply and Close.
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "room/MainRoomWorld.h"
#include "room/RoomMenus.h"
#include "shell/BackKey.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "software/OverclockingController.h"
#include "software/SoftwareController.h"

namespace pcw {
namespace {

using namespace engine;

constexpr Color kWall = Color::RGBA8(214, 220, 230);
constexpr Color kFloor = Color::RGBA8(120, 128, 140);
constexpr Color kBenchTop = Color::RGBA8(48, 52, 60);
constexpr Color kMetal = Color::RGBA8(28, 30, 36);
constexpr Color kGlow = Color::RGBA8(255, 112, 67);
// Alpha 242 of 255 is about 95 percent, so a little of the workshop shows through the card.
constexpr Color kCard = Color::RGBA8(255, 255, 255, 242);
constexpr Color kInk = Color::RGBA8(38, 42, 52);
constexpr Color kMuted = Color::RGBA8(120, 126, 138);
constexpr Color kApply = Color::RGBA8(229, 81, 47);
constexpr Color kReset = Color::RGBA8(96, 125, 139);
// Set as the table's local scale, so it multiplies the positions and sizes of everything parented
// to it. The bench top, 0.7 wide at height 0.19, becomes 2.8 wide at 0.76.
constexpr float kTableScale = 4.0f;

// Default arguments do not carry through a reference to a function, so a call by this short name
// has to give every argument.
constexpr auto& Box3 = CreateSolidBox;

// Builds the lights, the room, the bench and the camera. The table is the one object returned,
// because the controller needs it as the parent of the monitor and the case.
GameObject* BuildWorld() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles({50, 30, 0});
    auto* s = sun->AddComponent<Light>();
    s->intensity = 0.55f;
    GameObject* lamp = GameObject::Create("Bench Light");
    lamp->transform.localPosition = {-0.5f, 2.4f, -1.0f};
    auto* l = lamp->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->range = 6.f;
    l->intensity = 0.5f;
    l->color = Color::RGBA8(255, 236, 220);

    GameObject* room = GameObject::Create("Overclocking Room");
    Box3("Floor", room, {0, -0.02f, 0}, {12, 0.04f, 10}, kFloor);
    Box3("BackWall", room, {0, 2.0f, 2.2f}, {12, 4.0f, 0.1f}, kWall);
    // The wall's front face is at 2.2 - 0.05 = 2.15 and the stripe reaches from 2.13 to 2.15, so
    // it lies on the wall without sinking into it.
    Box3("Stripe", room, {0, 1.6f, 2.14f}, {12, 0.06f, 0.02f}, kGlow);

    GameObject* table = GameObject::Create("WorkshopTable");
    table->transform.localPosition = {0, 0, 0.6f};
    table->transform.localScale = {kTableScale, kTableScale, kTableScale};
    // The bench is the first child: the monitor and the case model follow it.
    GameObject* bench = GameObject::Create("Bench", table);
    Box3("Top", bench, {0, 0.19f, 0}, {0.7f, 0.01f, 0.3f}, kBenchTop);
    // The low bit of i picks the side and i < 2 picks the front or back pair: leg 1 stands at x
    // 0.33, z -0.13 and leg 2 at x -0.33, z 0.13. A leg reaches from 0 to 0.185, exactly where the
    // top's underside begins.
    for (int i = 0; i < 4; ++i)
        Box3("Leg" + std::to_string(i), bench, {i % 2 ? 0.33f : -0.33f, 0.0925f, i < 2 ? -0.13f : 0.13f},
             {0.02f, 0.185f, 0.02f}, kMetal);
    // The top ends at 0.195 and the mat fills 0.195 to 0.196, so the two surfaces do not share a
    // plane and flicker.
    Box3("Mat", bench, {-0.12f, 0.1955f, -0.02f}, {0.2f, 0.001f, 0.14f}, kGlow);

    GameObject* target = GameObject::Create("Camera Target");
    // As a child of the target, the camera has a position that is an offset from it; moving or
    // turning the target carries the camera along.
    GameObject* cam = GameObject::Create("Main Camera", target);
    cam->tag = "MainCamera";
    // The camera stands to the right of the table's middle, which moves the table into the left
    // part of the picture, away from the card on the right edge.
    cam->transform.localPosition = {0.9f, 2.5f, -4.8f};
    cam->transform.SetLocalEulerAngles({22, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50.f;
    return table;
}

// A label that takes no taps, so it cannot block the button or slider it lies on. A null key means
// the text has no translation; it is turned into an empty string here because a std::string must
// not be made from a null pointer.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, const char* key, float size,
            Vec2 anchor, Vec2 position, Vec2 box, Color color, TextAnchor align = TextAnchor::MiddleLeft,
            bool bold = false) {
    Text* t = BuildLabel(parent, name, text, key ? key : "", size, anchor, position, box, align, color);
    t->bold = bold;
    t->raycastTarget = false;
    return t;
}

// What SliderGroup hands back for the controller's fields. The pointers do not own anything; the
// objects belong to the scene.
struct SliderParts {
    GameObject* panel;
    Slider* slider;
    Text* value;
};

// Builds one clock's row: caption on the left, value on the right, slider below. The value text
// starts empty, and y is the offset of the row's top edge from the top of the card.
SliderParts SliderGroup(GameObject* card, const std::string& name, const std::string& label, const char* key,
                        float y, OverclockingController* c, void (OverclockingController::*onChange)()) {
    GameObject* panel = CreateUIObject(name, card);
    // The rows are 130 high and the callers place them 150 apart (-290, -440, -590), which leaves
    // gaps of 20. A taller row needs new offsets there.
    RectTransform::Of(panel)->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {560, 130});
    AddImage(panel, Color::RGBA8(244, 246, 249))->cornerRadius = 18;
    Label(panel, "Label", label, key, 26, {0, 1}, {24, -30}, {320, 40}, kMuted);
    Text* value = Label(panel, "Value", "", nullptr, 32, {1, 1}, {-24, -30}, {240, 44}, kInk,
                        TextAnchor::MiddleRight, true);
    // With the pivot on the right edge, x -24 is where the value ends, whatever its box width. The
    // caption's pivot on the left does the same for its start at x 24.
    RectTransform::Of(value->gameObject())->pivot = {1, 0.5f};
    RectTransform::Of(panel->Find("Label"))->pivot = {0, 0.5f};
    Slider* s = CreateSlider(panel, "Slider", 0, 1, 0.5f);
    RectTransform::Of(s->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 22}, {512, 44});
    // The parts are found by their path inside the slider; one that is not found keeps its default
    // colour.
    if (GameObject* fill = s->gameObject()->Find("Fill Area/Fill"))
        fill->GetComponent<Image>()->color = kApply;
    if (GameObject* bg = s->gameObject()->Find("Background"))
        bg->GetComponent<Image>()->color = Color::RGBA8(222, 226, 232);
    if (GameObject* h = s->gameObject()->Find("Handle Slide Area/Handle"))
        h->GetComponent<Image>()->color = Color::RGBA8(191, 54, 12);
    // The callback goes through a Ref and tests it, so a change that arrives when the controller
    // is gone does nothing. The slider's new value is not passed on, since the handlers take no
    // argument.
    Ref<OverclockingController> ref(c);
    s->onValueChanged.AddListener(c, [ref, onChange](float) {
        if (OverclockingController* self = ref.get()) (self->*onChange)();
    });
    return {panel, s, value};
}

// Builds the scene from the world up to the card. The controller is created before the panels
// because their callbacks take it, and its fields are filled as the parts come into being.
void BuildOverclocking(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject* table = BuildWorld();

    Canvas* canvasComponent = CreateCanvas("Canvas");
    GameObject* canvas = canvasComponent->gameObject();
    auto* c = canvas->AddComponent<OverclockingController>();
    c->WorkshopTable = table;
    for (int i = 0; i < main_room::kMonitorCount; ++i)
        c->Monitors.push_back("DeskMonitor" + std::to_string(i));
    // The two lists are parallel: each template name gets its colour slot at the same index, so
    // they must grow together.
    for (int i = 0; i < main_room::kCaseModelCount; ++i) {
        c->caseTemplates.push_back("PCCase" + std::to_string(i));
        c->caseColorSlots.push_back(0);
    }

    Button* close = BuildPanelButton(canvas, "CloseButton", "Close", LanguageKey("panelClose"), kReset,
                                     {0, 1}, {30, -30}, {250, 80});
    OnTap(close, c, [](OverclockingController& self) { self.Close(); });
    BackKey::Add(canvas, close);

    GameObject* card = CreateUIObject("OverclockingPanel", canvas);
    RectTransform::Of(card)->Place({1, 0.5f}, {1, 0.5f}, {-40, 0}, {620, 880});
    AddImage(card, kCard)->cornerRadius = 28;
    Label(card, "Title", "Overclocking", LanguageKey("overclockingTitle"), 40, {0.5f, 1}, {0, -50}, {560, 60},
          kInk, TextAnchor::MiddleCenter, true);
    c->PCNameText = Label(card, "PCName", "", nullptr, 26, {0.5f, 1}, {0, -100}, {560, 40}, kMuted,
                          TextAnchor::MiddleCenter);
    GameObject* badge = CreateUIObject("RangeBadge", card);
    RectTransform::Of(badge)->Place({0.5f, 1}, {0.5f, 1}, {0, -136}, {160, 50});
    // A radius of 25 is half the height of 50, which makes the badge's ends round.
    AddImage(badge, kApply)->cornerRadius = 25;
    c->RangeText = Label(badge, "Text", "", nullptr, 26, {0.5f, 0.5f}, {0, 0}, {150, 44},
                         Color::RGBA8(255, 255, 255), TextAnchor::MiddleCenter, true);
    Label(card, "Hint", "Your overclocking skill sets how far each clock may move.",
          LanguageKey("overclockingHint"), 22, {0.5f, 1}, {0, -205}, {540, 64}, kMuted,
          TextAnchor::MiddleCenter);

    SliderParts cpu = SliderGroup(card, "CPUFrequencyPanel", "CPU clock", LanguageKey("overclockingCPU"),
                                  -290, c, &OverclockingController::SetValueCPUFreq);
    SliderParts core =
        SliderGroup(card, "GPUCoreFrequencyPanel", "GPU core clock", LanguageKey("overclockingGPUCore"), -440,
                    c, &OverclockingController::SetValueGPUCoreFreq);
    SliderParts memory =
        SliderGroup(card, "GPUMemoryFrequencyPanel", "GPU memory clock", LanguageKey("overclockingGPUMemory"),
                    -590, c, &OverclockingController::SetValueGPUMemFreq);
    // Each panel, slider and value text must come from the same row, or one clock would show
    // another's number.
    c->CPUFrequencyPanel = cpu.panel;
    c->cpuFrequencySlider = cpu.slider;
    c->cpuFrequencyValueText = cpu.value;
    c->GPUCoreFrequencyPanel = core.panel;
    c->gpuCoreFrequencySlider = core.slider;
    c->gpuCoreFrequencyValueText = core.value;
    c->GPUMemoryFrequencyPanel = memory.panel;
    c->gpuMemoryFrequencySlider = memory.slider;
    c->gpuMemoryFrequencyValueText = memory.value;

    // Reset and Apply are 260 wide and centred at -140 and 140, so they fill -270 to -10 and 10 to
    // 270 with a gap of 20 between them.
    Button* reset = BuildPanelButton(card, "ResetButton", "Reset", LanguageKey("overclockingReset"), kReset,
                                     {0.5f, 0}, {-140, 40}, {260, 96});
    OnTap(reset, c, [](OverclockingController& self) { self.ResetOverclocking(); });
    c->ResetButton = reset;
    // Apply: "Content" (its label) and "LoadingCircle" while it writes.
    Button* apply = CreateButton(card, "ApplyButton", "", kApply);
    RectTransform::Of(apply->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {140, 40}, {260, 96});
    apply->GetComponent<Image>()->cornerRadius = 18;
    // The button's own label is removed so that the caption can sit under "Content", which can be
    // hidden as one piece while the circle turns.
    if (GameObject* t = apply->gameObject()->Find("Text")) Destroy(t);
    GameObject* content = CreateUIObject("Content", apply->gameObject());
    RectTransform::Of(content)->Stretch();
    Text* label = Label(content, "Text", "Apply", LanguageKey("overclockingApply"), 30, {0.5f, 0.5f}, {0, 0},
                        {240, 80}, Color::RGBA8(255, 255, 255), TextAnchor::MiddleCenter, true);
    (void)label;
    GameObject* circle = CreateUIObject("LoadingCircle", apply->gameObject());
    RectTransform::Of(circle)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    circle->AddComponent<LoadingCircle>();
    // Eight dots on a circle of radius 21, 45 degrees (0.7854) apart, clockwise from the top: dot
    // 0 is at (0, 21) and dot 2 at (21, 0). LoadingCircle lights the children in index order, so
    // this order gives the direction of the spin.
    for (int i = 0; i < 8; ++i) {
        GameObject* d = CreateUIObject("Dot" + std::to_string(i), circle);
        const float a = 1.5708f - static_cast<float>(i) * 0.7854f;
        RectTransform::Of(d)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {21 * std::cos(a), 21 * std::sin(a)},
                                    {11, 11});
        AddImage(d, Color::RGBA8(255, 255, 255))->cornerRadius = 5.5f;
    }
    circle->SetActive(false);
    OnTap(apply, c, [](OverclockingController& self) { self.ApplyOverclocking(); });
    c->ApplyButton = apply;
}

} // namespace

// Makes the scene reachable: the clip, the scene's builder and the entry in the PC menu. The
// builder is only handed over here, not run.
void RegisterOverclocking(Engine& engine) {
    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    using K = Keyframe;
    const float s = OverclockingController::kCaseScale;
    // The case grows from 80 percent to its full size. Both keys are multiples of kCaseScale, so
    // the clip ends at exactly that scale, and the last key's time equals the clip's length of
    // 0.4.
    AnimationClip settle{OverclockingController::kPCAnimationClip, 0.4f};
    settle.Add(AnimProperty::Scale,
               {K{0, {s * 0.8f, s * 0.8f, s * 0.8f}, Interpolation::Smooth}, K{0.4f, {s, s, s}}});
    clips.Register(settle);
    engine.scenes().Register(OverclockingController::kBuildIndex, "Overclocking", BuildOverclocking);
    RoomMenus::Of(engine).AddPCMenuEntry({"OverclockButton", "Overclock", LanguageKey("pcMenuOverclock"), 20,
                                          [](int pcIndex) { OverclockActivePC(pcIndex); }});
}

} // namespace pcw
