/*
 * Drives the BIOS setup screen of the PC that softwareController points to. GenerateUI carries the
 * PC's BIOS into the texts, fields and theme, and ApplyBIOS carries the typed fields and the theme
 * back through a command. The Apply, Reboot and Reset taps pass through AfterLoading, which lets
 * one action wait at a time and calls its Finish method only if the same power-on is still showing
 * the BIOS. The Finish methods rely on that check and use softwareController without testing it.
 */
#include "software/BIOSController.h"

#include "core/PC.h"
#include "core/TimeUtility.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/ButtonLoading.h"
#include "shell/RunCommand.h"
#include "software/SoftwareController.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[BIOS] " + line);
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->text = s;
}
// Uses SetTextWithoutNotify so that filling a field from code is not reported as the player's
// typing.
void SetField(const Ref<InputField>& f, const std::string& s) {
    if (InputField* field = f.get()) field->SetTextWithoutNotify(s);
}
// A missing field reads as empty text, which ParseWholeNumber rejects, so ApplyBIOS then fails
// with nothing written.
std::string FieldText(const Ref<InputField>& f) {
    return f.get() ? f.get()->text() : std::string();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
// Gives null for a missing object, for one without children and for a first child without a
// Graphic; Paint accepts null, so calls can be chained without checks.
Graphic* FirstChildGraphic(GameObject* o) {
    if (!o || o->childCount() == 0) return nullptr;
    return o->Child(0)->GetComponent<Graphic>();
}
void Paint(Graphic* g, Color c) {
    if (g) g->color = c;
}
// Keeps the colour's own alpha, so button states that differ in transparency still differ once
// they share the theme's red, green and blue.
Color WithRGB(Color own, Color theme) {
    return {theme.r, theme.g, theme.b, own.a};
}

} // namespace

const std::vector<std::string>& BIOSController::ThemeChoices() {
    static const std::vector<std::string> choices = {"#0F15B5", "#00796B", "#2E7D32", "#C62828",
                                                     "#6A1B9A", "#EF6C00", "#37474F"};
    return choices;
}

void BIOSController::Start() {
    started_ = true;
    Show(BIOSLoadingPanel, true);
    Show(BIOSPanel, false);
    // The delay belongs to the screen: a panel that closes meanwhile drops it.
    Ref<BIOSController> self(this);
    // The wait only swaps the panels. GenerateUI runs at once below, so the screen is already
    // filled when it is revealed.
    TimeUtility::Delay(
        kLoadingSeconds,
        [self] {
            if (BIOSController* c = self.get()) {
                Show(c->BIOSLoadingPanel, false);
                Show(c->BIOSPanel, true);
            }
        },
        Ref<Object>(this));
    if (const PC* p = softwareController.get() ? softwareController.get()->pc() : nullptr)
        Log("Theme " + BIOSOf(*p).ThemeColor);
    GenerateUI();
}

void BIOSController::GenerateUI() {
    SoftwareController* software = softwareController.get();
    const PC* p = software ? software->pc() : nullptr;
    if (!p) return;
    // For a PC without a stored BIOS these are the default values, worked out on a copy; showing
    // the screen writes nothing to the PC.
    const BIOS b = BIOSOf(*p);
    const BIOSView v = DescribeBIOS(*p, b);
    const MotherBoard* board = p->InstalledBoard();
    const std::string maker = board ? board->manufacturer : "";
    // The maker's BIOS picture, else its white logo.
    const std::string logo = "Sprites/BIOSManufacturers/" + maker;
    const std::string picture = Resources::Resolve(logo, Resources::ImageExtensions())
                                    ? logo
                                    : "Sprites/Inventory/ManufacturersWhite/" + maker;
    for (Image* image : {MiniBIOSManufacturer.get(), BIOSManufacturer.get()})
        if (image) image->SetSprite(picture);

    SetText(InformationMotherboard, v.motherboard);
    SetText(InformationCPU, v.cpu);
    SetText(CPUInformationCPU, v.cpu);
    SetText(CPUInformationCPUBaseClock, v.cpuBaseClock);
    SetText(CPUInformationCPUClockMultiplier, v.cpuClockMultiplier);
    SetField(CPUOverclockingCPUBaseClock, v.fields.cpuBaseClock);
    SetField(CPUOverclockingCPUMultiplier, v.fields.cpuClockMultiplier);
    SetText(InformationRAM, v.ram);
    SetText(RAMInformationRAM, v.ram);
    SetText(RAMInformationRAMFrequency, v.ramFrequency);
    SetText(RAMInformationRAMTimings, v.ramTimings);
    SetField(RAMOverclockingRAMFrequency, v.fields.ramFrequency);
    // One of the two RAM panels is shown at a time. The GPU pair below differs: without cards both
    // of its panels are hidden. The CPU notice stays hidden in every case.
    Show(RAMOverclocking, v.ramAllowed);
    Show(RAMOverclockingNS, !v.ramAllowed);
    SetText(InformationGPU, v.gpu);
    SetText(GPUInformationGPU, v.gpu);
    SetText(GPUInformationGPUFrequency, v.gpuFrequency);
    SetText(GPUInformationGPUMemoryFrequency, v.gpuMemoryFrequency);
    SetField(GPUOverclockingGPUFrequency, v.fields.gpuFrequency);
    SetField(GPUOverclockingMemoryFrequency, v.fields.gpuMemoryFrequency);
    Show(GPUOverclocking, v.gpuAllowed);
    Show(GPUOverclockingNS, !v.gpuAllowed && v.hasCards);
    Show(CPUOverclockingNS, false);
    // Brings back the stored theme, so a colour that was picked but not applied is lost whenever
    // the screen is filled again.
    SetThemeColor(b.ThemeColor);
}

