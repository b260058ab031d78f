// The BIOS setup screen's template: the loading picture, the themed header with the maker's logo, the
// five tabs and the three actions. Buttons keep their text first and their icon in their second child.
#include <cmath>
#include <string>

#include "engine/ui/UIBuilder.h"
#include "shell/ButtonLoading.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "software/BIOSController.h"
#include "software/ScreenBuild.h"
#include "software/SoftwareController.h"

namespace pcw {
namespace {

using namespace engine;
using screen_build::Box;
using screen_build::Place;

constexpr Color kGround = Color::RGBA8(236, 238, 243);
constexpr Color kCard = Color::RGBA8(255, 255, 255);
constexpr Color kInk = Color::RGBA8(38, 42, 52);
constexpr Color kMutedInk = Color::RGBA8(112, 118, 130);
constexpr Color kWhite = Color::RGBA8(255, 255, 255);

// Goes through the shared Label helper and then turns rich text off, so a string that holds
// markup-like characters is shown as it stands.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, const char* key, float size,
            Vec2 anchor, Vec2 position, Vec2 box, Color color, TextAnchor align = TextAnchor::MiddleLeft,
            bool bold = false) {
    Text* t = screen_build::Label(parent, name, text, key, size, anchor, position, box, color, align, bold);
    t->richText = false;
    return t;
}

// A tab: a marker bar first, then its label.
Button* TabButton(GameObject* strip, const std::string& name, const std::string& label, const char* key,
                  int i) {
    // The button is made without text. Its Text child is filled further down, together with the
    // bold style, the size and the translation key.
    Button* b = CreateButton(strip, name, "", kCard, kInk);
    // Tabs are 244 apart and 232 wide, which leaves a gap of 12. Five of them span 4 x 244 + 232 =
    // 1208, inside the strip's 1240.
    Place(b->gameObject(), {0, 0.5f}, {20 + 244.0f * static_cast<float>(i), 0}, {232, 60});
    b->GetComponent<Image>()->cornerRadius = 12;
    GameObject* marker = Box(b->gameObject(), "Marker", kWhite, 3);
    Place(marker, {0.5f, 0}, {0, 6}, {180, 6});
    // CreateButton has already made the Text child, so the marker would otherwise come second.
    // Code that reaches the marker or the label by child position depends on this order.
    marker->SetAsFirstSibling();
    if (GameObject* t = b->gameObject()->Find("Text")) {
        Text* text = t->GetComponent<Text>();
        text->text = label;
        text->bold = true;
        text->fontSize = 24;
        AddTranslator(text, key);
    }
    return b;
}

// An action: its text, its icon in "Icon"/"Glyph", and the loading mark.
Button* ActionButton(GameObject* bar, const std::string& name, const std::string& label, const char* key,
                     const std::string& glyph, float x) {
    Button* b = CreateButton(bar, name, label, kWhite, kInk);
    Place(b->gameObject(), {0.5f, 0.5f}, {x, 0}, {300, 70});
    b->GetComponent<Image>()->cornerRadius = 14;
    // The four states share white and differ in alpha alone, from 0.08 when disabled to 0.34 when
    // pressed, so the button looks like a pane over the ground.
    b->colors.normalColor = Color{1, 1, 1, 0.16f};
    b->colors.highlightedColor = Color{1, 1, 1, 0.24f};
    b->colors.pressedColor = Color{1, 1, 1, 0.34f};
    b->colors.disabledColor = Color{1, 1, 1, 0.08f};
    GameObject* text = b->gameObject()->Find("Text");
    Text* t = text->GetComponent<Text>();
    t->bold = true;
    t->fontSize = 26;
    AddTranslator(t, key);
    RectTransform::Of(text)->Stretch(56, 0, 10, 0);
    // Children are numbered in the order they are made. The icon must therefore be created after
    // the button's own text and before LoadingCircle, or it would no longer be the second child.
    GameObject* icon = CreateUIObject("Icon", b->gameObject());
    Place(icon, {0, 0.5f}, {18, 0}, {40, 40});
    Label(icon, "Glyph", glyph, nullptr, 30, {0.5f, 0.5f}, {0, 0}, {40, 40}, kInk, TextAnchor::MiddleCenter,
          true);
    GameObject* loading = Box(b->gameObject(), "LoadingCircle", Color{0, 0, 0, 0});
    RectTransform::Of(loading)->Stretch();
    loading->AddComponent<LoadingCircle>();
    // Eight dots stand on a circle of radius 20, beginning at the top (1.5708 is a quarter turn)
    // and going clockwise by an eighth of a turn each. Dot0 lands at about (0, 20), and Dot2, with
    // an angle of 0, at (20, 0).
    for (int i = 0; i < 8; ++i) {
        GameObject* d = Box(loading, "Dot" + std::to_string(i), kMutedInk, 5);
        const float a = 1.5708f - static_cast<float>(i) * 0.7854f;
        Place(d, {0.5f, 0.5f}, {20 * std::cos(a), 20 * std::sin(a)}, {10, 10});
    }
    loading->SetActive(false);
    b->gameObject()->AddComponent<ButtonLoading>();
    return b;
}

// A row "name: value" of an information list; returns the value.
Text* Row(GameObject* parent, const std::string& name, const std::string& label, const char* key, float y) {
    Label(parent, name + "Label", label, key, 26, {0, 1}, {30, y}, {300, 44}, kMutedInk);
    // The value starts empty and has no language key, because its text is data of the PC and not a
    // phrase to translate. The caller keeps the returned Text so that it can be filled later. The
    // caption takes the name with "Label" added, which leaves the plain name to the value.
    return Label(parent, name, "", nullptr, 28, {0, 1}, {330, y}, {760, 44}, kInk, TextAnchor::MiddleLeft,
                 true);
}

// A caption with an input for a whole number beside it. y counts from the top of the parent, so
// lower rows have larger negative values.
InputField* Field(GameObject* parent, const std::string& name, const std::string& label, const char* key,
                  float y) {
    Label(parent, name + "Label", label, key, 26, {0, 1}, {30, y}, {280, 56}, kMutedInk);
    InputField* f = CreateInputField(parent, name, "", InputField::ContentType::IntegerNumber);
    // Seven characters, a sign included, keep the largest entry at 9999999, far inside the 32 bits
    // that ParseWholeNumber accepts.
    f->characterLimit = 7;
    // "-1" is the same text BIOSView gives a part that cannot be overclocked, so a field that has
    // not been filled yet reads as not available. Setting it without notice keeps change listeners
    // from taking it for typing.
    f->SetTextWithoutNotify("-1");
    Place(f->gameObject(), {0, 1}, {320, y}, {220, 56});
    if (auto* img = f->GetComponent<Image>()) {
        img->color = Color::RGBA8(242, 244, 247);
        img->cornerRadius = 10;
    }
    return f;
}

// The two columns of a part's tab: information on the left, the inputs (or the note) on the right.
GameObject* Column(GameObject* tab, const std::string& name, float x) {
    GameObject* o = Box(tab, name, Color::RGBA8(248, 249, 252), 16);
    Place(o, {0, 1}, {x, -20}, {570, 330});
    // With the pivot at the top left, x is the column's left edge. The column at 30 ends at 30 +
    // 570 = 600, and the one at 610 ends at 1180, inside the card's 1240.
    RectTransform::Of(o)->pivot = {0, 1};
    return o;
}

// Takes the same rectangle as a Column at x 610, because the note stands in for the inputs there.
// It starts hidden while the input column starts shown, so whoever shows one has to hide the
// other.
GameObject* Note(GameObject* tab, const std::string& name, const std::string& text, const char* key) {
    GameObject* o = Box(tab, name, Color{1, 1, 1, 0.16f}, 16);
    Place(o, {0, 1}, {610, -20}, {570, 330});
    RectTransform::Of(o)->pivot = {0, 1};
    Label(o, "Text", text, key, 28, {0.5f, 0.5f}, {0, 0}, {500, 200}, kInk, TextAnchor::MiddleCenter, true);
    o->SetActive(false);
    return o;
}

// Each tab stretches over the whole card, so the tabs lie on top of each other and at most one
// should be active. That is why they all start hidden.
GameObject* Tab(GameObject* tabs, const std::string& name) {
    GameObject* t = CreateUIObject(name, tabs);
    RectTransform::Of(t)->Stretch();
    t->SetActive(false);
    return t;
}

} // namespace

