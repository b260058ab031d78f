#pragma once
// The world map's shop menu: a tap on a building shows the maker's logo and building picture, the
// members of the maker's company against the member limit, and three actions: enter the shop, join
// the company, buy it when it has no owner. The company side is asked through ShopCompanySide; a
// member of the maker's company goes straight into the building scene.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace pcw {

class ShopContextMenuController : public engine::Behaviour {
public:
    static constexpr const char* kMenuName = "LocalShopContextMenu";
    static constexpr const char* kHideClip = "ShopContextMenuHide";
    static constexpr const char* kShowClip = "ShopContextMenuShow";
    static constexpr int kBuildingScene = 6;

    std::string activeManufacturer;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Image> Manufacturer;
    engine::Ref<engine::Image> Building;
    engine::Ref<engine::Text> ParticipantsIndicator;
    engine::Ref<engine::Button> JoinButton, BuyButton;

    // Fills the menu for activeManufacturer.
    void GenerateUI();
    void EntryLocalShop();
    void JoinToCompany();
    void BuyCompany();
    void CloseShopContextMenu();
    // "12 / 300", or "– / 300" while the company state is not known.
    static std::string ParticipantsText(int count, bool known);

    // Registers the menu's clips.
    static void RegisterClips(engine::Engine& engine);

private:
    void StorePosition();
};

// On each building of the map.
class LocalShopButton : public engine::Behaviour {
public:
    std::string manufacturer;
    std::string buildingSprite;
    engine::Ref<engine::GameObject> LocalShopContextMenu;
    engine::Ref<ShopContextMenuController> shopContextMenuController;

    void OpenLocalShopContextMenu();
};

struct WorldMapParts;
// Builds the menu on the map and makes each building open it.
void AddShopMenuToWorldMap(const WorldMapParts& parts);

} // namespace pcw
