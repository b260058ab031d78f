/*
 * Builds the object trees of the simulated desktop in code: program windows, installer and
 * uninstaller panels, the game layer and the browser. BuildDesktop lays out one desktop for a
 * given system name and fills it with parts that start hidden, and their buttons call back into
 * DesktopController. Parts are tied together by object names: lookups such as At and ImageAt, the
 * painting functions and the animation clips find children by path, so renaming an object here
 * breaks whatever searches for it. RegisterDesktopClips supplies the clips that PlayClipOn starts
 * by name, so it has to run before they are played. SetWallpapers fills the controller's wallpaper
 * colours, which PaintWallpaper applies to an image and its "Shade" child.
 */
#include "software/DesktopTemplate.h"
#include "software/ScreenBuild.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguageTranslator.h"
#include "shell/LayoutRebuild.h"
#include "shell/ModalPanel.h"
#include "software/DesktopController.h"
#include "software/DesktopRules.h"
#include "software/SoftwareController.h"

namespace pcw {

using namespace engine;

// The target is fetched through get() on each call, and an unset target makes the call do nothing.
// The same holds for the other three colour setters.
void ButtonHelper::SetActiveImageColor() {
    if (Image* i = targetImage.get()) i->color = ActiveColor;
}
void ButtonHelper::SetIdleImageColor() {
    if (Image* i = targetImage.get()) i->color = IdleColor;
}
void ButtonHelper::SetActiveTextColor() {
    if (Text* t = targetText.get()) t->color = ActiveTextColor;
}
void ButtonHelper::SetIdleTextColor() {
    if (Text* t = targetText.get()) t->color = IdleTextColor;
}

// Gives the sentence into which a scan puts its size. A translation counts only if it still
// contains the marker "560MB", since without it there is nothing to replace; otherwise the
// built-in text is returned. An empty key skips the lookup and also ends in the built-in text.
std::string TrashSizeTemplate::Current() const {
    const std::string translated = key.empty() ? "" : LanguageTranslator::TranslateByKey(key);
    return translated.find("560MB") != std::string::npos ? translated : text;
}

namespace desktop_ui {
namespace {

using namespace screen_build;

constexpr Color kWhite = Color::RGBA8(255, 255, 255);
constexpr Color kWindow = Color::RGBA8(250, 251, 253);
constexpr Color kTitleBar = Color::RGBA8(232, 235, 241);
// The three status colours carry one meaning across the windows: green for a good state, orange
// for something to tidy up or update, red for a problem or a close button.
constexpr Color kGreen = Color::RGBA8(67, 160, 71);
constexpr Color kRed = Color::RGBA8(229, 57, 53);
constexpr Color kOrange = Color::RGBA8(251, 140, 0);

// A null key is passed on as an empty string, so callers can write nullptr for captions that need
// no translation, such as symbols.
Button* Btn(GameObject* parent, const std::string& name, const std::string& label, const char* key, Color c,
            Vec2 anchor, Vec2 pos, Vec2 size) {
    Button* b = BuildPanelButton(parent, name, label, key ? key : "", c, anchor, pos, size);
    // The caption takes 42 percent of the button's height, capped at 26. A 44 high close button
    // gets about 18.5, while a 76 high button would come to 31.9 and is held at 26.
    if (GameObject* t = b->gameObject()->Find("Text"))
        t->GetComponent<Text>()->fontSize = std::min(26.0f, size.y * 0.42f);
    return b;
}
// Draws a spinner from eight round dots on a circle and leaves the motion to the LoadingCircle
// component. Callers that need it only during work hide the returned object themselves.
GameObject* Dots(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, float size,
                 Color c) {
    GameObject* o = CreateUIObject(name, parent);
    Place(o, anchor, position, {size, size});
    o->AddComponent<LoadingCircle>();
    const int n = 8;
    // Ring radius plus half a dot is 0.38 + 0.1 = 0.48 of the size, so the dots stay just inside
    // the square. For size 56 the radius is 21.28 and a dot is 11.2 wide.
    const float r = size * 0.38f, dot = size * 0.2f;
    for (int i = 0; i < n; ++i) {
        // Starts at a quarter turn, the top of the circle, and goes clockwise in steps of 45
        // degrees. Dot 0 is at the top and dot 2 on the right.
        const float a = 1.5707963f - static_cast<float>(i) * 6.2831853f / n;
        GameObject* d = Box(o, "Dot" + std::to_string(i), c, dot / 2);
        Place(d, {0.5f, 0.5f}, {r * std::cos(a), r * std::sin(a)}, {dot, dot});
    }
    return o;
}
OSProgressBar* Bar(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                   Color fill) {
    // The outer box is the empty track and carries the OSProgressBar, so BarAt must be given the
    // path of this object and not of its "Fill" child.
    GameObject* o = Box(parent, name, ui_style::kField, size.y / 2);
    Place(o, anchor, position, size);
    GameObject* f = Box(o, "Fill", fill, size.y / 2);
    RectTransform::Of(f)->Stretch();
    auto* image = f->GetComponent<Image>();
    image->fillMethod = Image::FillMethod::Horizontal;
    auto* bar = o->AddComponent<OSProgressBar>();
    // The fill image is handed over before the value is set, so that the bar starts out empty with
    // its image already connected.
    bar->fill = image;
    bar->SetValue(0);
    return bar;
}
GameObject* Icon(GameObject* parent, const std::string& name, const std::string& program, Vec2 anchor,
                 Vec2 pos, float size) {
    GameObject* i = CreateUIObject(name, parent);
    Place(i, anchor, pos, {size, size});
    // Pictures do not take part in hit tests, so a tap on an icon goes to the button or tile
    // beneath it.
    AddImage(i, kWhite, ProgramPicture(program))->raycastTarget = false;
    return i;
}
// Adds the component only if it is missing, which lets PlayClipOn call this again on objects
// prepared while building. Automatic play is off because clips are started by name.
void Animated(GameObject* o) {
    if (!o->GetComponent<engine::Animation>())
        o->AddComponent<engine::Animation>()->playAutomatically = false;
}

// A list area: "Scroll View"/"Viewport"/"Content" with a grid or a column.
// Insets: left, top, right, bottom.
GameObject* ScrollList(GameObject* parent, Vec2 cell, int columns, float l, float t, float r, float b) {
    GameObject* view = Box(parent, "Scroll View", ui_style::kField, 14);
    // Stretch takes its insets as left, bottom, right, top, so the order changes here. The
    // installer's 30, 146, 30, 24 keeps 146 free at the top for the title and filters and 24 at
    // the bottom.
    RectTransform::Of(view)->Stretch(l, b, r, t);
    return BuildScrollGrid(view, cell, {12, 12}, columns, 10);
}

// A program window: a card with a title bar and a close button; hidden.
GameObject* ProgramWindow(GameObject* ws, DesktopController* c, const std::string& name,
                          const std::string& title, Color accent, Vec2 size = {820, 540}) {
    // The name serves twice: it is the object's name under the workspace and the key by which
    // ProgramPicture finds the icon. Both uses must keep working if a window is renamed.
    GameObject* w = Box(ws, name, kWindow, 18);
    Place(w, {0.5f, 0.5f}, {0, 0}, size);
    GameObject* bar = Box(w, "TitleBar", kTitleBar, 18);
    Place(bar, {0.5f, 1}, {0, 0}, {size.x, 60});
    GameObject* mark = Box(bar, "Mark", accent, 8);
    Place(mark, {0, 0.5f}, {18, 0}, {34, 34});
    Icon(mark, "Icon", name, {0.5f, 0.5f}, {0, 0}, 26);
    Label(bar, "Title", title, nullptr, 26, {0, 0.5f}, {66, 0}, {size.x - 200, 44}, ui_style::kTextDark,
          TextAnchor::MiddleLeft, true);
    Button* close = Btn(bar, "CloseButton", "\xC3\x97", nullptr, kRed, {1, 0.5f}, {-14, 0}, {44, 44});
    // The close button does not close just this window but asks the controller to close every
    // program, so no window name has to be passed along.
    OnTap(close, c, [](DesktopController& self) { self.CloseAllPrograms(); });
    Animated(w);
    w->SetActive(false);
    return w;
}

// "ProgressBar", "LoadingCircle", "Statuses" ("1", "2"), "SearchButton" and "ClearButton".
void ScanWindow(GameObject* ws, DesktopController* c, const std::string& name, const std::string& title,
                Color accent, bool cleaner) {
    GameObject* w = ProgramWindow(ws, c, name, title, accent);
    Icon(w, "Logo", name, {0.5f, 1}, {0, -150}, 120);
    // The bar and the spinner are built hidden, because an idle window shows neither until a scan
    // or a cleaning runs.
    Bar(w, "ProgressBar", {0.5f, 0.5f}, {0, -50}, {600, 18}, accent)->gameObject()->SetActive(false);
    Dots(w, "LoadingCircle", {0.5f, 0.5f}, {0, -110}, 56, accent)->SetActive(false);
    GameObject* statuses = CreateUIObject("Statuses", w);
    Place(statuses, {0.5f, 0.5f}, {0, -70}, {760, 120});
    // The result texts "1" (something found) and "2" (nothing found) fill the same area, so at
    // most one of them should be shown at a time. Both start hidden, as there is no result before
    // the first scan.
    GameObject* found = CreateUIObject("1", statuses);
    RectTransform::Of(found)->Stretch();
    GameObject* clean = CreateUIObject("2", statuses);
    RectTransform::Of(clean)->Stretch();
    if (cleaner) {
        // No translator: each scan writes the text in the player's language with the size.
        Text* t = Label(found, "MainText", "Found 560MB of junk files", nullptr, 30, {0.5f, 0.5f}, {0, 0},
                        {740, 100}, kOrange, TextAnchor::MiddleCenter, true);
        // Keeps the unfilled sentence beside the label. The label's own text is overwritten with a
        // real size, so the marker "560MB" would be gone by the next scan if it were read back
        // from there.
        auto* source = t->gameObject()->AddComponent<TrashSizeTemplate>();
        source->text = "Found 560MB of junk files";
        source->key = LanguageKey("osCleanerFound");
        Label(clean, "MainText", "No junk files found", LanguageKey("osCleanerClean"), 30, {0.5f, 0.5f},
              {0, 0}, {740, 100}, kGreen, TextAnchor::MiddleCenter, true);
    } else {
        Label(found, "MainText", "Threats were found on this PC", LanguageKey("osAntivirusFound"), 30,
              {0.5f, 0.5f}, {0, 0}, {740, 100}, kRed, TextAnchor::MiddleCenter, true);
        Label(clean, "MainText", "Your PC is protected", LanguageKey("osAntivirusClean"), 30, {0.5f, 0.5f},
              {0, 0}, {740, 100}, kGreen, TextAnchor::MiddleCenter, true);
    }
    found->SetActive(false);
    clean->SetActive(false);
    // Search and clear share one position and size. Clear starts hidden and is meant to take the
    // place of search once something was found, so showing both would stack them.
    Button* search =
        Btn(w, "SearchButton", "Scan", LanguageKey("osScan"), accent, {0.5f, 0}, {0, 50}, {300, 76});
    Button* clear = Btn(w, "ClearButton", cleaner ? "Clean" : "Remove threats",
                        cleaner ? LanguageKey("osClean") : LanguageKey("osRemoveThreats"), kOrange, {0.5f, 0},
                        {0, 50}, {300, 76});
    clear->gameObject()->SetActive(false);
    if (cleaner) {
        OnTap(search, c, [](DesktopController& self) { self.StartTrashScanning(); });
        OnTap(clear, c, [](DesktopController& self) { self.StartTrashCleaning(); });
    } else {
        // The two antivirus windows use the same pair of handlers, and the tap does not tell the
        // controller which of them it came from.
        OnTap(search, c, [](DesktopController& self) { self.StartVirusesScanning(); });
        OnTap(clear, c, [](DesktopController& self) { self.StartVirusesCleaning(); });
    }
}

// Pairs a caption with its translation key for the tables below. It holds bare pointers and owns
// nothing, so the strings must outlive the building call.
struct Text2 {
    const char* text;
    const char* key;
};

void DriverPackWindow(GameObject* ws, DesktopController* c) {
    const Color accent = Color::RGBA8(0, 150, 136);
    GameObject* w = ProgramWindow(ws, c, "DRIVERPACK", "DRIVERPACK", accent);
    GameObject* statuses = CreateUIObject("Statuses", w);
    Place(statuses, {0.5f, 1}, {0, -110}, {760, 60});
    // The position in this table becomes the child's name, "0" to "2", and also picks the entry in
    // colours. Reordering one table without the other would give a state the wrong colour.
    const Text2 states[] = {{"Drivers are not installed", LanguageKey("osDriversNotInstalled")},
                            {"Drivers are out of date", LanguageKey("osDriversOutDated")},
                            {"Drivers are up to date", LanguageKey("osDriversFresh")}};
    const Color colours[] = {kRed, kOrange, kGreen};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = CreateUIObject(std::to_string(i), statuses);
        RectTransform::Of(s)->Stretch();
        Label(s, "Text", states[i].text, states[i].key, 30, {0.5f, 0.5f}, {0, 0}, {740, 56}, colours[i],
              TextAnchor::MiddleCenter, true);
        // The three states lie on top of each other, so they start hidden and one has to be chosen
        // before the window says anything.
        s->SetActive(false);
    }
    GameObject* progress = CreateUIObject("ProgressPanel", w);
    Place(progress, {0.5f, 0.5f}, {0, -10}, {640, 240});
    const Text2 steps[] = {{"Scanning the hardware", LanguageKey("osDriversStepScan")},
                           {"Searching for drivers", LanguageKey("osDriversStepSearch")},
                           {"Downloading drivers", LanguageKey("osDriversStepDownload")},
                           {"Installing drivers", LanguageKey("osDriversStepInstall")}};
    for (int i = 0; i < 4; ++i) {
        GameObject* s = CreateUIObject(std::to_string(i), progress);
        // Rows are 58 apart and 52 high, which leaves a gap of 6. Their offsets are -30, -88, -146
        // and -204 inside a panel 240 high, so a fifth step would need a taller panel.
        Place(s, {0.5f, 1}, {0, -30 - 58.0f * static_cast<float>(i)}, {640, 52});
        // The idle colour is read from the controller while building, so it must be set before
        // BuildDesktop runs. A later change does not reach rows that already exist.
        GameObject* icon = Box(s, "Icon", c->DriverPackStepIdleColor, 8);
        Place(icon, {0, 0.5f}, {50, 0}, {36, 36});
        Label(s, "Text", steps[i].text, steps[i].key, 26, {0, 0.5f}, {104, 0}, {440, 44},
              c->DriverPackStepIdleColor, TextAnchor::MiddleLeft);
        // The spinner and the tick below occupy the same spot at the row's right end: the first
        // stands for a step in progress, the second for a finished one. Both are hidden, which
        // leaves an idle row.
        Dots(s, "LoadingCircle", {1, 0.5f}, {-30, 0}, 40, accent)->SetActive(false);
        Text* done = Label(s, "Done", "\xE2\x9C\x93", nullptr, 32, {1, 0.5f}, {-30, 0}, {44, 44}, kGreen);
        done->bold = true;
        done->gameObject()->SetActive(false);
    }
    GameObject* main = CreateUIObject("MainPanel", w);
    Place(main, {0.5f, 0}, {0, 50}, {400, 80});
    Button* search = Btn(main, "SearchButton", "Update drivers", LanguageKey("osDriversSearch"), accent,
                         {0.5f, 0.5f}, {0, 0}, {320, 76});
    // The tag lets code find this button without knowing its path through the window.
    search->gameObject()->tag = "OSDriverPackSearchButton";
    OnTap(search, c, [](DesktopController& self) { self.StartSearchingDrivers(); });
}

void WallWindow(GameObject* ws, DesktopController* c) {
    const Color accent = Color::RGBA8(142, 36, 170);
    GameObject* w = ProgramWindow(ws, c, "WALL", "WALL", accent);
    GameObject* frame = Box(w, "Frame", Color::RGBA8(40, 42, 50), 14);
    Place(frame, {0.5f, 0.5f}, {0, 0}, {560, 330});
    GameObject* preview = Box(w, "WallPaper", kWhite, 10);
    // The preview is 16 smaller than the frame in both directions, so a border 8 wide shows around
    // it.
    Place(preview, {0.5f, 0.5f}, {0, 0}, {544, 314});
    // PaintWallpaper looks for a child with exactly this name. The top inset of 157 is half the
    // preview's height of 314, so the shade covers the lower half; it is transparent until a
    // wallpaper is painted.
    GameObject* shade = Box(preview, "Shade", Color{0, 0, 0, 0}, 10);
    RectTransform::Of(shade)->Stretch(0, 0, 0, 157);
    Button* prev = Btn(w, "PrevButton", "\xE2\x97\x80", nullptr, accent, {0.5f, 0.5f}, {-340, 0}, {76, 76});
    Button* next = Btn(w, "NextButton", "\xE2\x96\xB6", nullptr, accent, {0.5f, 0.5f}, {340, 0}, {76, 76});
    // The two arrows share one handler and differ only in the sign of the step.
    OnTap(prev, c, [](DesktopController& self) { self.WallpaperStep(-1); });
    OnTap(next, c, [](DesktopController& self) { self.WallpaperStep(1); });
}

void BenchmarkWindow(GameObject* ws, DesktopController* c) {
    const Color accent = Color::RGBA8(30, 136, 229);
    GameObject* w = ProgramWindow(ws, c, "GEEKBENCH", "GEEKBENCH", accent, {900, 580});
    Button* start = Btn(w, "StartButton", "Run benchmark", LanguageKey("osBenchmarkRun"), accent, {0.5f, 0},
                        {0, 40}, {340, 76});
    OnTap(start, c, [](DesktopController& self) { self.StartBenchmarking(); });
    GameObject* loading = CreateUIObject("LoadingPanel", w);
    RectTransform::Of(loading)->Stretch(40, 40, 40, 80);
    Dots(loading, "LoadingCircle", {0.5f, 0.5f}, {0, 70}, 90, accent);
    GameObject* parts = CreateUIObject("Parts", loading);
    Place(parts, {0.5f, 0.5f}, {0, -40}, {760, 50});
    // The phases are in the order of the result rows further down, from the motherboard to the
    // system, and their index becomes the object's name.
    const Text2 phases[] = {{"Testing the motherboard", LanguageKey("osBenchPhase0")},
                            {"Testing the processor", LanguageKey("osBenchPhase1")},
                            {"Testing the memory", LanguageKey("osBenchPhase2")},
                            {"Testing the video card", LanguageKey("osBenchPhase3")},
                            {"Testing the drives", LanguageKey("osBenchPhase4")},
                            {"Testing the power supply", LanguageKey("osBenchPhase5")},
                            {"Testing the cooling", LanguageKey("osBenchPhase6")},
                            {"Testing the system", LanguageKey("osBenchPhase7")}};
    for (int i = 0; i < 8; ++i) {
        GameObject* p = CreateUIObject(std::to_string(i), parts);
        RectTransform::Of(p)->Stretch();
        Label(p, "Text", phases[i].text, phases[i].key, 28, {0.5f, 0.5f}, {0, 0}, {740, 46},
              ui_style::kTextDark);
        // The phase texts lie on top of each other, so just the first one is visible at the start.
        p->SetActive(i == 0);
    }
    GameObject* track = Box(loading, "Track", ui_style::kField, 9);
    Place(track, {0.5f, 0.5f}, {0, -110}, {700, 18});
    // The filled bar has the same rectangle as the track. Its width stays fixed and progress is
    // shown through the image's fill amount, which starts at 0.
    GameObject* value = Box(loading, "LoadingValue", accent, 9);
    Place(value, {0.5f, 0.5f}, {0, -110}, {700, 18});
    value->GetComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
    value->GetComponent<Image>()->SetFillAmount(0);
    loading->SetActive(false);

    GameObject* results = CreateUIObject("BenchmarkResults", w);
    RectTransform::Of(results)->Stretch(40, 130, 40, 76);
    GameObject* rparts = CreateUIObject("Parts", results);
    RectTransform::Of(rparts)->Stretch(0, 70, 0, 0);
    // Captions are matched to kBenchmarkParts by index while the row objects take their names from
    // kBenchmarkParts. The two lists must keep the same order, and this one needs an entry for
    // every part.
    const Text2 names[] = {
        {"Motherboard", LanguageKey("osBenchMB")}, {"CPU", LanguageKey("osBenchCPU")},
        {"RAM", LanguageKey("osBenchRAM")},        {"Video card", LanguageKey("osBenchVC")},
        {"Drives", LanguageKey("osBenchDrives")},  {"Power supply", LanguageKey("osBenchPS")},
        {"Cooling", LanguageKey("osBenchCool")},   {"System", LanguageKey("osBenchOS")}};
    for (size_t i = 0; i < kBenchmarkParts.size(); ++i) {
        // Even indexes go to the left column and odd ones to the right, and i / 2 is the row.
        // Index 5 gives x = 205 and y = -26 - 58 * 2 = -142. Columns 400 wide at plus and minus
        // 205 leave a gap of 10.
        const float x = i % 2 == 0 ? -205.0f : 205.0f;
        const float y = -26 - 58.0f * static_cast<float>(i / 2);
        GameObject* row = Box(rparts, kBenchmarkParts[i], ui_style::kField, 10);
        Place(row, {0.5f, 1}, {x, y}, {400, 50});
        Label(row, "Name", names[i].text, names[i].key, 24, {0, 0.5f}, {14, 0}, {230, 40}, ui_style::kMuted,
              TextAnchor::MiddleLeft);
        Label(row, "Value", "0", nullptr, 26, {1, 0.5f}, {-14, 0}, {140, 40}, ui_style::kTextDark,
              TextAnchor::MiddleRight, true);
    }
    GameObject* summ = Box(results, "Summ", accent, 12);
    // The width of 810 equals the two columns with their gap: 400 + 10 + 400.
    Place(summ, {0.5f, 0}, {0, 6}, {810, 58});
    Label(summ, "Name", "Total score", LanguageKey("osBenchTotal"), 26, {0, 0.5f}, {20, 0}, {400, 44}, kWhite,
          TextAnchor::MiddleLeft, true);
    Label(summ, "Value", "0", nullptr, 30, {1, 0.5f}, {-20, 0}, {240, 44}, kWhite, TextAnchor::MiddleRight,
          true);
    results->SetActive(false);
}

void InstallerPanel(GameObject* ws, DesktopController* c) {
    GameObject* panel = Box(ws, "ProgramsInstallerPanel", kWindow, 18);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {960, 600});
    GameObject* bar = Box(panel, "TitleBar", kTitleBar, 18);
    Place(bar, {0.5f, 1}, {0, 0}, {960, 60});
    Label(bar, "Title", "Programs", LanguageKey("osProgramsTitle"), 26, {0, 0.5f}, {24, 0}, {300, 44},
          ui_style::kTextDark, TextAnchor::MiddleLeft, true);
    Button* close = Btn(bar, "CloseButton", "\xC3\x97", nullptr, kRed, {1, 0.5f}, {-14, 0}, {44, 44});
    OnTap(close, c, [](DesktopController& self) { self.CloseProgramsInstaller(); });
    // Builds one filter button together with the ButtonHelper that SetFilterButton relies on. The
    // helper's colours are stored but not applied here, so the buttons keep their plain field
    // colour until SetFilterButton is called for them.
    auto filter = [&](const std::string& name, const std::string& label, const char* key, float x) {
        Button* b = Btn(panel, name, label, key, ui_style::kField, {0.5f, 1}, {x, -100}, {260, 56});
        b->colors.disabledColor = Color::RGBA8(255, 255, 255); // the active filter keeps its colour
        auto* helper = b->gameObject()->AddComponent<ButtonHelper>();
        helper->targetImage = b->GetComponent<Image>();
        helper->ActiveColor = ui_style::kAccent;
        helper->IdleColor = Color::RGBA8(176, 190, 210);
        return b;
    };
    Button* internet = filter("InternetButton", "Internet", LanguageKey("osProgramsInternet"), -140);
    Button* inventory = filter("InventoryButton", "Inventory", LanguageKey("osProgramsInventory"), 140);
    OnTap(internet, c, [](DesktopController& self) { self.ProgramsInstallerSelectInternetFilter(); });
    OnTap(inventory, c, [](DesktopController& self) { self.ProgramsInstallerSelectInventoryFilter(); });

