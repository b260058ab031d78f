/*
 * Shows one PC's mining figures and hands the player's choice back to whoever opened the dialog.
 * Open copies the template and calls Initialize, which decides once whether the PC is in the farm;
 * that flag then selects the lookup, the visible button and the source of the figures. GenerateUI
 * redraws everything from the local user's data, on a slider move for a room PC and on a timer for
 * a farm PC. Both main buttons end in Submit, which closes the dialog and then runs the stored
 * action.
 */
#include "economy/MiningFarmPCMine.h"

#include "core/PC.h"
#include "economy/MiningRoomCommands.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

const Color kBitcoin = Color::RGBA8(245, 124, 0);
const Color kStop = Color::RGBA8(229, 57, 53);

// Text fields are written through this, so a label that is missing or already destroyed is
// skipped.
void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

constexpr auto& Row = BuildFigureRow;

GameObject* BuildDialog(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, PCMineController::kTemplate, {900, 780}, "Mining",
                                   LanguageKey("miningTitle"));
    auto* c = p.root->AddComponent<PCMineController>();
    GameObject* icon = CreateUIObject("CaseIcon", p.window);
    RectTransform::Of(icon)->Place({0, 1}, {0, 1}, {40, -110}, {120, 120});
    Image* iconImage = AddImage(icon, Color::RGBA8(255, 255, 255));
    iconImage->raycastTarget = false;
    c->CaseIcon = iconImage;
    BuildLabel(p.window, "PerformanceLabel", "Performance", LanguageKey("miningPerformance"), 26, {0, 1},
               {190, -130}, {340, 50}, TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* perf = BuildLabel(p.window, "PerformanceText", "", "", 34, {1, 1}, {-40, -130}, {200, 50},
                            TextAnchor::MiddleRight, kBitcoin);
    perf->bold = true;
    c->PerformanceText = perf;
    Slider* slider = CreateSlider(p.window, "PerformanceSlider", 0, 1, PCMineController::kStartPerformance);
    RectTransform::Of(slider->gameObject())->Place({1, 1}, {1, 1}, {-40, -195}, {630, 50});
    RectTransform::Of(slider->gameObject())->pivot = {1, 0.5f};
    c->PerformanceSlider = slider;
    Ref<PCMineController> ref(c);
    // Each move of the slider recalculates the forecast. The listener checks a Ref because it must
    // not touch a dialog that is gone.
    slider->onValueChanged.AddListener(c, [ref](float) {
        if (auto* self = ref.get()) self->GenerateUI();
    });
    c->FullCycleTimeText =
        Row(p.window, "FullCycleTimeText", "Full cycle", LanguageKey("miningFullCycle"), -290);
    c->VideocardsWearText =
        Row(p.window, "VideocardsWearText", "Video cards wear", LanguageKey("miningCardsWear"), -360);
    c->EstimatedEarningsText = Row(p.window, "EstimatedEarningsText", "Estimated earnings, BTC",
                                   LanguageKey("miningEarnings"), -430);

    GameObject* startPanel = CreateUIObject("StartPanel", p.window);
    RectTransform::Of(startPanel)->Place({0.5f, 0}, {0.5f, 0}, {0, 30}, {820, 150});
    Button* start = BuildPanelButton(startPanel, "StartMiningButton", "Start mining",
                                     LanguageKey("miningStart"), kBitcoin, {0.5f, 0.5f}, {0, 0}, {380, 96});
    OnTap(start, c, [](PCMineController& self) { self.StartMining(); });
    c->StartMiningButton = start;
    c->StartPanel = startPanel;

    GameObject* stopPanel = CreateUIObject("StopPanel", p.window);
    RectTransform::Of(stopPanel)->Place({0.5f, 0}, {0.5f, 0}, {0, 30}, {820, 150});
    BuildLabel(stopPanel, "Hint", "Taking the PC back pays what it mined.", LanguageKey("farmStopHint"), 24,
               {0.5f, 1}, {0, -4}, {800, 40}, TextAnchor::MiddleCenter, ui_style::kMuted);
    Button* stop = BuildPanelButton(stopPanel, "StopMiningButton", "Back to room",
                                    LanguageKey("farmStopMining"), kStop, {0.5f, 0}, {0, 10}, {380, 96});
    OnTap(stop, c, [](PCMineController& self) { self.StopMining(); });
    c->StopMiningButton = stop;
    c->StopPanel = stopPanel;
    // Both panels take the same spot at the bottom of the window, so one has to be hidden;
    // GenerateUI picks the right one from inFarm_.
    stopPanel->SetActive(false);

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](PCMineController& self) { self.Close(); });
    return p.root;
}

} // namespace

