/*
 * Shows the result of an assembly check as a modal message, one task at a time. Creating a
 * BuildingExceptionPanel appends the task to a queue kept in the current game session, and a panel
 * is made at once only if nothing was waiting. The panel on screen always belongs to the front
 * task, which leaves the queue in Close, and Close then makes a fresh panel for the next one.
 * RegisterTemplates has to run before the first message, because panels are copies of the template
 * that BuildPanel lays out with a child for each known kind.
 */
#include "assembly/BuildingExceptionPanel.h"

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/BackKey.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

constexpr Color kErrorColor = Color::RGBA8(229, 57, 53);
constexpr Color kWarningColor = Color::RGBA8(255, 160, 0);

// A type of its own because the session hands out its parts by type, so this queue cannot be mixed
// up with another vector of tasks.
struct MessageQueue {
    std::vector<BuildingTask> tasks;
};

// The fixed text of a kind and the labels of its value fields.
struct MessageKind {
    // Gives the panel child its name through BuildingExceptionName and selects the value fields
    // through FieldsOf.
    BuildingException kind;
    const char* key;
    const char* text;
    // The labels have to agree with FieldsOf: a label is built only where FieldsOf gives that
    // field an index of 0 or more. RAMCountLimit gets {-1, 0}, so only label2 is filled in here.
    // Kinds without values leave all four empty.
    const char* label1Key = "";
    const char* label1 = "";
    const char* label2Key = "";
    const char* label2 = "";
};

using E = BuildingException;

// Built on the first call and kept from then on. A kind that has no entry here gets no child in
// the panel, and GenerateExceptionUI then logs it instead of showing a text. A new kind with
// values needs an entry here and a case in FieldsOf.
const std::vector<MessageKind>& Kinds() {
    static const std::vector<MessageKind> kinds{
        {E::MotherBoardFormFactor, LanguageKey("buildingExceptionMotherBoardFormFactor"),
         "The case has no room for a motherboard of this form factor.", "", "",
         LanguageKey("buildingValueMotherboard"), "Motherboard"},
        {E::WrongSocket, LanguageKey("buildingExceptionWrongSocket"),
         "The processor does not fit the motherboard's socket.", LanguageKey("buildingValueMotherboard"),
         "Motherboard", LanguageKey("buildingValueCPU"), "Processor"},
        {E::MBCPUSupportedRAMConflict, LanguageKey("buildingExceptionMBCPUSupportedRAMConflict"),
         "The motherboard and the processor support different memory."},
        {E::MBRAMType, LanguageKey("buildingExceptionMBRAMType"),
         "The motherboard does not take this type of memory.", LanguageKey("buildingValueMotherboard"),
         "Motherboard", LanguageKey("buildingValueRAM"), "Memory"},
        {E::RAMCountLimit, LanguageKey("buildingExceptionRAMCountLimit"),
         "Every memory slot of the motherboard is in use.", "", "", LanguageKey("buildingValueSlots"),
         "Slots"},
        {E::MBRAMSizeLimit, LanguageKey("buildingExceptionMBRAMSizeLimit"),
         "The module is larger than the motherboard supports.", "", "", LanguageKey("buildingValueMaximum"),
         "Maximum"},
        {E::MBRAMFrequencyLimit, LanguageKey("buildingExceptionMBRAMFrequencyLimit"),
         "The module is faster than the motherboard supports.", "", "", LanguageKey("buildingValueMaximum"),
         "Maximum"},
        {E::CPURAMSizeLimit, LanguageKey("buildingExceptionCPURAMSizeLimit"),
         "The module is larger than the processor supports.", "", "", LanguageKey("buildingValueMaximum"),
         "Maximum"},
        {E::CPURAMFrequencyLimit, LanguageKey("buildingExceptionCPURAMFrequencyLimit"),
         "The module is faster than the processor supports.", "", "", LanguageKey("buildingValueMaximum"),
         "Maximum"},
        {E::RAMModelDifference, LanguageKey("buildingExceptionRAMModelDifference"),
         "Modules of different models work together, but the memory cannot be overclocked."},
        {E::PCIESlotsLimit, LanguageKey("buildingExceptionPCIESlotsLimit"),
         "Every PCIe x16 slot of the motherboard is in use.", "", "", LanguageKey("buildingValueSlots"),
         "Slots"},
        {E::VideoCardModelDifference, LanguageKey("buildingExceptionVideoCardModelDifference"),
         "Video cards of different models work together, but they cannot be overclocked."},
        {E::HDDSATALimit, LanguageKey("buildingExceptionHDDSATALimit"),
         "Every SATA port of the motherboard is in use.", "", "", LanguageKey("buildingValuePorts"), "Ports"},
        {E::SSDSATALimit, LanguageKey("buildingExceptionSSDSATALimit"),
         "Every SATA port of the motherboard is in use.", "", "", LanguageKey("buildingValuePorts"), "Ports"},
        {E::SSDM2Limit, LanguageKey("buildingExceptionSSDM2Limit"),
         "Every M.2 slot of the motherboard is in use.", "", "", LanguageKey("buildingValueSlots"), "Slots"},
        {E::PSMBPowerError, LanguageKey("buildingExceptionPSMBPowerError"),
         "The power supply lacks the motherboard's main power connector.", "", "",
         LanguageKey("buildingValueMotherboard"), "Motherboard"},
        {E::PSCPUPowerError, LanguageKey("buildingExceptionPSCPUPowerError"),
         "The power supply lacks the processor power connector of the motherboard.", "", "",
         LanguageKey("buildingValueMotherboard"), "Motherboard"},
        {E::PSVCPowerError, LanguageKey("buildingExceptionPSVCPowerError"),
         "The power supply has too few PCIe connectors for the video cards."},
        {E::PSSATAPowerError, LanguageKey("buildingExceptionPSSATAPowerError"),
         "The power supply has too few SATA connectors for the drives."},
        {E::CoolerNotSupportedSocket, LanguageKey("buildingExceptionCoolerNotSupportedSocket"),
         "The cooler does not fit the motherboard's socket.", LanguageKey("buildingValueMotherboard"),
         "Motherboard"},
        {E::InstallComponentBeforeContinuing,
         LanguageKey("buildingExceptionInstallComponentBeforeContinuing"),
         "Install this step's part before you go on."},
    };
    return kinds;
}

