/*
 * Runs mining on the PCs of the player's inventory, from the start dialog through the live panel
 * to the withdrawal. MiningHandler shows predictions for the performance set on its slider and
 * runs StartTableMiningCommand; when that is done it wakes the room's MiningController, which
 * works out the running result about once a second for display. The bitcoin is paid through
 * MiningState::PayOut, on a withdrawal or when another start settles the active PCs. Both screens
 * remember the PC by hash and look it up again when they need it. RegisterTableMining ties them to
 * the PC menu and to the building of the main room.
 */
#include "economy/TableMining.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/MiningEffects.h"
#include "economy/MiningState.h"
#include "economy/RewardStack.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainRoomHooks.h"
#include "room/PCCaseController.h"
#include "room/RoomMenus.h"
#include "room/TableController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

const Color kBitcoin = Color::RGBA8(245, 124, 0);

// An empty hash finds nothing; otherwise it would match the first PC that has no hash. The pointer
// leads into the inventory's vector and is good only until that list changes.
PC* FindPC(User& user, const std::string& hash) {
    if (!user.inventory || hash.empty()) return nullptr;
    for (PC& pc : user.inventory->pc)
        if (pc.hwHash == hash) return &pc;
    return nullptr;
}

// The cast is sound because the other overload only reads the user, and the result becomes const
// again on return.
const PC* FindPC(const User& user, const std::string& hash) {
    return FindPC(const_cast<User&>(user), hash);
}

void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

// Pads but never cuts: 7 gives "07" and 125 gives "125", so long times keep all their hours.
std::string TwoDigits(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

} // namespace

// Settles each active PC at the same moment and returns the sum, so one start covers the whole
// inventory and not just the PC about to mine.
double PayOutTableMining(User& user, const DateTime& now) {
    double paid = 0;
    if (!user.inventory) return 0;
    for (PC& pc : user.inventory->pc)
        if (pc.miningInfo.active) paid += MiningState::PayOut(user, pc, now);
    return paid;
}

