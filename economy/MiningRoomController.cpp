/*
 * Draws the player's farm from the saved record and turns taps into commands on it. Farm() hands
 * out a fresh copy for each redraw, and after a successful command the views it affects are
 * rebuilt, so no PC pointer outlives a call. GenerateShop builds the 3D side, GenerateMainUI or
 * GeneratePromotionUI the panel, and MiningProcess the running figures, which Update renews about
 * once a second while the farm is bought. Dialogs and ads answer later through callbacks that hold
 * a Ref to the controller and do nothing once it is gone. RoomPromotion stands apart and keeps its
 * state in the local store.
 */
#include "economy/MiningRoomController.h"

#include <cctype>

#include "assembly/CaseModel.h"
#include "core/PC.h"
#include "economy/MiningFarmPCMine.h"
#include "economy/MiningRoomCommands.h"
#include "economy/MiningState.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "economy/PCSelectController.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "shell/AdsController.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

constexpr float kIdleBelowWear = 10.0f;

void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// Destroys at once, from the last child backwards, so the count has dropped when this returns.
// GenerateShop depends on that: right after clearing the boxes it looks for ones with no children.
void DestroyChildren(GameObject* o) {
    if (!o) return;
    while (o->childCount() > 0)
        DestroyImmediate(o->Child(o->childCount() - 1));
}

std::string Upper(std::string s) {
    // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values, which bytes outside ASCII can have as plain char.
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A copy, so a farm read before a command does not show the command's changes; read it again
// afterwards.
MiningRoom Farm() {
    const User* user = DataBaseController::localUser();
    return user ? MiningRoomRules::FarmOf(*user) : MiningRoom();
}

bool Bought() {
    const User* user = DataBaseController::localUser();
    return user && user->miningRoom && user->miningRoom->status.bought;
}

void Log(const std::string& line) {
    engine::Log::Write("[MINING FARM] " + line);
}

} // namespace

// Only the first card decides, whatever the others are like. The comparison is strict: a wear of
// exactly 10 still shows the working effect.
bool MiningRoomController::ShowsIdleEffect(const PC& pc) {
    const PCMiningResult r = pc.GetMiningResult(MiningContext::Current(), GameDateTime::DeviceNow());
    return r.videocards.empty() || r.videocards.front().wear < kIdleBelowWear;
}

void MiningRoomController::Start() {
    // The 3D farm is built even while locked; only the panel differs between the two states.
    GenerateShop();
    if (!Bought()) {
        GeneratePromotionUI();
        return;
    }
    GenerateMainUI();
    MiningProcess();
}

void MiningRoomController::Update() {
    const double dt = Engine::Current().time().deltaTime;
    // A negative mainViewIn_ means that no switch is pending. The last unlocking ad sets it to
    // 0.1, and the frame that takes it below zero builds the main view, once.
    if (mainViewIn_ >= 0) {
        mainViewIn_ -= dt;
        if (mainViewIn_ < 0) {
            GenerateShop();
            GenerateMainUI();
            MiningProcess();
        }
    }
    if (!Bought()) return;
    sinceProcess_ += dt;
    if (sinceProcess_ < 1.0) return;
    // Reset to zero instead of reduced by 1, so a long frame leads to one refresh and not to a
    // series of catch-up ones.
    sinceProcess_ = 0;
    MiningProcess();
}

// ------------------------------------------------------------------ the 3D farm