// Accepts a null object and a path that leads nowhere; both give null and change nothing.
Text* SetText(GameObject* o, const std::string& path, const std::string& text) {
    GameObject* t = o ? o->Find(path) : nullptr;
    Text* label = t ? t->GetComponent<Text>() : nullptr;
    if (label) label->text = text;
    return label;
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// One value row: a light box with the label on the left and the value on the right.
void ValueRow(GameObject* parent, const std::string& name, const char* labelKey, const char* label, float y) {
    // Box, label and value are siblings under the kind's child. The value text takes the bare
    // name, since GenerateExceptionUI looks it up as "Value1" or "Value2"; the other two get a
    // suffix to keep that name unique.
    GameObject* box = CreateUIObject(name + "Box", parent);
    RectTransform::Of(box)->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {760, 64});
    Image* bg = AddImage(box, ui_style::kField);
    bg->cornerRadius = 14;
    bg->raycastTarget = false;
    // The texts sit half the box's height of 64 below y: for y = -110 both are placed at -142, the
    // label to the left of the centre and the value to the right.
    BuildLabel(parent, name + "Label", label, labelKey, 26, {0.5f, 1}, {-170, y - 32}, {380, 56},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    // Starts empty, with no language key, because the text comes from the task's arguments.
    Text* value =
        BuildLabel(parent, name, "", "", 28, {0.5f, 1}, {170, y - 32}, {380, 56}, TextAnchor::MiddleRight);
    value->bold = true;
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, BuildingExceptionPanel::kTemplate, {900, 600}, "", "");
    // The modal panel's own title stays hidden; the error and warning headers below take its role,
    // each in its own colour.
    p.title->gameObject()->SetActive(false);
    // Sits on the root, where InstantiateExceptionFromQuery looks for it on the copy.
    auto* c = p.root->AddComponent<BuildingExceptionPanelController>();

    // A corner radius of 46 is half of the 92 side, which turns the square into a disc.
    auto indicator = [&](const char* name, Color color, const char* mark) {
        GameObject* o = CreateUIObject(name, p.window);
        RectTransform::Of(o)->Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {92, 92});
        AddImage(o, color)->cornerRadius = 46;
        Text* t = CreateText(o, "Mark", mark, 54, TextAnchor::MiddleCenter, ui_style::kTextLight);
        t->bold = true;
        RectTransform::Of(t->gameObject())->Stretch();
        return o;
    };
    // Both indicators share one position, as do both headers further down. They depend on
    // GenerateExceptionUI to switch on the pair that fits the task.
    c->ErrorIndicator = indicator("ErrorIndicator", kErrorColor, "!");
    c->WarningIndicator = indicator("WarningIndicator", kWarningColor, "?");
    Text* error = BuildLabel(p.window, "ErrorMainText", "Assembly error", LanguageKey("buildingErrorHeader"),
                             40, {0.5f, 1}, {0, -160}, {800, 60}, TextAnchor::MiddleCenter, kErrorColor);
    error->bold = true;
    // The object is stored rather than the text, because showing and hiding works on whole
    // objects.
    c->ErrorMainText = error->gameObject();
    Text* warning = BuildLabel(p.window, "WarningMainText", "Warning", LanguageKey("buildingWarningHeader"),
                               40, {0.5f, 1}, {0, -160}, {800, 60}, TextAnchor::MiddleCenter, kWarningColor);
    warning->bold = true;
    c->WarningMainText = warning->gameObject();

    GameObject* kinds = CreateUIObject("ExceptionsPanel", p.window);
    RectTransform::Of(kinds)->Stretch(40, 140, 40, 200);
    c->ExceptionsPanel = kinds;
    for (const MessageKind& k : Kinds()) {
        // The name is the lookup key: GenerateExceptionUI compares it with BuildingExceptionName
        // of the task's kind, so both sides must use that function.
        GameObject* child = CreateUIObject(BuildingExceptionName(k.kind), kinds);
        RectTransform::Of(child)->Stretch();
        BuildLabel(child, "Text", k.text, k.key, 30, {0.5f, 1}, {0, -48}, {800, 96},
                   TextAnchor::MiddleCenter);
        const BuildingExceptionPanel::ValueFields f = BuildingExceptionPanel::FieldsOf(k.kind);
        // Rows close up when the first field is missing. WrongSocket has both, at -110 and -186
        // (64 of box and 12 of gap); RAMCountLimit has only Value2, which then takes -110.
        float y = -110;
        if (f.value1 >= 0) {
            ValueRow(child, "Value1", k.label1Key, k.label1, y);
            y -= 76;
        }
        if (f.value2 >= 0) ValueRow(child, "Value2", k.label2Key, k.label2, y);
        // Every kind starts hidden, so a new copy shows no message until GenerateExceptionUI picks
        // one.
        child->SetActive(false);
    }

    Button* close = BuildPanelButton(p.window, BackKey::kCloseButtonName, "OK", LanguageKey("popupOkButton"),
                                     ui_style::kAccent, {0.5f, 0}, {0, 74}, {320, 92});
    OnTap(close, c, [](BuildingExceptionPanelController& self) { self.Close(); });
    return p.root;
}

} // namespace