// Recolours the screen only; the colour reaches the PC when ApplyBIOS sends ThemeColor along with
// the clocks.
void BIOSController::SetThemeColor(const std::string& text) {
    const std::optional<Color> parsed = ParseHtmlColor(text);
    if (!parsed) {
        Log("Unreadable theme colour; the theme stays");
        return;
    }
    ThemeColor = *parsed;
    if (Image* bg = ThemeBackground.get()) bg->color = ThemeColor;
    // The Reset button's colours serve as the pattern for all three buttons, so they end up with
    // the same set, alphas included. Without a Reset button the default ColorBlock takes that
    // role.
    ColorBlock set = ResetButton.get() ? ResetButton.get()->colors : ColorBlock{};
    set.normalColor = WithRGB(set.normalColor, ThemeColor);
    set.highlightedColor = WithRGB(set.highlightedColor, ThemeColor);
    set.pressedColor = WithRGB(set.pressedColor, ThemeColor);
    set.disabledColor = WithRGB(set.disabledColor, ThemeColor);
    set.colorMultiplier = 1;
    for (Button* b : {ResetButton.get(), RebootButton.get(), ApplyButton.get()}) {
        if (!b) continue;
        b->colors = set;
        GameObject* o = b->gameObject();
        Paint(FirstChildGraphic(o), ThemeColor);
        if (o->childCount() > 1) Paint(FirstChildGraphic(o->Child(1)), ThemeColor);
    }
    for (GameObject* ns : {RAMOverclockingNS.get(), GPUOverclockingNS.get(), CPUOverclockingNS.get()}) {
        if (!ns) continue;
        Paint(ns->GetComponent<Image>(), set.normalColor);
        Paint(FirstChildGraphic(ns), ThemeColor);
    }
    const std::pair<GameObject*, Button*> tabs[] = {{InformationTab.get(), InformationTabButton.get()},
                                                    {CPUTab.get(), CPUTabButton.get()},
                                                    {RAMTab.get(), RAMTabButton.get()},
                                                    {GPUTab.get(), GPUTabButton.get()},
                                                    {SettingsTab.get(), SettingsTabButton.get()}};
    // The open tab's button was painted in the previous theme, so it is marked again to pick up
    // the new colour.
    for (const auto& [tab, button] : tabs)
        if (tab && tab->activeSelf()) SetTabButtonActive(button);
}

// Hides all children of Tabs before showing one, so two tabs are not open together; null leaves
// them all hidden.
void BIOSController::SetTabActive(GameObject* tab) {
    if (GameObject* all = Tabs.get())
        for (const auto& child : all->children())
            child->SetActive(false);
    if (tab) tab->SetActive(true);
}

// First returns the five buttons to white and tappable, then marks the chosen one. The chosen
// button is made non-interactable, so the open tab cannot be tapped again; null leaves none
// marked.
void BIOSController::SetTabButtonActive(Button* tabButton) {
    for (Button* b : {InformationTabButton.get(), CPUTabButton.get(), RAMTabButton.get(), GPUTabButton.get(),
                      SettingsTabButton.get()}) {
        if (!b) continue;
        b->interactable = true;
        Paint(FirstChildGraphic(b->gameObject()), Color::RGBA8(255, 255, 255));
    }
    if (!tabButton) return;
    tabButton->interactable = false;
    Paint(FirstChildGraphic(tabButton->gameObject()), ThemeColor);
}