    GameObject* online = CreateUIObject("InternetPrograms", panel);
    RectTransform::Of(online)->Stretch();
    GameObject* content = ScrollList(online, {880, 80}, 1, 30, 146, 30, 24);
    // Descriptions are matched to OSProgram::InternetPrograms by index. A program added there
    // needs an entry at the same place here, since the loop runs to that list's length and not to
    // this one's.
    const Text2 about[] = {{"Keeps the drivers up to date", LanguageKey("osAboutDriverPack")},
                           {"Finds and removes junk files", LanguageKey("osAboutCleaner")},
                           {"Measures the PC's performance", LanguageKey("osAboutBenchmark")},
                           {"Wallpapers for the desktop", LanguageKey("osAboutWall")},
                           {"A web browser (after a short ad)", LanguageKey("osAboutBrowser")}};
    for (size_t i = 0; i < OSProgram::InternetPrograms.size(); ++i) {
        const std::string name = OSProgram::InternetPrograms[i].programName;
        GameObject* entry = Box(content, name, kWhite, 12);
        Icon(entry, "Icon", name, {0, 0.5f}, {18, 0}, 54);
        Label(entry, "Name", name, nullptr, 26, {0, 0.5f}, {90, 13}, {500, 34}, ui_style::kTextDark,
              TextAnchor::MiddleLeft, true);
        Label(entry, "Description", about[i].text, about[i].key, 20, {0, 0.5f}, {90, -16}, {560, 30},
              ui_style::kMuted, TextAnchor::MiddleLeft);
        GameObject* main = CreateUIObject("MainPanel", entry);
        Place(main, {1, 0.5f}, {-60, 0}, {64, 64});
        Button* download = CreateButton(main, "DownloadButton", "", ui_style::kAccent);
        RectTransform::Of(download->gameObject())->Stretch();
        // Half of the 64 wide button, which turns the square into a circle. The progress box uses
        // the same radius to match its outline.
        download->GetComponent<Image>()->cornerRadius = 32;
        // The button's built-in caption is not needed, because the arrow label added next takes
        // its place.
        if (GameObject* t = download->gameObject()->Find("Text")) t->SetActive(false);
        Label(download->gameObject(), "DownloadIcon", "\xE2\x86\x93", nullptr, 36, {0.5f, 0.5f}, {0, 0},
              {60, 60}, kWhite, TextAnchor::MiddleCenter, true);
        GameObject* progress = Box(download->gameObject(), "DownloadProgress", kGreen, 32);
        RectTransform::Of(progress)->Stretch();
        // The green disc fills vertically over the button to show the download. It ignores hit
        // tests, so the button under it still receives the taps.
        progress->GetComponent<Image>()->fillMethod = Image::FillMethod::Vertical;
        progress->GetComponent<Image>()->raycastTarget = false;
        progress->SetActive(false);
        if (name == "DRIVERPACK") download->gameObject()->tag = "OSDownloadDriverPack";
        // CHROME takes its own path through GetChrome, while the other programs go to
        // StartDownloading by name. The name is captured by value because the handler runs long
        // after this loop's variable is gone.
        if (name == "CHROME")
            OnTap(download, c, [](DesktopController& self) { self.GetChrome(); });
        else
            OnTap(download, c, [name](DesktopController& self) { self.StartDownloading(name); });
    }
    // The grid for owned programs is built empty, with its "NoItems" text hidden. This page starts
    // hidden and the internet page stays active, so the installer begins on the internet list.
    GameObject* owned = CreateUIObject("InventoryPrograms", panel);
    RectTransform::Of(owned)->Stretch();
    ScrollList(owned, {200, 236}, 4, 30, 146, 30, 24);
    Label(owned, "NoItems", "You own no programs. Buy them in the shop.", LanguageKey("osNoPrograms"), 28,
          {0.5f, 0.5f}, {0, -60}, {800, 80}, ui_style::kMuted)
        ->gameObject()
        ->SetActive(false);
    owned->SetActive(false);