void MiningRoomController::GenerateShop() {
    const MiningRoom farm = Farm();
    // A negative level is raised to 0 before the cast, which would otherwise make it huge and show
    // everything. Level 3 shows elements 0 to 2.
    const size_t shown = static_cast<size_t>(std::max(0, farm.parameters.roomLevel));
    for (size_t i = 0; i < RoomElements.size(); ++i)
        Show(RoomElements[i], i < shown);
    for (const auto& box : ProductBoxes)
        DestroyChildren(box.get());
    for (const PC& pc : farm.miningPC) {
        // Each PC takes the first box that is still empty, so models follow the order of miningPC
        // and close up when a PC leaves. If no model could be placed, the box stays free for the
        // next PC.
        GameObject* box = nullptr;
        for (const auto& b : ProductBoxes)
            if (b.get() && b.get()->childCount() == 0) {
                box = b.get();
                break;
            }
        if (!box) break; // more PCs than boxes: the rest get no model
        if (PCPrefabs.empty()) return;
        const PCCase* pcCase = pc.InstalledCase();
        const int model = pcCase ? pcCase->prefabIndex : 0;
        size_t index = 0;
        if (model >= 0 && static_cast<size_t>(model) < PCPrefabs.size())
            index = static_cast<size_t>(model);
        else
            Log("case model " + std::to_string(model) + " is out of range; the first is used");
        // The colour index is checked by the colour table itself.
        GameObject* m =
            PlaceCaseModel(box, PCPrefabs[index], caseColorSlot, pcCase ? pcCase->color : PCCaseColor::Red,
                           {kCaseScale, 0.0f, kCaseSettleClip});
        if (!m) continue;
        m->transform.localPosition = {0, 0, 0};
        // The effect is hung on the model, not on the box, and is chosen only here; MiningProcess
        // updates the figures and leaves the models alone.
        Engine::Current().templates().Instantiate(ShowsIdleEffect(pc) ? FX0 : FX1, m);
    }
}

// ------------------------------------------------------------------ the panel

void MiningRoomController::GeneratePromotionUI() {
    Show(MainPanel, false);
    Show(PromotionPanel, true);
    const MiningRoom farm = Farm();
    SetText(AdsLeft, std::to_string(farm.status.adsLeft));
    PaintSign(farm.parameters.roomLevel);
}

void MiningRoomController::PaintSign(int level) {
    Color color = GameController::kDefaultColor;
    if (!ShopLevelColors.empty()) {
        const long long n = static_cast<long long>(ShopLevelColors.size());
        // Levels beyond the list wrap around, and the second modulo keeps negative ones in range:
        // with 4 colours, level 5 gives index 1, and level -1 gives (-1 + 4) % 4 = 3.
        color = ShopLevelColors[static_cast<size_t>(((level % n) + n) % n)];
    }
    for (const auto& image : UIShopLevelElements)
        if (Image* i = image.get()) i->color = color;
    if (Text* name = UIRoomName.get()) {
        const User* user = DataBaseController::localUser();
        name->color = color;
        name->text = user ? Upper(user->userName) : "";
    }
    SetText(UIShopLevel, std::to_string(level));
}

// Rebuilds the whole list of entries, so it is called when the PCs, the level or the limit may
// have changed, not on every tick.
void MiningRoomController::GenerateMainUI() {
    const MiningRoom farm = Farm();
    Show(MainPanel, true);
    Show(PromotionPanel, false);
    PaintSign(farm.parameters.roomLevel);
    SetText(UpgradePrice, std::to_string(MiningRoomRules::UpgradePrice(farm.parameters.roomLevel)));

    GameObject* lots = LotsPanel.get();
    if (!lots) return;
    DestroyChildren(lots);
    Templates& templates = Engine::Current().templates();
    for (const PC& pc : farm.miningPC) {
        GameObject* entry = templates.Instantiate(UILotPrefab, lots);
        if (!entry) continue;
        if (auto* image = entry->GetComponent<Image>())
            image->color = GameController::PCCaseColorOf(pc.pcCase ? pc.pcCase->color : PCCaseColor::Red);
        // The tap sits on the child named Lot here, but on the entry itself for an add entry. The
        // callback keeps the hash because the PC belongs to the local copy of the farm, which is
        // gone when this method returns.
        if (GameObject* lot = entry->Find("Lot"))
            if (auto* b = lot->GetComponent<Button>())
                OnTap(b, this, [hash = pc.hwHash](MiningRoomController& self) { self.OpenLot(hash); });
    }
    // One add entry per free place: 3 PCs with a limit of 5 give 2. The count is made signed, and
    // a farm at or over its limit gets none.
    for (int i = static_cast<int>(farm.miningPC.size()); i < farm.parameters.pcLimit; ++i) {
        GameObject* entry = templates.Instantiate(UIAddPrefab, lots);
        if (!entry) continue;
        if (auto* b = entry->GetComponent<Button>())
            OnTap(b, this, [](MiningRoomController& self) { self.OpenAdd(); });
    }
}

