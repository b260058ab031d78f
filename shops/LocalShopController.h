#pragma once
// The maker shop screen (scene 6): the stock of the maker's shop as models in a fixed row of product
// boxes, the counters per kind, the clock to the next timed restock and the restock after an ad.
// A tap on a box opens the offer's purchase card; its buy runs BuyShopOfferCommand for that offer's
// hash. The screen owns only its widgets: the stock belongs to the shop.
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pcw {

class LocalShop;

class LocalShopController : public engine::Behaviour {
public:
    static constexpr int kBuildIndex = 6;
    static constexpr int kWorldMapScene = 5;
    static constexpr double kClockSeconds = 0.5;

    // The maker the screen shows; the shop menu sets it before it loads the scene.
    static std::string& activeManufacturer();

    engine::Ref<engine::GameObject> MainManufacturerIconsPanel;
    engine::Ref<engine::GameObject> RoomManufacturerIcon;
    engine::Ref<engine::Text> CounterMB, CounterCPU, CounterRAM, CounterVC, CounterDISK, CounterPS,
        CounterCOOL, CounterTG, CounterCASE;
    engine::Ref<engine::Text> TimeCounter;
    engine::Ref<engine::Image> personImage;
    std::vector<engine::Ref<engine::GameObject>> productBoxes;
    // The model templates of each kind (in the order of the offer lists) by the item's model index.
    std::array<std::vector<std::string>, 10> modelTemplates;
    engine::Ref<engine::Button> RestoreButton;

    void UpdateManufacturerIcons();
    void UpdateHWCounters();
    void UpdateHWProducts();
    // The ad restock, bound to RestoreButton.
    void Restore();
    // Back to the world map (the back button and the back key).
    void LoadPreviousScene();
    engine::Routine TimeUpdator();

    // Opens the purchase card of the offer in box `index` (what a tap on the box does).
    void OpenOffer(int index);
    // The card's buy: one item of the offer with that hash, if the stock still holds it.
    void BuyOffer(const std::string& offerHash);

    void SetPurchaseResultLoading();
    void SetPurchaseResultSuccess();
    void SetPurchaseResultNoMoney();
    void SetPurchaseResultShopRestored();

    void Start() override;
    void OnDestroy() override;

private:
    LocalShop* Shop() const;
    // The offer hashes in box order, as the boxes were last laid out.
    std::vector<std::string> boxOffers_;
    bool hooked_ = false;
};

} // namespace pcw