    GameObject* installing = Box(panel, "InstallingProgramPanel", Color{1, 1, 1, 0.96f}, 18);
    RectTransform::Of(installing)->Stretch();
    GameObject* icons = CreateUIObject("ProgramIcons", installing);
    Place(icons, {0.5f, 0.5f}, {0, 70}, {140, 140});
    // Gathers the names for which the installing screen has a picture: the internet programs plus
    // a fixed list. An installable program that is in neither has no icon to switch on here, so
    // new ones must be added.
    std::vector<std::string> names;
    for (const OSProgram& p : OSProgram::InternetPrograms)
        names.push_back(p.programName);
    for (const char* n : {"AVAST", "ESET", "GTAV", "FORTNITE", "CSGO", "MINECRAFT", "COD4", "DOTA2", "GTASA",
                          "PORTAL2", "PUBG", "SUPERMARIO64", "WITCHER3", "WOT", "VALORANT"})
        names.push_back(n);
    // The icons are stacked in one place under their program names and start hidden. Installing
    // shows one of them, which has to be hidden again before the next.
    for (const std::string& n : names)
        Icon(icons, n, n, {0.5f, 0.5f}, {0, 0}, 140)->SetActive(false);
    Label(installing, "Text", "Installing...", LanguageKey("osInstallingProgram"), 30, {0.5f, 0.5f}, {0, -40},
          {600, 50}, ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    Bar(installing, "InstallProgressBar", {0.5f, 0.5f}, {0, -100}, {600, 18}, ui_style::kAccent);
    installing->SetActive(false);
    panel->SetActive(false);
}

void UninstallerPanel(GameObject* ws, DesktopController* c) {
    GameObject* panel = Box(ws, "ProgramsUninstallerPanel", kWindow, 18);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {960, 600});
    GameObject* bar = Box(panel, "TitleBar", kTitleBar, 18);
    Place(bar, {0.5f, 1}, {0, 0}, {960, 60});
    Label(bar, "Title", "Remove programs", LanguageKey("osUninstallTitle"), 26, {0, 0.5f}, {24, 0}, {400, 44},
          ui_style::kTextDark, TextAnchor::MiddleLeft, true);
    Button* close = Btn(bar, "CloseButton", "\xC3\x97", nullptr, kRed, {1, 0.5f}, {-14, 0}, {44, 44});
    OnTap(close, c, [](DesktopController& self) { self.CloseProgramsUninstaller(); });
    Label(panel, "Hint", "Tap a program to remove it for good.", LanguageKey("osUninstallHint"), 22,
          {0.5f, 1}, {0, -90}, {880, 36}, ui_style::kMuted);
    ScrollList(panel, {150, 160}, 5, 30, 120, 30, 120);
    Label(panel, "NoItems", "No programs are installed.", LanguageKey("osUninstallNone"), 28, {0.5f, 0.5f},
          {0, 20}, {800, 60}, ui_style::kMuted)
        ->gameObject()
        ->SetActive(false);
    // In spite of its name this button removes nothing: its caption is "Done", and it calls the
    // same handler as the close button. Removal is started by tapping a program in the list.
    Button* done = Btn(panel, "RemoveButton", "", nullptr, ui_style::kAccent, {0.5f, 0}, {0, 24}, {300, 76});
    if (GameObject* t = done->gameObject()->Find("Text")) t->SetActive(false);
    // The caption sits in its own "Content" object beside the spinner, so the two can be swapped
    // by switching one off and the other on.
    GameObject* content = CreateUIObject("Content", done->gameObject());
    RectTransform::Of(content)->Stretch();
    Label(content, "Text", "Done", LanguageKey("osUninstallDone"), 26, {0.5f, 0.5f}, {0, 0}, {280, 60},
          kWhite, TextAnchor::MiddleCenter, true);
    Dots(done->gameObject(), "LoadingCircle", {0.5f, 0.5f}, {0, 0}, 50, kWhite)->SetActive(false);
    OnTap(done, c, [](DesktopController& self) { self.CloseProgramsUninstaller(); });
    panel->SetActive(false);
}

void GameLayer(GameObject* d, DesktopController* c) {
    GameObject* layer = Box(d, "GameLayer", Color::RGBA8(0, 0, 0));
    RectTransform::Of(layer)->Stretch();
    // The clips GameLayerPlay and GameLayerMenu are written for this object: their paths
    // "GameMenu" and "Video" are relative to the layer.
    Animated(layer);
    GameObject* menu = Box(layer, "GameMenu", Color::RGBA8(30, 30, 40));
    RectTransform::Of(menu)->Stretch();
    GameObject* glow = Box(menu, "Glow", Color{1, 1, 1, 0.08f}, 220);
    Place(glow, {0.5f, 0.5f}, {0, 60}, {440, 440});
    GameObject* tile = Box(menu, "IconTile", Color{1, 1, 1, 0.95f}, 40);
    Place(tile, {0.5f, 0.5f}, {0, 80}, {220, 220});
    GameObject* icon = CreateUIObject("Icon", tile);
    RectTransform::Of(icon)->Stretch(24, 24, 24, 24);
    // The icon has no picture and the title below no text until PaintGameMenu fills them in for
    // the chosen game.
    AddImage(icon, kWhite)->raycastTarget = false;
    Label(menu, "Title", "", nullptr, 48, {0.5f, 0.5f}, {0, -80}, {1000, 70}, kWhite,
          TextAnchor::MiddleCenter, true);
    GameObject* video = CreateUIObject("Video", layer);
    RectTransform::Of(video)->Stretch();
    video->AddComponent<RawImage>()->color = kWhite;
    // The group gives the video one alpha value for itself and its children, so the FPS panel
    // fades along with the picture.
    video->AddComponent<CanvasGroup>();
    video->AddComponent<VideoPlayer>();
    video->AddComponent<StreamVideo>();
    GameObject* fps = Box(video, "FPSPanel", Color{0, 0, 0, 0.55f}, 10);
    Place(fps, {0, 1}, {90, -40}, {150, 56});
    Label(fps, "Label", "FPS", nullptr, 20, {0, 0.5f}, {12, 0}, {50, 40}, Color::RGBA8(255, 235, 59),
          TextAnchor::MiddleLeft, true);
    Label(fps, "FPSValue", "0", nullptr, 32, {1, 0.5f}, {-12, 0}, {80, 44}, Color::RGBA8(255, 235, 59),
          TextAnchor::MiddleRight, true);
    fps->AddComponent<FPSGameController>();
    video->SetActive(false);
    // Play and Exit belong to the layer and not to the menu, so they do not vanish when a clip
    // switches "GameMenu" off.
    Button* play =
        Btn(layer, "PlayButton", "Play", LanguageKey("osGamePlay"), kGreen, {0.5f, 0}, {0, 80}, {300, 84});
    OnTap(play, c, [](DesktopController& self) { self.PlayGame(); });
    Button* close = Btn(layer, "CloseGameButton", "Exit", LanguageKey("osGameExit"), Color{0, 0, 0, 0.6f},
                        {1, 1}, {-90, -40}, {150, 56});
    OnTap(close, c, [](DesktopController& self) { self.CloseGame(); });
    layer->SetActive(false);
}

} // namespace