// Builds the whole panel under the given screen and stores the objects the controller works with
// in its fields along the way. A widget that gets renamed or moved here keeps working for the
// controller as long as its field is still set.
GameObject* BuildBIOSStatePanel(GameObject* screen, SoftwareController* software) {
    GameObject* root = Box(screen, BIOSController::kPanelName, kGround);
    RectTransform::Of(root)->Stretch();
    // The controller comes before the widgets, since the code below fills its fields and binds the
    // taps to it.
    auto* c = root->AddComponent<BIOSController>();
    c->softwareController = software;

    // ---- the loading picture ----
    GameObject* loading = Box(root, "BIOSLoadingPanel", Color::RGBA8(8, 10, 16));
    RectTransform::Of(loading)->Stretch();
    GameObject* big = CreateUIObject("BIOSManufacturer", loading);
    Place(big, {0.5f, 0.5f}, {0, 60}, {420, 200});
    // No picture is set here. The image is a slot for the maker's logo, as is the small one in the
    // header.
    c->BIOSManufacturer = AddImage(big, kWhite);
    Label(loading, "Text", "Entering setup...", LanguageKey("biosEntering"), 30, {0.5f, 0.5f}, {0, -110},
          {700, 50}, Color{1, 1, 1, 0.8f}, TextAnchor::MiddleCenter);
    c->BIOSLoadingPanel = loading;

    // ---- the BIOS ----
    GameObject* bios = CreateUIObject("BIOSPanel", root);
    RectTransform::Of(bios)->Stretch();
    c->BIOSPanel = bios;
    // This blue is the starting colour. The controller gets the Image itself, not just the object,
    // so the header can be repainted when the theme changes.
    GameObject* head = Box(bios, "ThemeBackground", Color::RGBA8(15, 21, 181));
    Place(head, {0.5f, 1}, {0, 0}, {1280, 96});
    RectTransform::Of(head)->pivot = {0.5f, 1};
    c->ThemeBackground = head->GetComponent<Image>();
    GameObject* mini = CreateUIObject("MiniBIOSManufacturer", head);
    Place(mini, {0, 0.5f}, {30, 0}, {150, 64});
    RectTransform::Of(mini)->pivot = {0, 0.5f};
    c->MiniBIOSManufacturer = AddImage(mini, kWhite);
    Label(head, "Title", "BIOS SETUP UTILITY", LanguageKey("osBIOSTitle"), 34, {0.5f, 0.5f}, {0, 0},
          {700, 60}, kWhite, TextAnchor::MiddleCenter, true);

    GameObject* strip = CreateUIObject("TabButtons", bios);
    Place(strip, {0.5f, 1}, {0, -108}, {1240, 64});
    // The card hangs by its top edge, from 180 to 560 below the top of the panel. The tabs stretch
    // over it, so the positions inside them count from the card's edges.
    GameObject* card = Box(bios, "Tabs", kCard, 20);
    Place(card, {0.5f, 1}, {0, -180}, {1240, 380});
    RectTransform::Of(card)->pivot = {0.5f, 1};
    c->Tabs = card;

    // Information
    GameObject* info = Tab(card, "InformationTab");
    c->InformationMotherboard = Row(info, "Motherboard", "Motherboard", LanguageKey("biosMotherboard"), -50);
    c->InformationCPU = Row(info, "CPU", "Processor", LanguageKey("biosProcessor"), -130);
    c->InformationRAM = Row(info, "RAM", "Memory", LanguageKey("biosMemory"), -210);
    c->InformationGPU = Row(info, "GPU", "Graphics", LanguageKey("biosGraphics"), -290);
    // Information is the one tab switched on at build time, so the card is not empty before the
    // first tap.
    info->SetActive(true);
    c->InformationTab = info;

    // CPU
    GameObject* cpu = Tab(card, "CPUTab");
    GameObject* cpuInfo = Column(cpu, "CPUInformation", 30);
    c->CPUInformationCPU = Row(cpuInfo, "CPU", "Processor", LanguageKey("biosProcessor"), -50);
    // Row puts a value at x 330 with a width of 760, which suits the full card but not a column
    // 570 wide. The processor's name can be long, so it moves to a line of its own under the
    // caption. The memory and graphics names below are moved for the same reason.
    RectTransform::Of(c->CPUInformationCPU.get()->gameObject())->Place({0, 1}, {0, 1}, {30, -80}, {520, 44});
    c->CPUInformationCPUBaseClock =
        Row(cpuInfo, "BaseClock", "Base clock", LanguageKey("biosBaseClock"), -170);
    c->CPUInformationCPUClockMultiplier =
        Row(cpuInfo, "Multiplier", "Multiplier", LanguageKey("biosMultiplier"), -250);
    GameObject* cpuOC = Column(cpu, "CPUOverclocking", 610);
    Label(cpuOC, "Title", "Overclocking", LanguageKey("biosOverclocking"), 28, {0, 1}, {30, -40}, {500, 44},
          kInk, TextAnchor::MiddleLeft, true);
    // The CPU has two inputs because its clock is the product of both: a base clock of 100 and a
    // multiplier of 40 give 4000.
    c->CPUOverclockingCPUBaseClock =
        Field(cpuOC, "BaseClockInput", "Base clock", LanguageKey("biosBaseClock"), -130);
    c->CPUOverclockingCPUMultiplier =
        Field(cpuOC, "MultiplierInput", "Multiplier", LanguageKey("biosMultiplier"), -220);
    c->CPUInformation = cpuInfo;
    c->CPUOverclocking = cpuOC;
    c->CPUOverclockingNS = Note(cpu, "CPUOverclockingNS", "This processor cannot be overclocked",
                                LanguageKey("biosCPUNotSupported"));
    c->CPUTab = cpu;

    // RAM
    GameObject* ram = Tab(card, "RAMTab");
    GameObject* ramInfo = Column(ram, "RAMInformation", 30);
    c->RAMInformationRAM = Row(ramInfo, "RAM", "Memory", LanguageKey("biosMemory"), -50);
    RectTransform::Of(c->RAMInformationRAM.get()->gameObject())->Place({0, 1}, {0, 1}, {30, -80}, {520, 44});
    c->RAMInformationRAMFrequency =
        Row(ramInfo, "Frequency", "Frequency", LanguageKey("biosFrequency"), -170);
    // Timings are shown for information alone. There is no input for them, and BIOSInput has no
    // such field.
    c->RAMInformationRAMTimings = Row(ramInfo, "Timings", "Timings", LanguageKey("biosTimings"), -250);
    GameObject* ramOC = Column(ram, "RAMOverclocking", 610);
    Label(ramOC, "Title", "Overclocking", LanguageKey("biosOverclocking"), 28, {0, 1}, {30, -40}, {500, 44},
          kInk, TextAnchor::MiddleLeft, true);
    c->RAMOverclockingRAMFrequency =
        Field(ramOC, "FrequencyInput", "Frequency", LanguageKey("biosFrequency"), -130);
    c->RAMInformation = ramInfo;
    c->RAMOverclocking = ramOC;
    c->RAMOverclockingNS = Note(ram, "RAMOverclockingNS", "Modules of different models cannot be overclocked",
                                LanguageKey("biosRAMNotSupported"));
    c->RAMTab = ram;

    // GPU
    GameObject* gpu = Tab(card, "GPUTab");
    GameObject* gpuInfo = Column(gpu, "GPUInformation", 30);
    c->GPUInformationGPU = Row(gpuInfo, "GPU", "Graphics", LanguageKey("biosGraphics"), -50);
    RectTransform::Of(c->GPUInformationGPU.get()->gameObject())->Place({0, 1}, {0, 1}, {30, -80}, {520, 44});
    c->GPUInformationGPUFrequency =
        Row(gpuInfo, "Frequency", "Core clock", LanguageKey("biosCoreClock"), -170);
    c->GPUInformationGPUMemoryFrequency =
        Row(gpuInfo, "MemoryFrequency", "Memory clock", LanguageKey("biosMemoryClock"), -250);
    GameObject* gpuOC = Column(gpu, "GPUOverclocking", 610);
    Label(gpuOC, "Title", "Overclocking", LanguageKey("biosOverclocking"), 28, {0, 1}, {30, -40}, {500, 44},
          kInk, TextAnchor::MiddleLeft, true);
    // Core and memory clock are two separate values, each with its own limit pair in BIOSLimits,
    // unlike the CPU's two factors of one clock.
    c->GPUOverclockingGPUFrequency =
        Field(gpuOC, "FrequencyInput", "Core clock", LanguageKey("biosCoreClock"), -130);
    c->GPUOverclockingMemoryFrequency =
        Field(gpuOC, "MemoryFrequencyInput", "Memory clock", LanguageKey("biosMemoryClock"), -220);
    c->GPUInformation = gpuInfo;
    c->GPUOverclocking = gpuOC;
    c->GPUOverclockingNS =
        Note(gpu, "GPUOverclockingNS", "Video cards of different models cannot be overclocked",
             LanguageKey("biosGPUNotSupported"));
    c->GPUTab = gpu;

    // Settings: the theme colours.
    GameObject* settings = Tab(card, "SettingsTab");
    Label(settings, "ThemeLabel", "Theme colour", LanguageKey("biosThemeColour"), 28, {0, 1}, {30, -60},
          {600, 44}, kInk, TextAnchor::MiddleLeft, true);
    GameObject* swatches = CreateUIObject("ThemeColors", settings);
    Place(swatches, {0, 1}, {30, -160}, {1180, 110});
    RectTransform::Of(swatches)->pivot = {0, 0.5f};
    // The list of choices decides how many swatches there are. At 130 apart and 110 wide, nine end
    // at 8 x 130 + 110 = 1150 and fit the row's 1180, while a tenth would run past it.
    const auto& choices = BIOSController::ThemeChoices();
    for (size_t i = 0; i < choices.size(); ++i) {
        const std::string colour = choices[i];
        // Each choice has to be in a form ParseHtmlColor reads, "#RRGGBB" or "#RRGGBBAA", because
        // the result is used directly.
        Button* b = CreateButton(swatches, "Color" + std::to_string(i), "", *ParseHtmlColor(colour));
        Place(b->gameObject(), {0, 0.5f}, {static_cast<float>(i) * 130, 0}, {110, 110});
        RectTransform::Of(b->gameObject())->pivot = {0, 0.5f};
        // Half of the side of 110, which turns the square into a circle.
        b->GetComponent<Image>()->cornerRadius = 55;
        // The colour's text is captured by value, since the tap comes long after this loop has
        // ended. The controller gets the text and not a Color, the same form ApplyBIOSCommand
        // takes for the theme.
        OnTap(b, c, [colour](BIOSController& self) { self.SetThemeColor(colour); });
    }
    Label(settings, "Hint", "Apply keeps the colour.", LanguageKey("biosThemeHint"), 24, {0, 1}, {30, -270},
          {900, 40}, kMutedInk);
    c->SettingsTab = settings;

    // Ties a tab button to its tab and to the controller field that will hold the button, so one
    // loop can create, store and bind all of them.
    struct TabEntry {
        const char* name;
        const char* label;
        const char* key;
        GameObject* tab;
        Ref<Button>* button;
    };
    const TabEntry entries[] = {
        {"InformationTabButton", "Information", LanguageKey("biosTabInformation"), info,
         &c->InformationTabButton},
        {"CPUTabButton", "CPU", LanguageKey("biosTabCPU"), cpu, &c->CPUTabButton},
        {"RAMTabButton", "RAM", LanguageKey("biosTabRAM"), ram, &c->RAMTabButton},
        {"GPUTabButton", "GPU", LanguageKey("biosTabGPU"), gpu, &c->GPUTabButton},
        {"SettingsTabButton", "Settings", LanguageKey("biosTabSettings"), settings, &c->SettingsTabButton},
    };
    // The count is written out and must match the entries above. The index also sets the place in
    // the strip, where a sixth tab would not fit: 5 x 244 + 232 = 1452 against 1240.
    for (int i = 0; i < 5; ++i) {
        const TabEntry& e = entries[i];
        Button* b = TabButton(strip, e.name, e.label, e.key, i);
        *e.button = b;
        // The callback outlives this function and its entries array, so it keeps Refs to the tab
        // and the button instead of the entry or bare pointers.
        Ref<GameObject> tab(e.tab);
        OnTap(b, c, [tab, b = Ref<Button>(b)](BIOSController& self) {
            // The page and its button are switched by separate calls. Both are needed, or the
            // marked button and the shown tab would no longer agree.
            self.SetTabActive(tab.get());
            self.SetTabButtonActive(b.get());
        });
    }

    // ---- the actions ----
    GameObject* bar = CreateUIObject("Actions", bios);
    Place(bar, {0.5f, 0}, {0, 48}, {1240, 90});
    // The three actions are 300 wide and 330 apart around the bar's middle, which leaves a gap of
    // 30 between neighbours.
    c->ResetButton =
        ActionButton(bar, "ResetButton", "Reset", LanguageKey("biosReset"), "\xE2\x86\xBA", -330);
    c->RebootButton =
        ActionButton(bar, "RebootButton", "Reboot", LanguageKey("biosReboot"), "\xE2\x86\xBB", 0);
    c->ApplyButton = ActionButton(bar, "ApplyButton", "Apply", LanguageKey("biosApply"), "\xE2\x9C\x93", 330);
    OnTap(c->ResetButton.get(), c, [](BIOSController& self) { self.ResetButtonTap(); });
    OnTap(c->RebootButton.get(), c, [](BIOSController& self) { self.RebootButtonTap(); });
    OnTap(c->ApplyButton.get(), c, [](BIOSController& self) { self.ApplyButtonTap(); });

    // The finished panel is handed back hidden, so building it does not cover the screen. The
    // caller has to activate it.
    root->SetActive(false);
    return root;
}

} // namespace pcw