CommandCheck StartTableMiningCommand::Check(const User& user) const {
    const PC* pc = FindPC(user, pcHash_);
    if (!pc) return CommandCheck::Gone();
    if (!MiningState::MayMine(*pc)) return CommandCheck::Refuse(MiningState::kCustomerPCRefusal);
    // std::clamp in Execute would let a NaN through, since its comparisons with the bounds are all
    // false, so it has to be stopped here.
    if (!std::isfinite(performance_)) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void StartTableMiningCommand::Execute(User& user) {
    // Must come before miningInfo is replaced below: the new record begins at now_, and whatever
    // this PC had mined under the old one would be lost.
    paid_ = PayOutTableMining(user, now_);
    // Looked up after the payout, so no pointer into the list is held across calls that may change
    // the user.
    PC* pc = FindPC(user, pcHash_);
    if (!pc) return;
    pc->miningInfo = MiningInfo(true, now_);
    pc->miningInfo.SetPerfomance(std::clamp(performance_, 0.0f, 1.0f));
}

CommandCheck WithdrawTableMiningCommand::Check(const User& user) const {
    // A PC that has stopped mining is treated like one that is gone, as there is nothing to
    // withdraw from it.
    const PC* pc = FindPC(user, pcHash_);
    if (!pc || !pc->miningInfo.active) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void WithdrawTableMiningCommand::Execute(User& user) {
    if (PC* pc = FindPC(user, pcHash_)) paid_ = MiningState::PayOut(user, *pc, now_);
}

// ------------------------------------------------------------------ the start dialog

void MiningHandler::Initialize(int pcid) {
    PCID = pcid;
    User* user = DataBaseController::localUser();
    if (user && user->inventory && pcid >= 0 && pcid < static_cast<int>(user->inventory->pc.size()))
        pcHash = user->inventory->pc[static_cast<size_t>(pcid)].hwHash;
    RayCastController::DisableRayCasts(gameObject());
    // Set without notifying, because the slider's listener would run the predictions a first time
    // and the next line runs them anyway. That line needs pcHash, which is set above.
    if (Slider* s = perfomanceSlider.get()) s->SetValueWithoutNotify(perfomance);
    CalculatePredictions();
}

void MiningHandler::SetNewPerfomanceValue() {
    if (Slider* s = perfomanceSlider.get()) perfomance = s->value();
    CalculatePredictions();
}

void MiningHandler::CalculatePredictions() {
    User* user = DataBaseController::localUser();
    const PC* pc = user ? FindPC(*user, pcHash) : nullptr;
    if (!pc) return;
    const MiningPredictions m = pc->CalculateMiningPredictions(perfomance);
    // The cast cuts and does not round: a performance of 0.756 is shown as 75%.
    SetText(perfomanceValue, std::to_string(static_cast<int>(perfomance * 100)) + "%");
    // The longest card life, as hours and minutes.
    const float T = Mining::MiningTime(perfomance);
    // Wear counts what is left of a card, in percent, so a card at 50 lasts half of T. If T is
    // 7200 seconds, that is 3600. Without cards the time stays at zero and shows as "00:00".
    float longest = 0;
    for (const VideoCard& c : pc->videoCards)
        longest = std::max(longest, std::clamp(c.wear, 0.0f, 100.0f) * T / 100.0f);
    // Leftover seconds are dropped: 5430 seconds make 90 minutes, shown as "01:30".
    const long long minutes = static_cast<long long>(longest) / 60;
    SetText(FullCycleTimeValue, TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60));
    SetText(WearOfVideoCardsValue, m.WearOfVideoCards);
    SetText(estimatedEarningsText, FixedText(m.estimatedEarnings, 5));
}

void MiningHandler::StartMining() {
    if (closing_) return;
    Button* b = StartButton.get();
    if (b && !b->interactable) return;
    StartTableMiningCommand command(pcHash, perfomance, GameDateTime::DeviceNow());
    const CommandResult result = RunCommand(command);
    // After a refusal the dialog stays open and the button usable, so the player can try again.
    if (!result.done()) return;
    if (b) b->interactable = false;
    engine::Log::Write("[MINING] started " + pcHash);
    // The room holds its mining panel under a more general type, hence the cast. Without a room or
    // a matching panel the mining has still begun, and only the display is skipped.
    if (MainController* room = MainController::Find())
        if (auto* panel = dynamic_cast<MiningController*>(room->miningController.get())) {
            panel->gameObject()->SetActive(true);
            // The order matters: InitializeMining sets the hash by which StartMining finds the PC
            // and decides whether the panel runs at all.
            panel->InitializeMining(PCID);
            panel->StartMining();
        }
    Close();
}

// Undoes what Initialize did to the taps on 3D objects, once, even if the close button is tapped
// while the dialog hides after a start.
void MiningHandler::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

namespace {

constexpr auto& Row = BuildFigureRow;

GameObject* BuildHandler(GameObject* parent) {
    ModalPanel p =
        BuildModalPanel(parent, MiningHandler::kTemplate, {900, 700}, "Mining", LanguageKey("miningTitle"));
    auto* c = p.root->AddComponent<MiningHandler>();
    BuildLabel(p.window, "PerfomanceLabel", "Performance", LanguageKey("miningPerformance"), 26, {0, 1},
               {40, -130}, {420, 50}, TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* perf = BuildLabel(p.window, "perfomanceValue", "", "", 30, {1, 1}, {-40, -130}, {200, 50},
                            TextAnchor::MiddleRight, kBitcoin);
    perf->bold = true;
    c->perfomanceValue = perf;
    Slider* slider = CreateSlider(p.window, "perfomanceSlider", 0, 1, c->perfomance);
    RectTransform::Of(slider->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -200}, {820, 50});
    c->perfomanceSlider = slider;
    // The listener holds a Ref and tests it on each call, so a slider change does nothing once the
    // dialog is gone.
    Ref<MiningHandler> ref(c);
    slider->onValueChanged.AddListener(c, [ref](float) {
        if (auto* self = ref.get()) self->SetNewPerfomanceValue();
    });
    c->FullCycleTimeValue =
        Row(p.window, "FullCycleTimeValue", "Full cycle", LanguageKey("miningFullCycle"), -280);
    c->WearOfVideoCardsValue =
        Row(p.window, "WearOfVideoCardsValue", "Video cards wear", LanguageKey("miningCardsWear"), -350);
    c->estimatedEarningsText = Row(p.window, "estimatedEarningsText", "Estimated earnings, BTC",
                                   LanguageKey("miningEarnings"), -420);
    Button* start = BuildPanelButton(p.window, "StartButton", "Start mining", LanguageKey("miningStart"),
                                     kBitcoin, {0.5f, 0}, {0, 50}, {360, 96});
    OnTap(start, c, [](MiningHandler& self) { self.StartMining(); });
    c->StartButton = start;
    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](MiningHandler& self) { self.Close(); });
    return p.root;
}

} // namespace

void MiningHandler::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildHandler);
}

// ------------------------------------------------------------------ the mining panel

const PC* MiningController::MiningPC() const {
    const User* user = DataBaseController::localUser();
    return user ? FindPC(*user, pcHash) : nullptr;
}