// A null root or a path that is not found both come back as null. The helpers below pass that on,
// so a caller can chain a lookup and needs just one check at the end.
GameObject* At(GameObject* root, const std::string& path) {
    return root ? root->Find(path) : nullptr;
}
// Ignores a null object, so optional parts can be passed straight from At. Alpha is restored only
// when showing; hiding leaves it as it was.
void SetShown(GameObject* o, bool on) {
    if (!o) return;
    // A screen faded out by its hide clip comes back whole.
    if (on)
        if (auto* group = o->GetComponent<CanvasGroup>()) group->alpha = 1;
    o->SetActive(on);
}
void SetShownAt(GameObject* root, const std::string& path, bool on) {
    SetShown(At(root, path), on);
}
// Null can mean that the object is missing or that it has no such component. This also holds for
// the text, button and bar lookups below.
Image* ImageAt(GameObject* root, const std::string& path) {
    GameObject* o = At(root, path);
    return o ? o->GetComponent<Image>() : nullptr;
}
Text* TextAt(GameObject* root, const std::string& path) {
    GameObject* o = At(root, path);
    return o ? o->GetComponent<Text>() : nullptr;
}
Button* ButtonAt(GameObject* root, const std::string& path) {
    GameObject* o = At(root, path);
    return o ? o->GetComponent<Button>() : nullptr;
}
OSProgressBar* BarAt(GameObject* root, const std::string& path) {
    GameObject* o = At(root, path);
    return o ? o->GetComponent<OSProgressBar>() : nullptr;
}
// Works on objects that were built without an Animation, because one is added when needed. Stop
// comes first so that a clip still running does not go on beside the new one.
void PlayClipOn(GameObject* o, const std::string& clip) {
    if (!o) return;
    Animated(o);
    auto* a = o->GetComponent<engine::Animation>();
    a->Stop();
    a->Play(clip);
}
void SetFilterButton(GameObject* button, bool active) {
    if (!button) return;
    if (auto* helper = button->GetComponent<ButtonHelper>())
        active ? helper->SetActiveImageColor() : helper->SetIdleImageColor();
    // The active filter is made untappable, since choosing it again would change nothing. Colour
    // and tappability are handled apart, so a button lacking one of the two components still gets
    // the other change.
    if (auto* b = button->GetComponent<Button>()) b->interactable = !active;
}
// Reads "#RRGGBB": "#FF8000" gives 255, 128, 0. The fallback is returned when the text is not
// seven characters long, does not begin with '#' or does not yield three numbers, so the short
// form "#FFF" falls back too.
Color ParseColor(const std::string& text, Color fallback) {
    unsigned r = 0, g = 0, b = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3)
        return fallback;
    return Color::RGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}
