#pragma once
// The look-up tables many screens share (the colours of rarities, levels and case colours, the two
// case materials, the home-room presets, the manufacturer-shop price factor), the internet test,
// and the builders that put one item's name, icon and rarity colour on the shared item-button and
// item-tile templates.
//
// The builders make no copy: they write the item into the registry's template and return it; the
// caller copies it before it builds the next item, since each build overwrites the last.
//
//   Prefab* button = GameController::GenerateHWButtonPrefab(cpu);
//   GameObject* copy = PrefabsController::InstantiatePrefab(button, list, false);
#include <array>
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/Enums.h"
#include "core/HDD.h"
#include "core/ItemKinds.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/RarityColors.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/world/MeshBox.h"
#include "shell/PrefabsController.h"
#include "shell/RoomPreset.h"

namespace engine {
class Engine;
}

namespace pcw {

class GameController : public RarityColorSource {
public:
    static constexpr const char* kObjectName = "Game Controller";
    static constexpr const char* kTag = "GameController";

    // The authored tables: what every scene's controller holds.
    static constexpr std::array<engine::Color, 7> kRarityColors = RarityColors::rarityColors;
    static constexpr std::array<engine::Color, 10> kUserLevelColors{
        engine::Color::RGBA8(120, 144, 156), engine::Color::RGBA8(102, 187, 106),
        engine::Color::RGBA8(38, 166, 154),  engine::Color::RGBA8(41, 182, 246),
        engine::Color::RGBA8(66, 99, 235),   engine::Color::RGBA8(126, 87, 194),
        engine::Color::RGBA8(171, 71, 188),  engine::Color::RGBA8(236, 64, 122),
        engine::Color::RGBA8(255, 112, 67),  engine::Color::RGBA8(255, 179, 0),
    };
    // By PCCaseColor; the last is the swatch of the gradient finish. All differ: the workshop
    // finds a colour's number as its first index here.
    static constexpr std::array<engine::Color, 9> kPCCaseColors{
        engine::Color::RGBA8(211, 47, 47),   // Red
        engine::Color::RGBA8(251, 192, 45),  // Yellow
        engine::Color::RGBA8(56, 142, 60),   // Green
        engine::Color::RGBA8(25, 118, 210),  // Blue
        engine::Color::RGBA8(0, 172, 193),   // Cyan
        engine::Color::RGBA8(123, 31, 162),  // Purple
        engine::Color::RGBA8(240, 98, 146),  // Pink
        engine::Color::RGBA8(149, 117, 205), // Violet
        engine::Color::RGBA8(236, 239, 241), // Gradient swatch
    };
    // For an index outside a table (stored and peer data can hold any number).
    static constexpr engine::Color kDefaultColor = engine::Color::RGBA8(158, 158, 158);
    static constexpr float kWorldShopDiscount = 0.85f;
    // Cyan at the top fading to purple at the bottom.
    static constexpr engine::Material kGradientMaterial{engine::Color::RGBA8(0, 188, 212), true,
                                                        engine::Color::RGBA8(0, 188, 212),
                                                        engine::Color::RGBA8(156, 39, 176)};
    static constexpr engine::Material kDefaultMaterial{engine::Color::RGBA8(255, 255, 255), false,
                                                       engine::Color::RGBA8(255, 255, 255),
                                                       engine::Color::RGBA8(255, 255, 255)};

    // The run's controller: registered when the object is made, unless a live one is registered
    // already.
    static engine::Ref<GameController>& gameControllerInstance();

    std::vector<engine::Color> rarityColors{kRarityColors.begin(), kRarityColors.end()};
    const std::vector<engine::Color>& RarityTable() const override { return rarityColors; }
    std::vector<RoomPreset> roomPresets = DefaultRoomPresets();
    // Factor on the factory price of what a manufacturer shop of the world map stocks.
    float WorldShopDiscount = kWorldShopDiscount;
    std::vector<engine::Color> userLevelColors{kUserLevelColors.begin(), kUserLevelColors.end()};
    std::vector<engine::Color> pcCaseColors{kPCCaseColors.begin(), kPCCaseColors.end()};
    engine::Material gradientMaterial = kGradientMaterial;
    engine::Material defaultMaterial = kDefaultMaterial;

    static GameController* GetGameControllerInstance();

    // False only when the device reports no network at all; asks the device, sends nothing.
    static bool InternetIsAvailable();

    // The tables of the registered controller (the authored ones when there is none), checked:
    // an index outside the entries gives kDefaultColor.
    static engine::Color RarityColor(Rarity rarity);
    static engine::Color UserLevelColor(int levelOrder);
    static engine::Color PCCaseColorOf(PCCaseColor color);
    static float GetWorldShopDiscount();
    static std::vector<RoomPreset> RoomPresets();

    // Draws a case's colour slot: the gradient material for Gradient, never tinted; else the
    // slot's plain material (the default one in place of a gradient) tinted with the colour.
    static void PaintCase(engine::MeshBox& mesh, int colorSlot, PCCaseColor color);

    // The item button, filled for an item of any of the twelve kinds: its name, its icon from the
    // folder the button names for its kind, its rarity colour.
    template <ItemKindRecord T> static Prefab* GenerateHWButtonPrefab(const T& item) {
        return FillButton(item.shortName(), KindButtonIconSprite(item), RarityColor(item.rarity));
    }
    // The item tile, filled for the item: its name, icon and colour as the item gives them.
    template <ItemKindRecord T> static Prefab* GenerateHWItemPrefab(const T& item) {
        return FillTile(item.shortName(), item.iconSprite(), item.rarityColor());
    }

    static std::vector<RoomPreset> DefaultRoomPresets();
    // Registers the "HWButton" and "HWItem" templates.
    static void RegisterTemplates(engine::Engine& engine);

    void Awake() override;
    // A second controller of the same tag removes its own object; the registered one stays.
    void Start() override;

private:
    static Prefab* FillButton(std::string shortName, std::string icon, engine::Color color);
    static Prefab* FillTile(std::string shortName, std::string icon, engine::Color color);
};

// The object "Game Controller" (tagged "GameController") under the parent or as a root.
GameController* CreateGameController(engine::GameObject* parent = nullptr);

} // namespace pcw