// Points the panel at one PC. The hash is cleared first, so an index outside the list leaves no PC
// from an earlier run behind. The case at the same index takes the mining state and the others go
// to their native position, which relies on cases and inventory sharing one order.
void MiningController::InitializeMining(int pcid) {
    PCID = pcid;
    pcHash.clear();
    User* user = DataBaseController::localUser();
    if (user && user->inventory && pcid >= 0 && pcid < static_cast<int>(user->inventory->pc.size()))
        pcHash = user->inventory->pc[static_cast<size_t>(pcid)].hwHash;
    auto& cases = TableController::pcCases();
    for (size_t i = 0; i < cases.size(); ++i)
        if (GameObject* o = cases[i].get())
            if (auto* pc = o->GetComponent<PCCaseController>())
                pc->SetState(static_cast<int>(i) == pcid ? PCCaseController::State::Mining
                                                         : PCCaseController::State::NativePosition);
}

// Needs InitializeMining before it. May be called again for a new run: the timer, the withdraw
// button and the effects all start afresh.
void MiningController::StartMining() {
    running_ = MiningPC() != nullptr;
    sinceTick_ = 0;
    if (Button* b = withdrawButton.get()) b->interactable = running_;
    ClearEffects();
    if (GameObject* pcCase = running_ ? MiningCase() : nullptr) {
        const engine::Vector3 at = MiningEffect::EffectsPosition(pcCase);
        if (auto* working = MiningEffect::Create(pcCase, MiningEffect::Kind::Working, at))
            InstantiatedWorkingEffect = working->gameObject();
        if (auto* smoke = MiningEffect::Create(pcCase, MiningEffect::Kind::Smoking, at)) {
            // Smoke is made hidden and kept ready; DisplayInfo shows it when a card is worn out.
            smoke->gameObject()->SetActive(false);
            InstantiatedSmokingEffect = smoke->gameObject();
        }
    }
    // The first tick fills in the figures at once but leaves the smoke alone, so a card already
    // worn out when the panel opens starts to smoke at the next tick, about a second later.
    catchUp_ = true;
    Tick();
    catchUp_ = false;
}

// The bounds are checked on each call, because the list of cases can be shorter than the index
// remembered here.
GameObject* MiningController::MiningCase() const {
    auto& cases = TableController::pcCases();
    if (PCID < 0 || PCID >= static_cast<int>(cases.size())) return nullptr;
    return cases[static_cast<size_t>(PCID)].get();
}

// Empties the references as well as destroying the objects, so a later StartMining or DisplayInfo
// does not reach for an effect of the earlier run.
void MiningController::ClearEffects() {
    for (engine::Ref<GameObject>* fx : {&InstantiatedWorkingEffect, &InstantiatedSmokingEffect}) {
        if (GameObject* o = fx->get()) engine::Destroy(o);
        *fx = nullptr;
    }
}

void MiningController::Tick() {
    const PC* pc = MiningPC();
    // A PC that was sold or no longer mines stops the panel here, and Update then does no more
    // work until the next StartMining.
    if (!pc || !pc->miningInfo.active) {
        running_ = false;
        return;
    }
    // The result is replaced, not added to: it is worked out for the present time, and the PC
    // itself is const here, so a tick only feeds the display.
    result = pc->GetMiningResult(MiningContext::Current(), GameDateTime::DeviceNow());
    DisplayInfo();
}

void MiningController::DisplayInfo() {
    const PC* pc = MiningPC();
    if (Image* i = perfomanceImage.get()) i->SetFillAmount(pc ? pc->miningInfo.perfomance : 0);
    SetText(hashRateText, MiningState::HashRateText(result.profitTick));
    SetText(profitText, FixedText(result.profit, 6));
    if (Image* w = videoCardsWearSlider.get()) w->SetFillAmount(MiningState::WearBar(result.videocards));
    // One card at zero is enough for smoke, even while the others still work.
    bool wornOut = false;
    for (const VideoCard& c : result.videocards)
        wornOut = wornOut || c.wear <= 0;
    if (GameObject* smoke = InstantiatedSmokingEffect.get(); smoke && !catchUp_) smoke->SetActive(wornOut);
}

void MiningController::Update() {
    if (!running_) return;
    sinceTick_ += engine::Engine::Current().time().deltaTime;
    if (sinceTick_ < 1.0) return;
    // Set to zero instead of lowered by one second, so a frame of 2.5 seconds gives one tick and
    // not two. Nothing is missed, as Tick works from the clock and not from the number of ticks.
    sinceTick_ = 0;
    Tick();
}