// Makes a stand-alone clip whose frames are computed instead of read from a file: 900 frames at 30
// per second, or 30 seconds.
VideoClipPtr GameClip(const std::string& name, Color hue) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = name;
    clip->frameRate = 30;
    clip->frameCount = 30 * 30;
    // A slow pulse around the game's colour.
    clip->generator = [hue](long long frame) {
        // One pulse takes 90 frames, or 3 seconds. The factor k starts at 0.75, rises to about 1
        // near frame 22 and falls to about 0.5 near frame 67. The clip holds ten whole pulses, so
        // its end joins its beginning without a jump.
        const float t = static_cast<float>(frame % 90) / 90.0f;
        const float k = 0.75f + 0.25f * std::sin(t * 6.2831853f);
        return Color{hue.r * k, hue.g * k, hue.b * k, 1};
    };
    return clip;
}
// Prefers the program's own icon and otherwise falls back to the operating system pictures. Only
// the first path is checked, so the returned path does not prove that a picture exists. It carries
// no file extension.
std::string ProgramPicture(const std::string& programName) {
    const std::string own = "Sprites/Inventory/ProgramIcons/" + programName;
    if (Resources::Resolve(own, Resources::ImageExtensions())) return own;
    return "Sprites/Inventory/HWIcons/OS/0_" + programName;
}
// The top colour goes on the whole image and the bottom colour on the "Shade" child over its lower
// half. This fits both the desktop root and the preview in the WALL window, as both have such a
// child.
void PaintWallpaper(Image* image, const Wallpaper& w) {
    if (!image) return;
    image->color = w.top;
    if (Image* shade = ImageAt(image->gameObject(), "Shade")) shade->color = w.bottom;
}
void PaintPreview(Image* image, const std::optional<Wallpaper>& w) {
    if (!image) return;
    if (w) {
        PaintWallpaper(image, *w);
        return;
    }
    // Without a wallpaper the preview turns plain grey. The shade is cleared as well, or the
    // previous wallpaper's lower half would remain visible.
    image->color = Color::RGBA8(60, 62, 70);
    if (Image* shade = ImageAt(image->gameObject(), "Shade")) shade->color = Color{0, 0, 0, 0};
}
void PaintGameMenu(GameObject* layer, const OSProgram& game, const GameRequirement& entry) {
    GameObject* menu = At(layer, "GameMenu");
    if (menu)
        if (Image* bg = menu->GetComponent<Image>())
            bg->color = entry.menuBackground.a > 0 ? entry.menuBackground : Color::RGBA8(30, 30, 40);
    // If the menu was not found, these lookups start from null and find nothing, so the function
    // ends without changing anything.
    if (Image* icon = ImageAt(menu, "IconTile/Icon")) icon->SetSprite(ProgramPicture(game.programName));
    if (Text* title = TextAt(menu, "Title")) title->text = game.programName;
}