BuildingExceptionPanel::BuildingExceptionPanel(const BuildingTask& buildingTask) {
    std::vector<BuildingTask>& queue = exceptionsQuery();
    queue.push_back(buildingTask);
    // A size of 1 after the push means the queue was empty. Of two tasks posted in a row, the
    // first is shown and the second makes the size 2 and waits for Close.
    if (queue.size() == 1) InstantiateExceptionFromQuery();
}

std::vector<BuildingTask>& BuildingExceptionPanel::exceptionsQuery() {
    return GameSession::Current().Part<MessageQueue>().tasks;
}

void BuildingExceptionPanel::InstantiateExceptionFromQuery() {
    const std::vector<BuildingTask>& queue = exceptionsQuery();
    // Guards the front() call below, which is undefined on an empty vector.
    if (queue.empty()) return;
    GameObject* canvas = Engine::Current().Find("Canvas");
    GameObject* panel =
        PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    auto* c = panel ? panel->GetComponent<BuildingExceptionPanelController>() : nullptr;
    // Covers both a panel that could not be made and one that has no controller.
    if (!c) {
        engine::Log::Write("[BUILDING] No assembly message panel in this scene");
        return;
    }
    // The controller copies what it needs out of the task and keeps no reference to it, so Close
    // can erase the entry later.
    c->GenerateExceptionUI(queue.front());
}