void PCMineController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void PCMineController::Initialize(const PC& pc, std::function<void(float)> action) {
    // The reference is used during this call only. Later lookups go by hash, so the dialog holds
    // no pointer into the user's lists that a change there could leave dangling.
    pcHash = pc.hwHash;
    onSubmit = std::move(action);
    const User* user = DataBaseController::localUser();
    // Has to be settled before the slider and GenerateUI below, which both branch on it. Without a
    // local user the PC counts as a room PC.
    inFarm_ = user && MiningRoomRules::FindFarmPC(*user, pcHash);
    if (Slider* s = PerformanceSlider.get()) {
        // A farm PC shows the performance it already runs at, and its slider is locked. Setting
        // the value without notifying avoids an extra redraw before the one at the end.
        s->SetValueWithoutNotify(inFarm_ ? pc.miningInfo.perfomance : kStartPerformance);
        s->interactable = !inFarm_;
    }
    if (Image* i = CaseIcon.get(); i && pc.pcCase) i->SetSprite(pc.pcCase->iconSprite());
    GenerateUI();
}

void PCMineController::GenerateUI() {
    const User* user = DataBaseController::localUser();
    if (!user) return;
    const PC* pc =
        inFarm_ ? MiningRoomRules::FindFarmPC(*user, pcHash) : MiningRoomRules::FindRoomPC(*user, pcHash);
    // The panels are switched before the null check, so the right button shows even when the PC is
    // not found; the figures then keep their last text.
    if (GameObject* o = StartPanel.get()) o->SetActive(!inFarm_);
    if (GameObject* o = StopPanel.get()) o->SetActive(inFarm_);
    if (!pc) return;
    const MiningContext& context = MiningContext::Current();
    float performance = kStartPerformance;
    MiningPredictions forecast;
    float earnings = 0;
    if (inFarm_) {
        performance = pc->miningInfo.perfomance;
        // The mining result up to now is applied to a copy, so the forecast starts from the
        // present wear while the user's own PC stays unchanged. The copy is given a fresh context,
        // not the current one.
        const PCMiningResult r = pc->GetMiningResult(context, GameDateTime::DeviceNow());
        PC worn = pc->Copy();
        BasicMiningContext none;
        worn.ApplyMiningResult(r, false, none);
        forecast = worn.CalculateMiningPredictions(performance, context);
        // This is what the PC has earned so far; in the room branch the same label shows the
        // forecast for the chosen performance.
        earnings = r.profit;
    } else {
        if (Slider* s = PerformanceSlider.get()) performance = s->value();
        forecast = pc->CalculateMiningPredictions(performance, context);
        earnings = forecast.estimatedEarnings;
    }
    // The value is a fraction, so 0.5 is shown as "50%".
    SetText(PerformanceText, FixedText(performance * 100, 0) + "%");
    SetText(FullCycleTimeText, forecast.FullCycleTime);
    SetText(VideocardsWearText, forecast.WearOfVideoCards);
    SetText(EstimatedEarningsText, FixedText(earnings, 5));
}

void PCMineController::Update() {
    // A room PC's figures change with the slider alone, so it needs no timer.
    if (!inFarm_ || closing_) return;
    sinceRefresh_ += Engine::Current().time().deltaTime;
    if (sinceRefresh_ < 1.0) return;
    // The rest is dropped, not carried over, so the gap is at least a second: with frames of 0.3 s
    // the redraw comes at 1.2 s.
    sinceRefresh_ = 0;
    GenerateUI();
}

// The slider value and the action are read before Close, and the action runs last, when the dialog
// is already hiding. A second tap finds closing_ set and does nothing, so the action cannot run
// twice.
void PCMineController::Submit() {
    if (closing_) return;
    const float value = PerformanceSlider.get() ? PerformanceSlider.get()->value() : kStartPerformance;
    std::function<void(float)> action = onSubmit;
    Close();
    if (action) action(value);
}

void PCMineController::StartMining() {
    Submit();
}

// The action gets the same kind of call as from StartMining: a performance value and nothing that
// tells which button was tapped, so the caller has to know whether the PC was in the farm.
void PCMineController::StopMining() {
    Submit();
}

// Called directly by the cross button, this hides the dialog without running the action. It also
// undoes the raycast block set in Start, once.
void PCMineController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

PCMineController* PCMineController::Open(const PC& pc, std::function<void(float)> action) {
    GameObject* canvas = Engine::Current().Find("Canvas");
    GameObject* copy = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    auto* dialog = copy ? copy->GetComponent<PCMineController>() : nullptr;
    if (dialog) dialog->Initialize(pc, std::move(action));
    return dialog;
}

void PCMineController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildDialog);
}

} // namespace pcw
