/*
 * Drives the colour choice that follows a new build. A tap on a BuildingHelper moves the marks and
 * calls the controller's ChangePCColor, which notes the colour and paints the model; the record
 * changes only in ConfirmColor. The gradient's button goes through AdsController first and picks
 * its colour once the ad is completed. The reward counter runs on its own, from the moment its
 * panel is enabled.
 */
#include "assembly/BuildingColorPicker.h"

#include "assembly/BuildingController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Selectable.h"
#include "engine/world/MeshBox.h"
#include "player/User.h"
#include "shell/AdsController.h"
#include "shell/GameController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

void Show(GameObject* parent, const char* child, bool on) {
    if (GameObject* o = parent ? parent->Find(child) : nullptr) o->SetActive(on);
}

void ShowMark(GameObject* button, bool on) {
    if (button && button->childCount() > 0) button->Child(0)->SetActive(on);
}

} // namespace

// ------------------------------------------------------------------ the controller's part

void BuildingController::ChangePCColor(int index) {
    // Valid indices are 0 to 8, the gradient's 8 included; others leave the current colour alone.
    if (index < 0 || index > BuildingHelper::kGradient) return;
    // Noted before the model is looked up, so the choice can still be confirmed when there is no
    // model to paint.
    pcColor = static_cast<PCCaseColor>(index);
    GameObject* model = CaseModel();
    const PCCase* pcCase = ActivePC.InstalledCase();
    auto* mesh = model ? model->GetComponent<MeshBox>() : nullptr;
    if (!mesh || !pcCase) return;
    const size_t m = static_cast<size_t>(pcCase->prefabIndex);
    // A case model with no entry in PCModelColorSlots is painted in slot 0. A negative prefabIndex
    // ends there too, since the cast to size_t makes it huge.
    GameController::PaintCase(*mesh, m < PCModelColorSlots.size() ? PCModelColorSlots[m] : 0, pcColor);
}

void BuildingController::ConfirmColor() {
    // constructing_ is set only after a successful construction, so no colour can be stored for a
    // PC that isn't in the record yet.
    if (colorConfirmed_ || !constructing_ || buildingMode() != BuildingMode::Builder) return;
    const std::string hash = ActivePC.hwHash;
    const PCCaseColor color = pcColor;
    // The PC is found by hash in the user the command is given, not through a kept pointer or
    // index. The first function answers Gone when the PC or its case is no longer there; the
    // second relies on that check, as it doesn't test the inventory again.
    InlineCommand command(
        "CaseColor:" + hash,
        [hash](const User& user) {
            if (!user.inventory) return CommandCheck::Gone();
            for (const PC& pc : user.inventory->pc)
                if (pc.hwHash == hash && pc.pcCase) return CommandCheck::Ok();
            return CommandCheck::Gone();
        },
        [hash, color](User& user) {
            for (PC& pc : user.inventory->pc)
                if (pc.hwHash == hash && pc.pcCase) pc.pcCase->color = color;
        });
    // On failure colorConfirmed_ stays false and the button stays usable, so the player can
    // confirm again.
    if (!RunCommand(command).done()) return;
    colorConfirmed_ = true;
    if (ActivePC.pcCase) ActivePC.pcCase->color = color;
    if (GameObject* b = ConfirmColorButton.get())
        if (auto* button = b->GetComponent<Button>()) button->interactable = false;
    if (GameObject* fade = FadePanel.get()) {
        fade->SetActive(true);
        if (auto* a = fade->GetComponent<engine::Animation>()) a->Play(kFadeClip);
    }
    if (GameObject* reward = BuildingRewardPanel.get()) reward->SetActive(true);
}

// ------------------------------------------------------------------ colour buttons

void BuildingHelper::Awake() {
    buildingController = Ref<BuildingController>(BuildingController::Find());
}

void BuildingHelper::Start() {
    // Only a locked button prepares the gradient's look: all its children are hidden, the mark
    // included, and then "Free" is shown.
    if (colorUnlocked) return;
    if (GameObject* g = GradientButton.get()) {
        for (int i = 0; i < g->childCount(); ++i)
            g->Child(i)->SetActive(false);
        Show(g, "Free", true);
    }
}

void BuildingHelper::OnTapped() {
    if (colorUnlocked)
        SetPCColor(colorIndex);
    else
        Unlock();
}

void BuildingHelper::Unlock() {
    // Further taps while an ad is pending do nothing, so one tap leads to one request.
    if (waiting_) return;
    waiting_ = true;
    GameObject* g = GradientButton.get();
    Show(g, "LoadingCircle", true);
    Show(g, "Free", false);
    // The callback holds a Ref because the screen may be gone by the time the ad ends; it then
    // does nothing.
    Ref<BuildingHelper> self(this);
    AdsController::Show(Ref<Object>(this), [self](AdsResultType result) {
        BuildingHelper* h = self.get();
        if (!h) return;
        GameObject* button = h->GradientButton.get();
        if (result == AdsResultType::Completed) {
            Show(button, "LoadingCircle", false);
            Show(button, "Free", false);
            // Must come before SetPCColor, which returns at once while the button is locked.
            // waiting_ can stay set, because OnTapped no longer leads to Unlock.
            h->colorUnlocked = true;
            h->SetPCColor(kGradient);
            return;
        }
        h->waiting_ = false;
        // A further result after a completed ad must not bring "Free" back on an unlocked button.
        if (h->colorUnlocked) return;
        Show(button, "LoadingCircle", false);
        Show(button, "Free", true);
    });
}

void BuildingHelper::SetPCColor(int index) {
    if (!colorUnlocked) return;
    // All palette marks are cleared before one is set, which keeps at most one colour marked. The
    // gradient's button has its own mark, so picking it leaves the palette without any.
    if (GameObject* palette = ColorPalletePanel.get())
        for (int i = 0; i < palette->childCount(); ++i)
            ShowMark(palette->Child(i), false);
    ShowMark(GradientButton.get(), index == kGradient);
    if (index != kGradient)
        if (GameObject* palette = ColorPalletePanel.get();
            palette && index >= 0 && index < palette->childCount())
            ShowMark(palette->Child(index), true);
    if (BuildingController* c = buildingController.get()) c->ChangePCColor(index);
}

// ------------------------------------------------------------------ reward counter

void BuildingRewardController::OnEnable() {
    // Enabling the panel again doesn't restart the count.
    if (started_) return;
    started_ = true;
    StartRoutine(expAnimation());
}

Routine BuildingRewardController::expAnimation() {
    int exp = 0;
    for (;;) {
        exp += kStep;
        // The steps show 4, 8 and so on up to 748; the next would be 752, so the loop ends and the
        // exact 750 is written below. That is 187 waits of 1/120 second at the default speed,
        // about 1.6 seconds.
        if (exp >= kTarget) break;
        if (Text* t = expText.get()) t->text = std::to_string(exp) + " EXP";
        co_await WaitSeconds(1.0 / animationSpeed);
    }
    if (Text* t = expText.get()) t->text = std::to_string(kTarget) + " EXP";
}

} // namespace pcw
