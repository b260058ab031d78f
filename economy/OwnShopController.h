#pragma once
// The own shop screen (scene 8): the shop as a 3D building whose furnishings grow with its level,
// the name and logo on its sign, one PC model in a product box per listing, and the panel in one of
// three views: the promotion while the shop is locked (four ads or the price), the setup once after
// (name and logo), and the main view (level, earnings, the listings, listing a PC, the upgrade).
// The screen keeps only the setup's draft and its widgets; every change is a command, and listings
// are found again by their PC's hash.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace pcw {

struct PC;

class OwnShopController : public engine::Behaviour {
public:
    static constexpr int kBuildIndex = 8;
    static constexpr int kRoomScene = 1;
    static constexpr const char* kEntry = "OwnShopButton";
    static constexpr const char* kAppearClip = "RoomObjectAppear";
    static constexpr const char* kLevelUpClip = "LevelUpBounce";
    // The upgrade button rests this long after an upgrade: a double tap upgrades once.
    static constexpr double kUpgradeRestSeconds = 0.6;
    // The largest letters of the name on the sign and on the panel.
    static constexpr float kSignFontSize = 48;
    static constexpr float kPanelNameFontSize = 40;

    // ---- scene data ----
    float shopCost = 25000;                                       // dollars
    std::vector<engine::Ref<engine::GameObject>> OwnShopElements; // one shown per level
    std::vector<engine::Ref<engine::GameObject>> ProductBoxes;
    engine::Ref<engine::GameObject> ShopLogos; // one child per logo
    engine::Ref<engine::Text> ShopName;        // the sign's text
    std::vector<std::string> PCPrefabs;        // case model templates by the case's prefabIndex
    std::vector<engine::Color> ShopLevelColors;

    // ---- the panel ----
    engine::Ref<engine::Text> UIShopName;
    std::vector<engine::Ref<engine::Image>> UIShopLevelElements;
    engine::Ref<engine::Text> UIShopLevel, UITotalEarnedMoney, UIShopReputation;
    engine::Ref<engine::GameObject> LotsPanel;
    std::string UILotPrefab = "OwnShopLotEntry", UIAddPrefab = "OwnShopAddEntry";
    engine::Ref<engine::GameObject> SellButton;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<engine::Text> UpgradePrice;
    engine::Ref<engine::GameObject> LevelUp; // with its Animation
    engine::Ref<engine::GameObject> MainPanel, PromotionPanel, SetupPanel;
    engine::Ref<engine::Button> FreeButton, BuyButton;
    engine::Ref<engine::Text> AdsLeft;
    engine::Ref<engine::InputField> ShopNameInputField;
    engine::Ref<engine::GameObject> LogosGrid; // buttons named by their logo index
    engine::Ref<engine::Button> StartButton;

    void Start() override;

    void GenerateShop();
    void GenerateMainUI();
    void GeneratePromotionUI();
    void GenerateSetupUI();

    // ---- promotion ----
    void WatchAdForShop();
    void BuyShop();
    // ---- setup ----
    void OnNameChanged(const std::string& text);
    void SelectLogo(int logoId);
    void StartShop();
    // ---- main ----
    void SellPC();
    // The sale dialog's price for a new listing of that PC.
    void ListPC(const std::string& pcHash, float price);
    // The listing dialog of that PC's listing; a take-back that finds the room full shows the key.
    void OpenLot(const std::string& pcHash, const std::string& roomFullKey);
    void Reprice(const std::string& pcHash, float price);
    void TakeBack(const std::string& pcHash, const std::string& roomFullKey);
    void UpgradeShopButton();
    // The upgrade, paid in reputation or by a watched ad.
    void UpgradeShop(bool paidByAd);
    // Back to the room (the back button and the back key).
    void LoadPreviousScene();

    // The setup's draft, shown on the sign until the start button keeps it.
    const std::string& draftName() const { return draftName_; }
    int draftLogo() const { return draftLogo_; }

private:
    void ShowView(engine::GameObject* view);
    void Refresh();
    int LogoCount() const;
    engine::Color LevelColor(int level) const;
    engine::Routine RestUpgradeButton();

    bool setupShown_ = false;
    std::string draftName_;
    int draftLogo_ = 0;
    bool watching_ = false;
    bool upgrading_ = false;
};

} // namespace pcw
