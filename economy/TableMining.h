#pragma once
// Mining on the room's desk: one PC at a time mines with a chosen performance. The record keeps only
// its start (MiningInfo); every look computes the yield from the start time by the device clock
// (PC::GetMiningResult), so the time the game was closed is caught up at the next look.
//   the start dialog (registry template "MiningHandler", from the PC menu's "MiningButton")
//   the panel on "Canvas/MiningInfoPanel" (MiningController), which follows the mining PC
// A mining PC stays where it is: the orders refuse to deliver it and the start of another pays it
// out first.
#include <string>

#include "core/DateTime.h"
#include "core/PC.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/Command.h"
#include "room/MainController.h"

namespace engine {
class Engine;
}

namespace pcw {

// Starts the PC of that hash at a performance. Any PC mining on the desk (this one included) is paid
// out first, so two taps or a second PC never count the same time twice. A customer's PC is refused.
class StartTableMiningCommand final : public Command {
public:
    StartTableMiningCommand(std::string pcHash, float performance, DateTime now)
        : pcHash_(std::move(pcHash)), performance_(performance), now_(now) {}
    std::string Key() const override { return "TableMining"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
    double paidOut() const { return paid_; }

private:
    std::string pcHash_;
    float performance_;
    DateTime now_;
    double paid_ = 0;
};

// Ends the PC's mining: the bitcoin earned since its start is paid and only the PC's cards and
// mining state are written back, found by hash.
class WithdrawTableMiningCommand final : public Command {
public:
    WithdrawTableMiningCommand(std::string pcHash, DateTime now) : pcHash_(std::move(pcHash)), now_(now) {}
    std::string Key() const override { return "TableMining"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
    // The profit paid, as computed (before the balance rounds it).
    float paid() const { return paid_; }

private:
    std::string pcHash_;
    DateTime now_;
    float paid_ = 0;
};

// Pays out and stops every PC of the list that mines (helper of both commands).
double PayOutTableMining(User& user, const DateTime& now);

// The start dialog: a performance slider with the forecast, and the start button.
class MiningHandler : public engine::Behaviour, public ActivePCPanel {
public:
    static constexpr const char* kTemplate = "MiningHandler";
    static constexpr const char* kHideClip = "MiningHandlerHide";
    static constexpr const char* kEntry = "MiningButton";

    int PCID = -1;
    std::string pcHash;
    float perfomance = 0.5f;
    engine::Ref<engine::Slider> perfomanceSlider;
    engine::Ref<engine::Text> perfomanceValue;
    engine::Ref<engine::Text> FullCycleTimeValue;
    engine::Ref<engine::Text> WearOfVideoCardsValue;
    engine::Ref<engine::Text> estimatedEarningsText;
    engine::Ref<engine::Button> StartButton;

    void Initialize(int pcid) override;
    void SetNewPerfomanceValue();
    void StartMining();
    void Close();
    static void RegisterTemplates(engine::Engine& engine);

private:
    void CalculatePredictions();
    bool closing_ = false;
};

// The mining panel: the hash rate, the bitcoin mined so far and the cards' wear, refreshed every
// second from the start time; the withdraw button pays out.
class MiningController : public engine::Behaviour, public TableMiningPanel {
public:
    static constexpr const char* kHideClip = "MiningInfoPanelHide";
    static constexpr double kBonusFrom = 0.00001;

    int PCID = -1;
    std::string pcHash;
    PCMiningResult result; // the last look
    engine::Ref<engine::Image> perfomanceImage;
    engine::Ref<engine::Text> hashRateText;
    engine::Ref<engine::Text> profitText;
    engine::Ref<engine::Image> videoCardsWearSlider; // filled to the cards' average wear
    engine::Ref<engine::Button> withdrawButton;
    // Their clones on the mining case: the working effect while it mines, the smoke once a card has
    // worn out (from the first one-second step on; the catch-up of the time away shows none).
    engine::Ref<engine::GameObject> InstantiatedWorkingEffect;
    engine::Ref<engine::GameObject> InstantiatedSmokingEffect;

    void InitializeMining(int pcid) override;
    void StartMining() override;
    void Withdraw();
    // The look again, from the start time and the device clock.
    void Tick();
    void DisplayInfo();
    // The case of the PC that mines; null when it has none in this room.
    engine::GameObject* MiningCase() const;
    bool mining() const { return running_; }

    void Update() override;
    // Builds the panel's widgets and this component into the room's empty "MiningInfoPanel".
    static MiningController* Build(engine::GameObject* panel);

private:
    const PC* MiningPC() const;
    void ClearEffects();
    bool running_ = false;
    bool catchUp_ = false; // the first look after a start
    double sinceTick_ = 0;
};

void RegisterTableMining(engine::Engine& engine);

} // namespace pcw