// The tile is named after its program and tagged, so it can be found either way. No tap handler is
// attached here; the button is returned so that the caller can do that.
Button* BuildDesktopTile(GameObject* row, const OSProgram& program) {
    Button* b = CreateButton(row, program.programName, "", Color{1, 1, 1, 0.14f});
    b->GetComponent<Image>()->cornerRadius = 16;
    b->gameObject()->tag = "ProgramTile";
    Icon(b->gameObject(), "Image", program.programName, {0.5f, 1}, {0, -14}, 64);
    if (GameObject* t = b->gameObject()->Find("Text")) {
        Text* text = t->GetComponent<Text>();
        text->text = program.programName;
        text->fontSize = 17;
        text->color = kWhite;
        text->bold = true;
        RectTransform::Of(t)->Place({0.5f, 0}, {0.5f, 0}, {0, 20}, {116, 28});
    }
    // Prepares the tile for clips such as ProgramTileDisappear, which act on the object they are
    // played on.
    Animated(b->gameObject());
    return b;
}
Button* BuildTaskBarTile(GameObject* row, const OSProgram& program) {
    Button* b = CreateButton(row, program.programName, "", kWhite);
    b->GetComponent<Image>()->cornerRadius = 14;
    // The picture is drawn on the button's own image, so the tile needs no icon child and its
    // caption is switched off.
    b->GetComponent<Image>()->SetSprite(ProgramPicture(program.programName));
    b->gameObject()->tag = "ProgramTile";
    if (GameObject* t = b->gameObject()->Find("Text")) t->SetActive(false);
    return b;
}
Button* BuildUninstallEntry(GameObject* content, const OSProgram& program) {
    Button* b = CreateButton(content, program.programName, "", kWhite);
    b->GetComponent<Image>()->cornerRadius = 14;
    Icon(b->gameObject(), "Icon", program.programName, {0.5f, 1}, {0, -16}, 76);
    if (GameObject* t = b->gameObject()->Find("Text")) {
        Text* text = t->GetComponent<Text>();
        text->text = program.programName;
        text->fontSize = 17;
        text->color = ui_style::kTextDark;
        text->bold = true;
        RectTransform::Of(t)->Place({0.5f, 0}, {0.5f, 0}, {0, 22}, {140, 28});
    }
    // An entry can shrink away like a desktop tile when its program is removed, so it gets an
    // Animation too.
    Animated(b->gameObject());
    return b;
}

