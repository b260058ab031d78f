/*
 * Colours, prices and materials are read through static functions that ask the session's
 * registered controller and use built-in constants when there is none, so callers work in scenes
 * without a controller. The item templates are built here too: RegisterTemplates hands the
 * builders to PrefabsController, and FillButton and FillTile later attach a fill that finds the
 * parts by object name. Builders and fills must therefore agree on those names. Awake registers
 * the first controller and Start removes surplus ones.
 */
#include "shell/GameController.h"

#include "core/GameSession.h"
#include "core/ItemCommon.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"

namespace pcw {
namespace {

using engine::Color;
using engine::GameObject;

// The index stays signed and is checked before the cast, so a negative one cannot turn into a huge
// position. With four entries, 0 to 3 pick a colour, while -1 and 4 give kDefaultColor.
template <class Table> Color Pick(const Table& table, long long index) {
    if (index < 0 || index >= static_cast<long long>(table.size())) return GameController::kDefaultColor;
    return table[static_cast<size_t>(index)];
}

// An empty path means the root itself, which is how FillButton reaches the frame. A missing object
// or component gives null, and the fills skip that part.
engine::Image* ImageAt(GameObject& root, std::string_view path) {
    GameObject* o = path.empty() ? &root : root.Find(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

engine::Text* TextAt(GameObject& root, std::string_view path) {
    GameObject* o = root.Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// The content of an item button or tile face: a light plate inside the rarity frame, the icon
// above, the name below.
void BuildFace(GameObject* face) {
    // Created before the icon and the name, so it is drawn beneath them. The inset of 6 on each
    // side leaves the frame visible as a border, and taps pass through to the frame.
    GameObject* plate = engine::CreateUIObject("Plate", face);
    engine::RectTransform::Of(plate)->Stretch(6, 6, 6, 6);
    auto* plateImage = engine::AddImage(plate, engine::ui_style::kPanel);
    plateImage->cornerRadius = 10;
    plateImage->raycastTarget = false;

    GameObject* icon = engine::CreateUIObject("Icon", face);
    // On a face 260 high the icon covers 16 to 186 from the top, and the name, 62 high and 10
    // above the bottom, covers 188 to 250. The two stay 2 apart, so growing either one makes them
    // overlap.
    engine::RectTransform::Of(icon)->Place({0.5f, 1}, {0.5f, 1}, {0, -16}, {170, 170});
    engine::AddImage(icon, Color::RGBA8(255, 255, 255))->raycastTarget = false;

    engine::Text* name = engine::CreateText(face, "ShortName", "", 22, engine::TextAnchor::MiddleCenter,
                                            engine::ui_style::kTextDark);
    engine::RectTransform::Of(name->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 10}, {200, 62});
}

GameObject* BuildHWButton(GameObject* parent) {
    GameObject* root = engine::CreateUIObject("HWButton", parent);
    engine::RectTransform::Of(root)->sizeDelta = {220, 260};
    auto* frame = engine::AddImage(root, Color::RGBA8(255, 255, 255));
    frame->cornerRadius = 14;
    root->AddComponent<engine::Button>()->targetGraphic = engine::Ref<engine::Graphic>(frame);
    BuildFace(root);
    return root;
}

// Unlike BuildHWButton, the button is a child that fills the root, so the paths in FillTile start
// with "HWButton/".
GameObject* BuildHWItem(GameObject* parent) {
    GameObject* root = engine::CreateUIObject("HWItem", parent);
    engine::RectTransform::Of(root)->sizeDelta = {220, 260};

    GameObject* button = engine::CreateUIObject("HWButton", root);
    engine::RectTransform::Of(button)->Stretch();
    auto* frame = engine::AddImage(button, Color::RGBA8(255, 255, 255));
    frame->cornerRadius = 14;
    button->AddComponent<engine::Button>()->targetGraphic = engine::Ref<engine::Graphic>(frame);
    BuildFace(button);

    // The rarity dot in the corner.
    GameObject* mark = engine::CreateUIObject("Mark", button);
    engine::RectTransform::Of(mark)->Place({1, 1}, {1, 1}, {-12, -12}, {28, 28});
    auto* markImage = engine::AddImage(mark, Color::RGBA8(255, 255, 255));
    markImage->cornerRadius = 14;
    markImage->raycastTarget = false;

    // Shown by the trade screens on a chosen tile.
    GameObject* tradeMark = engine::CreateUIObject("TradeMark", button);
    engine::RectTransform::Of(tradeMark)->Stretch();
    // Shares its name with the corner dot but sits one level deeper; FillTile addresses each by
    // its full path and gives both the rarity frame's colour.
    GameObject* tradeDot = engine::CreateUIObject("Mark", tradeMark);
    engine::RectTransform::Of(tradeDot)->Place({0, 1}, {0, 1}, {12, -12}, {40, 40});
    auto* tradeImage = engine::AddImage(tradeDot, Color::RGBA8(255, 255, 255));
    tradeImage->cornerRadius = 20;
    tradeImage->raycastTarget = false;
    tradeMark->SetActive(false);
    return root;
}

} // namespace

// Kept as a part of the current session, not in a plain static, so the registration belongs to
// that session.
engine::Ref<GameController>& GameController::gameControllerInstance() {
    return GameSession::Current().Part<engine::Ref<GameController>>();
}

GameController* GameController::GetGameControllerInstance() {
    return gameControllerInstance().get();
}

// Without a running engine there is no device to ask, and the answer is false.
bool GameController::InternetIsAvailable() {
    if (!engine::Engine::HasCurrent()) return false;
    return engine::Engine::Current().device().InternetReachable();
}

// Once a controller is registered its table decides alone: an index it lacks gives kDefaultColor,
// not the built-in colour for that rarity.
Color GameController::RarityColor(Rarity rarity) {
    const auto index = static_cast<long long>(rarity);
    if (const GameController* gc = GetGameControllerInstance()) return Pick(gc->rarityColors, index);
    return RarityColors::ForRarity(rarity);
}

Color GameController::UserLevelColor(int levelOrder) {
    if (const GameController* gc = GetGameControllerInstance()) return Pick(gc->userLevelColors, levelOrder);
    return Pick(kUserLevelColors, levelOrder);
}

Color GameController::PCCaseColorOf(PCCaseColor color) {
    const auto index = static_cast<long long>(color);
    if (const GameController* gc = GetGameControllerInstance()) return Pick(gc->pcCaseColors, index);
    return Pick(kPCCaseColors, index);
}

float GameController::GetWorldShopDiscount() {
    const GameController* gc = GetGameControllerInstance();
    return gc ? gc->WorldShopDiscount : kWorldShopDiscount;
}

// Returned by value, so a caller's changes to the list do not reach the controller.
std::vector<RoomPreset> GameController::RoomPresets() {
    const GameController* gc = GetGameControllerInstance();
    return gc ? gc->roomPresets : DefaultRoomPresets();
}

std::vector<RoomPreset> GameController::DefaultRoomPresets() {
    return {
        {0, 2, 0.0f, "Room0", "Sprites/Rooms/Room0"},
        {1, 4, 15000.0f, "Room1", "Sprites/Rooms/Room1"},
        {2, 6, 60000.0f, "Room2", "Sprites/Rooms/Room2"},
        {3, 8, 200000.0f, "Room3", "Sprites/Rooms/Room3"},
    };
}

void GameController::PaintCase(engine::MeshBox& mesh, int colorSlot, PCCaseColor color) {
    const GameController* gc = GetGameControllerInstance();
    // Replaces the slot's whole material, since a gradient is not a single tint; PCCaseColorOf is
    // not consulted.
    if (color == PCCaseColor::Gradient) {
        mesh.SetMaterial(colorSlot, gc ? gc->gradientMaterial : kGradientMaterial);
        return;
    }
    // A plain colour keeps the slot's other material properties and changes only the colour
    // fields. A slot that held the gradient starts from the default material instead, so nothing
    // of the gradient carries over to the new paint.
    engine::Material m = mesh.MaterialOf(colorSlot);
    if (m.gradient) m = gc ? gc->defaultMaterial : kDefaultMaterial;
    const Color tint = PCCaseColorOf(color);
    m.gradient = false;
    m.color = tint;
    // Both gradient ends get the tint as well, so no old colour stays behind in the material.
    m.gradientTop = m.gradientBottom = tint;
    mesh.SetMaterial(colorSlot, m);
}

// ---------------------------------------------------------------- builders

Prefab* GameController::FillButton(std::string shortName, std::string icon, Color color) {
    Prefab* prefab = PrefabsController::hwButton();
    if (!prefab) {
        engine::Log::Write("[GAME CONTROLLER] No HWButton template in this scene");
        return nullptr;
    }
    // The fill runs after this function has returned, so it owns its strings. It is stored on the
    // prefab itself: a later call that gets the same prefab replaces it, so create the object from
    // the result before filling the next one.
    prefab->fill = [shortName = std::move(shortName), icon = std::move(icon), color](GameObject& root) {
        if (auto* frame = ImageAt(root, "")) frame->color = color;
        if (auto* name = TextAt(root, "ShortName")) name->text = shortName;
        if (auto* picture = ImageAt(root, "Icon")) picture->SetSprite(icon);
    };
    return prefab;
}

Prefab* GameController::FillTile(std::string shortName, std::string icon, Color color) {
    Prefab* prefab = PrefabsController::hwItem();
    if (!prefab) {
        engine::Log::Write("[GAME CONTROLLER] No HWItem template in this scene");
        return nullptr;
    }
    prefab->fill = [shortName = std::move(shortName), icon = std::move(icon), color](GameObject& root) {
        if (auto* name = TextAt(root, "HWButton/ShortName")) name->text = shortName;
        if (auto* picture = ImageAt(root, "HWButton/Icon")) picture->SetSprite(icon);
        // Frame, corner dot and trade dot take one colour, so the tile shows the same rarity in
        // every state.
        for (const char* path : {"HWButton", "HWButton/Mark", "HWButton/TradeMark/Mark"})
            if (auto* image = ImageAt(root, path)) image->color = color;
    };
    return prefab;
}

// ---------------------------------------------------------------- lifecycle

void GameController::RegisterTemplates(engine::Engine& engine) {
    // The names and the child names inside the builders belong together with the paths used by the
    // two fill functions; change them in step.
    PrefabsController::Register(engine, "HWButton", BuildHWButton);
    PrefabsController::Register(engine, "HWItem", BuildHWItem);
}

void GameController::Awake() {
    engine::Ref<GameController>& instance = gameControllerInstance();
    // The first controller to wake keeps the place. A later one takes it only when the Ref is
    // empty.
    if (!instance) instance = engine::Ref<GameController>(this);
    RarityColors::Register(this);
}

void GameController::Start() {
    GameObject* self = gameObject();
    // The registered controller leaves here and is never destroyed by this method, whatever the
    // count.
    if (!self || gameControllerInstance().get() == this) return;
    // Only the registered controller stays; two started in the same frame must not both go.
    size_t live = 0;
    // Counts objects with this one's tag, itself included, and leaves out those already going.
    // With the registered controller present the count is at least 2 and this one goes; if it is
    // the last one left, the count is 1 and it stays.
    for (GameObject* o : engine::Engine::Current().FindAllWithTag(self->tag))
        if (!o->pendingDestroy()) ++live;
    if (live > 1) engine::Destroy(self);
}

GameController* CreateGameController(GameObject* parent) {
    GameObject* o = GameObject::Create(GameController::kObjectName, parent);
    // Set before the component is added, because Start finds rival controllers by this tag.
    o->tag = GameController::kTag;
    return o->AddComponent<GameController>();
}

} // namespace pcw
