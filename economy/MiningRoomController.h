#pragma once
// The mining farm scene's controller (build index 9, on "Mining Room Controller"): the 3D farm whose
// furnishings grow with its level and whose product boxes hold the farm PCs' case models with their
// effect (FX1 while the first card works, FX0 once it is nearly worn, and for a PC without cards),
// and the panel in one of two views: the promotion view while the farm is locked (four ads or the
// price) and the main view (the joint hash rate, earnings and card wear refreshed every second, the
// withdrawal, one entry per farm PC, add entries up to the limit, the upgrade). Every change of the
// record is a command of MiningRoomCommands.h; the controller keeps hashes only.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pcw {

struct PC;

class MiningRoomController : public engine::Behaviour {
public:
    static constexpr int kBuildIndex = 9;
    static constexpr const char* kObjectName = "Mining Room Controller";
    static constexpr const char* kEntry = "MiningFarmButton";
    static constexpr const char* kAppearClip = "RoomObjectAppear";
    static constexpr const char* kLevelUpClip = "LevelUpBounce";
    static constexpr double kMainViewDelay = 0.1; // after the last unlocking ad
    static constexpr const char* kLotTemplate = "MiningFarmLot";
    static constexpr const char* kAddTemplate = "MiningFarmAdd";
    static constexpr const char* kIdleEffect = "MiningFarmFX0";
    static constexpr const char* kWorkingEffect = "MiningFarmFX1";
    static constexpr const char* kCaseSettleClip = "MiningFarmCaseSettle";
    static constexpr float kCaseScale = 1.0f;

    // ---- scene data ----
    float shopCost = 5000;
    std::vector<engine::Ref<engine::GameObject>> RoomElements;
    std::vector<engine::Ref<engine::GameObject>> ProductBoxes;
    std::vector<std::string> PCPrefabs; // case model templates by the case's prefabIndex
    int caseColorSlot = 0;              // the models' material slot that takes the case colour
    std::vector<engine::Color> ShopLevelColors;
    std::vector<engine::Ref<engine::Image>> UIShopLevelElements;
    engine::Ref<engine::Text> UIShopLevel;
    engine::Ref<engine::Text> UIRoomName;
    engine::Ref<engine::Text> MiningRateText;
    engine::Ref<engine::Image> VideoCardsWearSlider; // filled to the average wear
    engine::Ref<engine::Text> ProfitText;
    engine::Ref<engine::Button> WithdrawButton;
    engine::Ref<engine::GameObject> LotsPanel;
    std::string UILotPrefab = kLotTemplate;
    std::string UIAddPrefab = kAddTemplate;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<engine::Text> UpgradePrice;
    engine::Ref<engine::Animation> LevelUp;
    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::GameObject> PromotionPanel;
    engine::Ref<engine::Button> FreeButton;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::Text> AdsLeft;
    std::string FX0 = kIdleEffect;    // idle (smoke): the cards are worn out, or there are none
    std::string FX1 = kWorkingEffect; // working

    void Start() override;
    void Update() override;

    void GenerateShop();
    void GeneratePromotionUI();
    void GenerateMainUI();
    void MiningProcess();

    void FreeButtonTap();
    void BuyButtonTap();
    void WithdrawProfit();
    void UpgradeRoomButton();
    // The dialogs: the picker then the mining dialog for a room PC, the dialog for a farm PC.
    void OpenAdd();
    void OpenLot(const std::string& pcHash);
    void PutIn(const std::string& pcHash, float performance);
    void TakeOut(const std::string& pcHash);
    void LoadRoom();

    // Which effect a farm PC shows: FX0 when its first card (as worn now) is below 10, or when it
    // has none; else FX1.
    static bool ShowsIdleEffect(const PC& pc);

private:
    void UpgradeRoom(bool paidByAd);
    // The sign's name, level and the level's colour.
    void PaintSign(int level);
    bool upgrading_ = false;
    bool watching_ = false;
    double sinceProcess_ = 0;
    double mainViewIn_ = -1;
};

// The farm's promotion badge: hidden for good once completed (local key "MiningRoomPromotion").
class RoomPromotion : public engine::Behaviour {
public:
    static constexpr const char* kKey = "MiningRoomPromotion";
    void Start() override;
    void Show();
    void Hide();
    void Complete();
};

} // namespace pcw
