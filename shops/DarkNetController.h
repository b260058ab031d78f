#pragma once
// The dark-net market, a panel of the main room (registry template "DarkNetPanel", opened by the main
// menu's "DarkNetButton"). It pages through the live record's offers one at a time with each offer's
// price and chance, sells one with two optional extras (faster shipping for a tenth of the factory
// price more, a higher chance after a rewarded ad, offered only with internet), fixes the outcome at
// the purchase, and runs the shipping countdown until the item is put into the inventory or is lost.
// While a delivery is under way the panel opens straight into the shipping view, where the extras
// are off: the outcome can no longer change.
#include <functional>
#include <string>

#include "core/Enums.h"
#include "core/ItemStack.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class DarkNetController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "DarkNetPanel";
    static constexpr const char* kEntry = "DarkNetButton";
    static constexpr const char* kHideClip = "OnlineShopHide";
    static constexpr const char* kAppearClip = "DarkNetItemAppear";

    // Settings of the template.
    engine::Color MetaColor = engine::Color::RGBA8(38, 50, 56);
    engine::Color ShippingCanceledColor = engine::Color::RGBA8(198, 40, 40);
    float ColorTransitionSpeed = 0.08f; // of the way per 1/60 s
    float DestinationTime = 600;        // seconds
    float FasterDestinationTime = 120;

    // State.
    int ActiveItemId = 0;
    bool FasterDestinationEnabled = false;
    bool HigherChanceEnabled = false;
    float ShippingProgressValue = 0;

    // Widgets, set by the template.
    engine::Ref<engine::Image> HWIcon;
    engine::Ref<engine::Image> FadeColor;
    engine::Ref<engine::GameObject> PreviousButton;
    engine::Ref<engine::GameObject> NextButton;
    engine::Ref<engine::GameObject> LeftPanel;
    engine::Ref<engine::Button> OverviewButton;
    engine::Ref<engine::Image> RatingProgressImage;
    engine::Ref<engine::Image> WearProgressImage;
    engine::Ref<engine::GameObject> RightPanel;
    engine::Ref<engine::Text> HWHeader;
    engine::Ref<engine::Image> Indicator;
    engine::Ref<engine::Button> FasterShippingButton;
    engine::Ref<engine::Button> HigherChanceButton;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::Text> BuyText;
    engine::Ref<engine::Text> ShippingTime;
    engine::Ref<engine::GameObject> ShippingPanel;
    engine::Ref<engine::Text> ShippingTimeLeft;
    engine::Ref<engine::Text> ShippingState;
    engine::Ref<engine::Image> ShippingProgress;
    engine::Ref<engine::GameObject> ShippingResultPanel;
    engine::Ref<engine::Text> ShippingResultStatus;
    engine::Ref<engine::GameObject> EmptyPanel; // shown while there is no offer

    // The rules, by rarity (only the dark net's four have values; others count as none).
    static float PriceFactor(Rarity rarity);
    static int Chance(Rarity rarity);
    // The chance after the ad: plus half of it, at least 5 and at most 100 points.
    static int ChanceWithAd(int chance);
    // The price on the buy button: the rarity's share of the factory price, plus a tenth of the
    // factory price for faster shipping.
    static float Cost(float factoryPrice, Rarity rarity, bool faster);
    // "$40 | 10%", both numbers in the general number text.
    static std::string OfferText(float cost, int chance);
    // "mm:ss" of whole seconds, minutes past an hour included ("75:00"); negative shows "00:00".
    static std::string ShippingClockText(double seconds);
    // The time left and the bar of a delivery `elapsed` seconds after its purchase, both kept within
    // the shipping time, so a device clock set back never shows more than the whole wait.
    struct Countdown {
        double left = 0;
        float progress = 0;
    };
    static Countdown ShippingCountdown(float shippingSeconds, double elapsed);
    // The share of the way a value moves in a frame of dt seconds, for a motion that moves `perFrame`
    // of the way each 1/60 s: the same path at any frame rate.
    static float FrameShare(float perFrame, double dt);

    // A one-item bundle of the offer at that index, counting cases, motherboards, CPUs, RAM, video
    // cards, hard disks, SSDs, power supplies, coolers, thermal greases; empty outside the offers.
    ItemStack GetItemByIndex(int index) const;
    // Shows the bundle's item (the empty state for an empty bundle) and wires the buttons for it.
    void GenerateItem(const ItemStack& bundle);
    // Paging without touching the arrows; the index stays within the offers.
    void NextItem();
    void PreviousItem();
    // The arrows' steps: paging, then each arrow shown only where an offer lies that way.
    void OnNextArrow();
    void OnPreviousArrow();
    void FasterShipping();
    void HigherChance();
    void Buy();
    void Overview();
    void ShowShipping();
    void Close();

    // Whether an offer is on show (false in the empty state).
    bool HasOffer() const { return shown_.ItemsCount() > 0; }
    // The price and chance of the offer on show as the buy button states them.
    float ShownCost() const;
    int ShownChance() const;

    engine::Routine ShippingProcessor();

    void Start() override;
    void Update() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    void ShowIndex(int index);
    void RefreshBuyText();
    // False when the arrival could not be recorded (the delivery stays under way).
    bool EndDelivery();
    bool shipping_ = false;
    bool closing_ = false;
    ItemStack shown_;
    float price_ = 0;
    Rarity rarity_ = Rarity::Ancient;
    std::string hash_;
};

// Registers the panel and the main menu's entry.
void RegisterDarkNet(engine::Engine& engine);

} // namespace pcw