// Computes everything anew from the PCs' start times and stores nothing, so it can be called at
// any moment and as often as needed.
void MiningRoomController::MiningProcess() {
    const MiningRoomFigures f =
        MiningRoomRules::Look(Farm(), MiningContext::Current(), GameDateTime::DeviceNow());
    SetText(ProfitText, FixedText(f.profit, 5));
    SetText(MiningRateText, MiningState::HashRateText(f.profitTick));
    // Wear runs from 0 to 100 and the fill from 0 to 1, so 45 becomes 0.45.
    if (Image* wear = VideoCardsWearSlider.get()) wear->SetFillAmount(f.averageWear / 100.0f);
}

// ------------------------------------------------------------------ unlocking

void MiningRoomController::FreeButtonTap() {
    if (watching_ || Bought()) return;
    // Set before the ad is requested, so a second tap is ignored and a callback that came at once
    // would already find it true. The callback clears it first, so each request counts for one ad
    // at most.
    watching_ = true;
    SetButtonLoading(FreeButton.get(), true);
    Ref<MiningRoomController> self(this);
    AdsController::Show(this, [self](AdsResultType result) {
        MiningRoomController* c = self.get();
        if (!c || !c->watching_) return;
        c->watching_ = false;
        SetButtonLoading(c->FreeButton.get(), false);
        if (result != AdsResultType::Completed) return;
        // The command checks again, so an ad that ends after the farm was bought for money changes
        // nothing.
        if (!RunCommand(MiningRoomAdWatchedCommand()).done()) return;
        const MiningRoom farm = Farm();
        SetText(c->AdsLeft, std::to_string(farm.status.adsLeft));
        // The switch is left to Update, which lets the new count of ads stay visible for a moment.
        if (farm.status.bought) c->mainViewIn_ = kMainViewDelay;
    });
}

void MiningRoomController::BuyButtonTap() {
    Button* b = BuyButton.get();
    if (b && !b->interactable) return;
    // The disabled button doubles as the guard against a second purchase while the command runs;
    // it is enabled again whatever the outcome.
    if (b) b->interactable = false;
    const bool bought = RunCommand(BuyMiningRoomCommand(shopCost)).done();
    if (b) b->interactable = true;
    if (!bought) return;
    Log("bought");
    // GenerateShop is not needed, as buying changes neither the level nor the PCs that Start has
    // drawn.
    GenerateMainUI();
    MiningProcess();
}

// ------------------------------------------------------------------ PCs

void MiningRoomController::OpenAdd() {
    Ref<MiningRoomController> self(this);
    // Two dialogs in a row: the picker yields the PC, the mining dialog its performance, and then
    // PutIn runs. Only the hash is carried into the second callback, so the command finds the PC
    // as it is by then, or gives up if it has gone.
    PCSelectController* picker = PCSelectController::Open([self](const PC& pc) {
        if (!self.get()) return;
        PCMineController::Open(pc, [self, hash = pc.hwHash](float performance) {
            if (MiningRoomController* farm = self.get()) farm->PutIn(hash, performance);
        });
    });
    // The farm's own put-in refuses a customer's PC; a PC mining on the desk may come.
    if (picker) picker->refusal = nullptr;
}

void MiningRoomController::OpenLot(const std::string& pcHash) {
    const User* user = DataBaseController::localUser();
    const PC* pc = user ? MiningRoomRules::FindFarmPC(*user, pcHash) : nullptr;
    if (!pc) return;
    Ref<MiningRoomController> self(this);
    // The same dialog as for adding, but its performance value is ignored, since confirming here
    // takes the PC out.
    PCMineController::Open(*pc, [self, pcHash](float) {
        if (MiningRoomController* farm = self.get()) farm->TakeOut(pcHash);
    });
}

void MiningRoomController::PutIn(const std::string& pcHash, float performance) {
    // A named command, because deskPaid is read after it has run.
    PutPCInMiningRoomCommand command(pcHash, performance, GameDateTime::DeviceNow());
    if (!RunCommand(command).done()) return;
    Log("put in " + pcHash +
        (command.deskPaid() > 0 ? ", the desk paid " + FixedText(command.deskPaid(), 5) : ""));
    // Entries, boxes and figures all depend on the list of PCs, so all three are redone.
    GenerateMainUI();
    GenerateShop();
    MiningProcess();
}