// Creates the parts of one desktop under d. "WINDOWS" and "MACOS" have layouts of their own, and
// any other name gets the layout with a dark bar at the top.
void BuildDesktop(GameObject* d, const std::string& os, DesktopController* c) {
    // The lower half of the wallpaper's second colour.
    GameObject* shade = Box(d, "Shade", Color{0, 0, 0, 0});
    RectTransform::Of(shade)->Stretch(0, 0, 0, 355);
    shade->GetComponent<Image>()->raycastTarget = false;
    // Appends to the controller's list, so building several desktops collects their background
    // images for repainting together. MACOS is left out and keeps its own background, and a root
    // without an Image is skipped.
    if (os != "MACOS")
        if (auto* image = d->GetComponent<Image>()) c->WallPaperImages.push_back(image);
    GameObject* ws = CreateUIObject("WorkSpace", d);
    const bool windows = os == "WINDOWS", mac = os == "MACOS";
    // The insets are left, bottom, right, top. WINDOWS keeps 60 free at the bottom for its task
    // bar, MACOS 110 for the dock and 36 for the menu bar, other systems just the 36 at the top.
    // They must follow the bar heights set below.
    RectTransform::Of(ws)->Stretch(0, windows ? 60 : (mac ? 110 : 0), 0, windows ? 0 : 36);
    if (!mac) {
        GameObject* tiles = CreateUIObject("ProgramTilesContent", ws);
        RectTransform::Of(tiles)->Stretch(20, 20, 20, 20);
        auto* grid = tiles->AddComponent<GridLayoutGroup>();
        grid->cellSize = {124, 132};
        grid->spacing = {12, 12};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Nine columns need 9 * 124 + 8 * 12 = 1212, which fits the 1240 left of a 1280 wide
        // screen after the margins of 20. A tenth would need 1348.
        grid->constraintCount = 9;
    }
    // The bar with the installer's and the uninstaller's buttons.
    GameObject* bar;
    if (windows) {
        bar = Box(d, "TaskBar", Color::RGBA8(20, 24, 34, 235));
        Place(bar, {0.5f, 0}, {0, 0}, {1280, 60});
        GameObject* start = Box(bar, "StartButton", Color::RGBA8(0, 120, 215), 8);
        Place(start, {0, 0.5f}, {34, 0}, {44, 44});
        AddImage(CreateUIObject("Icon", start), kWhite, "Sprites/Inventory/HWIcons/OS/0_WINDOWS");
        RectTransform::Of(start->Find("Icon"))->Stretch(6, 6, 6, 6);
    } else {
        // The name "TaskBar" means the bottom bar on WINDOWS but the dock on MACOS, where the
        // upper bar is "MenuBar". Code that searches for the install buttons has to allow for the
        // three bar names.
        bar = Box(d, mac ? "MenuBar" : "TopBar",
                  mac ? Color::RGBA8(245, 245, 248, 230) : Color::RGBA8(28, 28, 30, 240));
        Place(bar, {0.5f, 1}, {0, 0}, {1280, 36});
        Label(bar, "Activities", mac ? "Finder" : "Activities", mac ? nullptr : LanguageKey("osActivities"),
              20, {0, 0.5f}, {90, 0}, {160, 32}, mac ? ui_style::kTextDark : kWhite, TextAnchor::MiddleLeft,
              true);
    }
    const Color barText = mac ? ui_style::kTextDark : kWhite;
    Label(bar, "Clock", "12:00", nullptr, 20, {1, 0.5f}, {-50, 0}, {100, 32}, barText);
    const float h = windows ? 44 : 30;
    // Leaves room for the start button or the caption at the left end. The two buttons are 180
    // wide and 200 apart, so 20 lies between them; on WINDOWS their offsets are 200 and 400,
    // elsewhere 330 and 530.
    const float x0 = windows ? 110 : 240;
    Button* install = Btn(bar, "InstallProgramsButton", "+ Programs", LanguageKey("osInstallPrograms"),
                          Color::RGBA8(67, 160, 71), {0, 0.5f}, {x0 + 90, 0}, {180, h});
    install->gameObject()->tag = "OSInstallPrograms";
    OnTap(install, c, [](DesktopController& self) { self.OpenProgramsInstaller(); });
    Button* remove = Btn(bar, "UninstallProgramsButton", "- Remove", LanguageKey("osUninstallPrograms"),
                         Color::RGBA8(96, 125, 139), {0, 0.5f}, {x0 + 290, 0}, {180, h});
    OnTap(remove, c, [](DesktopController& self) { self.OpenProgramsUninstaller(); });
    if (mac) {
        GameObject* dock = Box(d, "TaskBar", Color{1, 1, 1, 0.45f}, 22);
        Place(dock, {0.5f, 0}, {0, 12}, {900, 90});
        // Has the same name as the tile grid of the other systems but hangs under the dock instead
        // of the workspace, so the path to the tiles depends on the system.
        GameObject* tiles = CreateUIObject("ProgramTilesContent", dock);
        RectTransform::Of(tiles)->Stretch(14, 12, 14, 12);
        auto* row = tiles->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 12;
        row->childAlignment = TextAnchor::MiddleCenter;
        // Neither stretching nor sizing is left to the layout, so the tiles keep the size they
        // were given and are merely lined up around the middle.
        row->childForceExpandWidth = false;
        row->childForceExpandHeight = false;
        row->childControlWidth = false;
        row->childControlHeight = false;
        tiles->AddComponent<LayoutRebuild>();
    }
    // The panels and windows are built up front and hidden, so opening a program just means
    // showing an object that already exists.
    InstallerPanel(ws, c);
    UninstallerPanel(ws, c);
    DriverPackWindow(ws, c);
    ScanWindow(ws, c, "CCLEANER", "CCLEANER", Color::RGBA8(229, 57, 53), true);
    ScanWindow(ws, c, "AVAST", "AVAST", Color::RGBA8(251, 140, 0), false);
    ScanWindow(ws, c, "ESET", "ESET", Color::RGBA8(0, 150, 136), false);
    BenchmarkWindow(ws, c);
    WallWindow(ws, c);
    // The game layer hangs on the desktop root and not on the workspace, so it can cover the bars
    // as well.
    GameLayer(d, c);
}