void MiningController::Withdraw() {
    if (!running_) return;
    // Switched off before the command runs, so one run takes one tap; StartMining switches it on
    // again for the next.
    if (Button* b = withdrawButton.get()) b->interactable = false;
    WithdrawTableMiningCommand command(pcHash, GameDateTime::DeviceNow());
    const CommandResult r = RunCommand(command);
    running_ = false;
    if (!r.done()) return;
    engine::Log::Write("[MINING] withdrew " + FixedText(command.paid(), 5) + " BTC");
    // Uses PCID, so the case that goes back to the table is the one InitializeMining set to
    // mining.
    if (GameObject* o = MiningCase())
        if (auto* pc = o->GetComponent<PCCaseController>()) pc->SetState(PCCaseController::State::OnTable);
    ClearEffects();
    HidePanel(gameObject(), kHideClip);
    // Comes last, when the payout is complete: Offer returns false if no screen has registered an
    // opener, and the withdrawal does not depend on it.
    if (static_cast<double>(command.paid()) >= kBonusFrom)
        BonusOffers::Offer(RewardStack(0, 0, 0, command.paid()));
}

// Fills a panel object supplied by the caller instead of making one, and returns null when there
// is none. The fields set here are the ones StartMining and DisplayInfo write to, each tested for
// null there.
MiningController* MiningController::Build(GameObject* panel) {
    if (!panel) return nullptr;
    // Over the empty floor, above the main menu: the desk and the case that mines stay in view.
    RectTransform::Of(panel)->Place({0.5f, 0}, {0.5f, 0}, {0, 170}, {640, 236});
    AddImage(panel, Color::RGBA8(255, 255, 255, 240))->cornerRadius = 20;
    auto* c = panel->AddComponent<MiningController>();
    panel->AddComponent<Animation>();
    GameObject* bar = CreateUIObject("Perfomance", panel);
    RectTransform::Of(bar)->Place({0, 1}, {0, 1}, {24, -24}, {16, 188});
    AddImage(bar, ui_style::kField)->cornerRadius = 8;
    GameObject* fill = CreateUIObject("Fill", bar);
    RectTransform::Of(fill)->Stretch();
    Image* fillImage = AddImage(fill, kBitcoin);
    fillImage->cornerRadius = 8;
    // The bar stands upright, 16 wide and 188 high, so its fill has to grow along the height.
    fillImage->fillMethod = Image::FillMethod::Vertical;
    c->perfomanceImage = fillImage;
    BuildLabel(panel, "Title", "Mining", LanguageKey("miningTitle"), 24, {0, 1}, {60, -20}, {240, 40},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* rate = BuildLabel(panel, "hashRateText", "0.000 TH/s", "", 30, {0, 1}, {60, -60}, {260, 50},
                            TextAnchor::MiddleLeft);
    rate->bold = true;
    c->hashRateText = rate;
    Text* profit = BuildLabel(panel, "profitText", "0.000000", "", 36, {0, 1}, {60, -108}, {260, 56},
                              TextAnchor::MiddleLeft, kBitcoin);
    profit->bold = true;
    c->profitText = profit;
    BuildLabel(panel, "WearLabel", "Wear", LanguageKey("miningWear"), 22, {0, 0}, {60, 16}, {90, 30},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    GameObject* track = CreateUIObject("videoCardsWearSlider", panel);
    RectTransform::Of(track)->Place({0, 0}, {0, 0}, {150, 22}, {200, 18});
    AddImage(track, ui_style::kField)->cornerRadius = 9;
    GameObject* wearFill = CreateUIObject("Fill", track);
    RectTransform::Of(wearFill)->Stretch();
    Image* wear = AddImage(wearFill, Color::RGBA8(67, 160, 71));
    wear->cornerRadius = 9;
    c->videoCardsWearSlider = wear;
    Button* withdraw = BuildPanelButton(panel, "WithdrawButton", "Withdraw", LanguageKey("miningWithdraw"),
                                        kBitcoin, {1, 0.5f}, {-24, 0}, {220, 96});
    OnTap(withdraw, c, [](MiningController& self) { self.Withdraw(); });
    c->withdrawButton = withdraw;
    return c;
}

void RegisterTableMining(engine::Engine& engine) {
    MiningHandler::RegisterTemplates(engine);
    RegisterPanelClips(AnimationSystem::Of(engine).clips(), "MiningInfoPanel");
    RoomMenus::Of(engine).AddPCMenuEntry({MiningHandler::kEntry, "Mining", LanguageKey("pcMenuMining"), 40,
                                          RoomMenus::OpenPCPanel(MiningHandler::kTemplate, false)});
    // The live panel belongs to the room, so it is made whenever the main room is built, not from
    // a template. Storing it in the room's controller is what lets MiningHandler::StartMining find
    // it.
    MainRoomHooks::AddBuildStep("tableMining", [](const MainRoomParts& parts) {
        MiningController* c = MiningController::Build(parts.miningInfoPanel);
        if (c && parts.controller) parts.controller->miningController = c;
    });
}

} // namespace pcw