bool BIOSController::ApplyBIOS() {
    SoftwareController* software = softwareController.get();
    const PC* p = software ? software->pc() : nullptr;
    if (!p) return false;
    const BIOSInput input{FieldText(CPUOverclockingCPUBaseClock), FieldText(CPUOverclockingCPUMultiplier),
                          FieldText(RAMOverclockingRAMFrequency), FieldText(GPUOverclockingGPUFrequency),
                          FieldText(GPUOverclockingMemoryFrequency)};
    const std::optional<BIOSClocks> clocks = ParseBIOSInput(input);
    // Lets FinishApply tell unreadable input from clocks refused by the command. A base clock or
    // multiplier of 0 or below also counts as unread, because ParseBIOSInput rejects it.
    lastInputRead_ = clocks.has_value();
    if (!clocks) {
        Log("The typed clocks do not read as whole numbers; nothing is written");
        return false;
    }
    // The command gets the hash and this ID instead of the PC pointer, and finds the PC again in
    // the user's data when it is checked and executed.
    const int seenAt = software->pcReferenceID;
    const CommandResult r =
        RunCommand(ApplyBIOSCommand(p->hwHash, seenAt, *clocks, "#" + HtmlRGBA(ThemeColor), limits));
    return r.done();
}

void BIOSController::AfterLoading(Button* button, float seconds, void (BIOSController::*then)()) {
    SoftwareController* software = softwareController.get();
    // busy_ is shared by the three buttons: while an Apply is waiting, a tap on Reset or Reboot is
    // dropped, not queued.
    if (busy_ || !software || software->softwareState != SoftwareState::BIOS) return;
    busy_ = true;
    // Remembers the power-on the tap belongs to; a different epoch after the wait means that the
    // action is out of date.
    busyEpoch_ = software->powerEpoch();
    auto* loading = button ? button->GetComponent<ButtonLoading>() : nullptr;
    if (loading) loading->StartLoading();
    Ref<BIOSController> self(this);
    Ref<ButtonLoading> loadingRef(loading);
    TimeUtility::Delay(
        seconds,
        [self, loadingRef, then] {
            BIOSController* c = self.get();
            if (!c) return;
            if (ButtonLoading* l = loadingRef.get()) l->StopLoading();
            // Cleared before the checks below, since a dropped action would otherwise leave the
            // buttons blocked for good.
            c->busy_ = false;
            SoftwareController* s = c->softwareController.get();
            // A PC turned off or restarted meanwhile has left this BIOS.
            if (!s || s->closing() || s->powerEpoch() != c->busyEpoch_ ||
                s->softwareState != SoftwareState::BIOS)
                return;
            (c->*then)();
        },
        Ref<Object>(this));
}

void BIOSController::ApplyButtonTap() {
    AfterLoading(ApplyButton.get(), kApplySeconds, &BIOSController::FinishApply);
}
void BIOSController::RebootButtonTap() {
    AfterLoading(RebootButton.get(), kRebootSeconds, &BIOSController::FinishReboot);
}
void BIOSController::ResetButtonTap() {
    AfterLoading(ResetButton.get(), kResetSeconds, &BIOSController::FinishReset);
}

// On success the screen is filled again from the stored BIOS. On failure the blue screen comes up,
// and only clocks that were read but refused also reset the BIOS.
void BIOSController::FinishApply() {
    if (ApplyBIOS()) {
        GenerateUI();
        return;
    }
    SoftwareController* software = softwareController.get();
    const PC* p = software->pc();
    // Copied before ShowBSODError, so the reset below does not read the PC through p after that
    // call.
    const std::string hash = p ? p->hwHash : "";
    software->ShowBSODError();
    // Clocks the PC cannot take leave it at the defaults; a set that did not read changes nothing.
    if (lastInputRead_ && p) RunCommand(ResetBIOSCommand(hash, software->pcReferenceID));
}

void BIOSController::FinishReboot() {
    softwareController.get()->Reboot();
}

// The command runs before GenerateUI so that the fields show the defaults it has just written.
void BIOSController::FinishReset() {
    SoftwareController* software = softwareController.get();
    if (const PC* p = software->pc()) RunCommand(ResetBIOSCommand(p->hwHash, software->pcReferenceID));
    GenerateUI();
}

} // namespace pcw