// BuildPanel uses this to decide which rows exist and GenerateExceptionUI to decide which to fill,
// so the two cannot drift apart.
BuildingExceptionPanel::ValueFields BuildingExceptionPanel::FieldsOf(BuildingException kind) {
    switch (kind) {
    case E::WrongSocket:
    case E::MBRAMType:
        return {0, 1};
    case E::MotherBoardFormFactor:
    case E::RAMCountLimit:
    case E::MBRAMSizeLimit:
    case E::MBRAMFrequencyLimit:
    case E::CPURAMSizeLimit:
    case E::CPURAMFrequencyLimit:
    case E::PCIESlotsLimit:
    case E::HDDSATALimit:
    case E::SSDSATALimit:
    case E::SSDM2Limit:
    case E::PSMBPowerError:
    case E::PSCPUPowerError:
        // The only argument, args[0], goes to the second field here; the first field is not built
        // for these kinds.
        return {-1, 0};
    case E::CoolerNotSupportedSocket:
        return {0, -1};
    default:
        // Both indexes keep their default of -1: the message is its fixed text alone.
        return {};
    }
}

void BuildingExceptionPanelController::GenerateExceptionUI(const BuildingTask& buildingTask) {
    currentBuildingException = buildingTask.exception;
    GameObject* kinds = ExceptionsPanel.get();
    if (!kinds) return;
    const std::string name = BuildingExceptionName(buildingTask.exception);
    GameObject* shown = nullptr;
    // Sets every child, not just the match, so whatever was shown before is hidden.
    for (const auto& child : kinds->children()) {
        child->SetActive(child->name == name);
        if (child->name == name) shown = child.get();
    }
    // The two flags are read separately: a task with neither set shows no indicator and no header.
    SetShown(ErrorIndicator, buildingTask.isError);
    SetShown(ErrorMainText, buildingTask.isError);
    SetShown(WarningIndicator, buildingTask.isWarning);
    SetShown(WarningMainText, buildingTask.isWarning);
    // Reached for a kind without an entry in Kinds(). The headers are already set by now, but
    // there are no value fields to fill.
    if (!shown) {
        engine::Log::Write("[BUILDING] No message for " + name);
        return;
    }
    const BuildingExceptionPanel::ValueFields f = BuildingExceptionPanel::FieldsOf(buildingTask.exception);
    const std::vector<std::string> none;
    // A task without arguments reads from the empty local list, which must be a named variable so
    // that the reference stays valid to the end of the function.
    const std::vector<std::string>& args = buildingTask.args ? *buildingTask.args : none;
    // An index of -1 or one past the list gives an empty text. WrongSocket with a single argument
    // fills Value1 and leaves Value2 blank.
    auto arg = [&](int i) {
        return i >= 0 && i < static_cast<int>(args.size()) ? args[static_cast<size_t>(i)] : "";
    };
    if (f.value1 >= 0) SetText(shown, "Value1", arg(f.value1));
    if (f.value2 >= 0) SetText(shown, "Value2", arg(f.value2));
}

void BuildingExceptionPanelController::Close() {
    // Each close removes one queue entry, so a second tap on the same panel would otherwise drop
    // the next message unread.
    if (closing_) return;
    closing_ = true;
    HidePanel(gameObject(), BuildingExceptionPanel::kHideClip);
    std::vector<BuildingTask>& queue = BuildingExceptionPanel::exceptionsQuery();
    // The front is this panel's own task. It has to go before the next panel is made, because that
    // one reads the front too: with A and B queued, A is erased and B is shown.
    if (!queue.empty()) queue.erase(queue.begin());
    if (!queue.empty()) BuildingExceptionPanel::InstantiateExceptionFromQuery();
}

void BuildingExceptionPanel::RegisterTemplates(engine::Engine& engine) {
    RegisterPanelClips(AnimationSystem::Of(engine).clips(), kTemplate);
    // Registers the builder under the same name that InstantiateExceptionFromQuery asks for.
    PrefabsController::Register(engine, kTemplate, BuildPanel);
}

} // namespace pcw