void MiningRoomController::TakeOut(const std::string& pcHash) {
    TakePCOutOfMiningRoomCommand command(pcHash, GameDateTime::DeviceNow());
    if (!RunCommand(command).done()) return;
    Log("took out " + pcHash + ", paid " + FixedText(command.paid(), 5) + " BTC");
    GenerateMainUI();
    GenerateShop();
    MiningProcess();
}

void MiningRoomController::WithdrawProfit() {
    Button* b = WithdrawButton.get();
    if (b && !b->interactable) return;
    if (b) b->interactable = false;
    WithdrawMiningRoomCommand command(GameDateTime::DeviceNow());
    const bool done = RunCommand(command).done();
    if (b) b->interactable = true;
    if (!done) return;
    Log("withdrew " + FixedText(command.paid(), 5) + " BTC");
    // The models are rebuilt because the payout may change which effect they show. The entries
    // stay, since no PC came or went.
    GenerateShop();
    MiningProcess();
}

// ------------------------------------------------------------------ upgrade

void MiningRoomController::UpgradeRoomButton() {
    if (upgrading_) return;
    const User* user = DataBaseController::localUser();
    if (!user) return;
    const MiningRoom farm = Farm();
    if (!farm.status.bought) return;
    const int price = MiningRoomRules::UpgradePrice(farm.parameters.roomLevel);
    // The same test as in the command, made here first to choose the way of paying: at level 2 the
    // price is 500, so 500 reputation pays directly and 499 opens the ad offer.
    if (!user->stats || user->stats->reputation < price) {
        Ref<MiningRoomController> self(this);
        OwnShopFreeUpgradeController::Open([self] {
            // Runs when the offer calls back, possibly much later; the command then checks the
            // farm again but no longer the reputation.
            if (MiningRoomController* c = self.get()) c->UpgradeRoom(true);
        });
        return;
    }
    UpgradeRoom(false);
}

void MiningRoomController::UpgradeRoom(bool paidByAd) {
    upgrading_ = true;
    if (Button* b = UpgradeButton.get()) b->interactable = false;
    const bool done = RunCommand(UpgradeMiningRoomCommand(paidByAd)).done();
    upgrading_ = false;
    if (Button* b = UpgradeButton.get()) b->interactable = true;
    if (!done) return;
    // Read again, as the level has just gone up in the record.
    const int level = Farm().parameters.roomLevel;
    Log("upgraded to level " + std::to_string(level));
    // Level 3 reveals element 2. Only the new piece is switched on and animated, so the others and
    // the PC models are not rebuilt. Levels past the last element add nothing to the room.
    if (level >= 1 && static_cast<size_t>(level) <= RoomElements.size())
        if (GameObject* element = RoomElements[static_cast<size_t>(level - 1)].get()) {
            element->SetActive(true);
            if (auto* a = element->GetComponent<Animation>()) a->Play(kAppearClip);
        }
    if (Animation* a = LevelUp.get()) {
        // Stopped first so that the bounce starts from the beginning even if the previous one is
        // still playing.
        a->Stop();
        a->Play(kLevelUpClip);
    }
    // Brings the sign, the next price and, when the limit has grown, the extra add entries up to
    // date.
    GenerateMainUI();
}

void MiningRoomController::LoadRoom() {
    Engine::Current().LoadScene(MainController::kBuildIndex);
}

// ------------------------------------------------------------------ the promotion badge

void RoomPromotion::Start() {
    // The key's presence alone counts, not its value.
    if (Engine::Current().store().HasKey(kKey)) Hide();
}

void RoomPromotion::Show() {
    gameObject()->SetActive(true);
}

void RoomPromotion::Hide() {
    gameObject()->SetActive(false);
}

// Unlike Hide, which lasts only for this object, this leaves the key that makes every later Start
// hide the badge.
void RoomPromotion::Complete() {
    Engine::Current().store().SetInt(kKey, 1);
    Hide();
}

} // namespace pcw