// Builds the browser once for the whole screen, outside any desktop, and stores it in the
// controller.
void BuildBrowser(GameObject* screen, DesktopController* c) {
    GameObject* browser = Box(screen, "Browser", kWhite);
    RectTransform::Of(browser)->Stretch(0, 0, 0, 0);
    Animated(browser);
    GameObject* bar = Box(browser, "AddressBar", kTitleBar);
    Place(bar, {0.5f, 1}, {0, -32}, {1280, 64});
    GameObject* field = Box(bar, "Address", kWhite, 18);
    Place(field, {0.5f, 0.5f}, {-40, 0}, {1000, 40});
    Label(field, "Text", "start.page", nullptr, 20, {0, 0.5f}, {20, 0}, {900, 36}, ui_style::kMuted,
          TextAnchor::MiddleLeft);
    Button* close = Btn(bar, "BrowserCloseButton", "\xC3\x97", nullptr, kRed, {1, 0.5f}, {-40, 0}, {48, 48});
    // No tap handler is attached here, unlike for the other close buttons; the controller gets the
    // pointer and decides what the button does and when.
    c->BrowserCloseButton = close;
    // The one bundled page: the start page with the built-in programs; nothing on it calls the game.
    GameObject* page = CreateUIObject("Page", browser);
    RectTransform::Of(page)->Stretch(0, 0, 0, 64);
    Label(page, "Title", "Start page", LanguageKey("osBrowserTitle"), 48, {0.5f, 1}, {0, -70}, {1000, 70},
          ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    Label(page, "Subtitle", "Free programs for your PC. Get them from the desktop's Programs button.",
          LanguageKey("osBrowserSubtitle"), 24, {0.5f, 1}, {0, -130}, {1100, 40}, ui_style::kMuted);
    for (size_t i = 0; i < OSProgram::InternetPrograms.size(); ++i) {
        const std::string name = OSProgram::InternetPrograms[i].programName;
        GameObject* card = Box(page, "Card" + name, ui_style::kField, 18);
        // Cards are 210 wide and 230 apart. Subtracting 2 centres a row of five, from -460 to 460,
        // so another number of internet programs would need a different offset.
        Place(card, {0.5f, 1}, {(static_cast<float>(i) - 2) * 230, -300}, {210, 220});
        Icon(card, "Icon", name, {0.5f, 1}, {0, -70}, 96);
        Label(card, "Name", name, nullptr, 22, {0.5f, 0}, {0, 36}, {200, 36}, ui_style::kTextDark,
              TextAnchor::MiddleCenter, true);
    }
    browser->SetActive(false);
    c->Browser = browser;
}

// Sets default colours for WINDOWS and Linux only, in keeping with BuildDesktop, which does not
// register the MACOS background for painting.
void SetWallpapers(DesktopController* c) {
    // A colour and a darker lower half.
    const Color shade{0, 0, 0, 0.18f};
    c->WindowsDefaultWallpaper = {Color::RGBA8(22, 110, 196), shade};
    c->LinuxDefaultWallpaper = {Color::RGBA8(119, 33, 87), shade};
    // Each entry is the colour of the whole image followed by that of its lower half. Two use the
    // common dark shade, and three lay a translucent tint over it instead.
    c->CustomWallpapers = {
        {Color::RGBA8(38, 50, 56), Color{0, 0.59f, 0.53f, 0.25f}},
        {Color::RGBA8(245, 124, 0), shade},
        {Color::RGBA8(56, 142, 60), shade},
        {Color::RGBA8(94, 53, 177), Color{0.12f, 0.53f, 0.9f, 0.3f}},
        {Color::RGBA8(20, 20, 24), Color{1, 0.92f, 0.23f, 0.12f}},
    };
}

// Clips are stored by name in the engine's animation system. A path as the last argument names a
// child of the object that plays the clip; without one the clip acts on that object itself.
void RegisterDesktopClips(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    AnimationClip start("DriverPackStart", 0.3f);
    start.Add(AnimProperty::Alpha, {Keyframe{0, {0.4f, 0, 0}}, Keyframe{0.3f, {1, 0, 0}}}, "ProgressPanel");
    clips.Register(std::move(start));
    AnimationClip end("DriverPackEnd", 0.3f);
    end.Add(AnimProperty::Scale, {Keyframe{0, {1.08f, 1.08f, 1}}, Keyframe{0.3f, {1, 1, 1}}}, "Statuses");
    clips.Register(std::move(end));
    // A removed tile shrinks away and is hidden.
    AnimationClip gone("ProgramTileDisappear", 0.25f);
    gone.Add(AnimProperty::Scale, {Keyframe{0, {1, 1, 1}}, Keyframe{0.25f, {0.2f, 0.2f, 1}}});
    // Constant interpolation holds the first value until the next key, so the tile stays active
    // for the full 0.25 seconds and goes off at the end. Blending would make no sense for an
    // on/off value. The tile ends at a scale of 0.2, which matters if it is to be shown again.
    gone.Add(AnimProperty::Active,
             {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.25f, {0, 0, 0}}});
    clips.Register(std::move(gone));
    AnimationClip play("GameLayerPlay", 0.3f);
    // Both keys are 0, so the menu is off from the first frame while the video fades in. The clip
    // does not activate "Video", which GameLayer builds inactive, so that has to happen
    // separately.
    play.Add(AnimProperty::Active,
             {Keyframe{0, {0, 0, 0}, Interpolation::Constant}, Keyframe{0.3f, {0, 0, 0}}}, "GameMenu");
    play.Add(AnimProperty::Alpha, {Keyframe{0, {0, 0, 0}}, Keyframe{0.3f, {1, 0, 0}}}, "Video");
    clips.Register(std::move(play));
    AnimationClip menu("GameLayerMenu", 0.5f);
    // The reverse of GameLayerPlay: the menu is back at once and the video fades out above it. The
    // video ends transparent but still active, which is why SetShown restores alpha when it is
    // shown again.
    menu.Add(AnimProperty::Active,
             {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.5f, {1, 0, 0}}}, "GameMenu");
    menu.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.5f, {0, 0, 0}}}, "Video");
    clips.Register(std::move(menu));
    AnimationClip show("BrowserShow", 0.4f);
    // Keeps the browser active for 0.4 seconds without any visible movement.
    show.Add(AnimProperty::Active,
             {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.4f, {1, 0, 0}}});
    clips.Register(std::move(show));
    AnimationClip hide("BrowserHide", 0.4f);
    // The browser stays on screen until the last key and is switched off at 0.4 seconds, so the
    // object does not need to be hidden by hand afterwards.
    hide.Add(AnimProperty::Active,
             {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.4f, {0, 0, 0}}});
    clips.Register(std::move(hide));
}

} // namespace desktop_ui
} // namespace pcw
