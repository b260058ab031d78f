// The monitor panel's template: the monitor with its screen area and every state screen, the
// controls under it and the temperatures. Screens of a system are named "[" + osName + "] " + state.
#include <cmath>
#include <string>
#include <vector>

#include "core/OSProgram.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "room/MainRoomScene.h"
#include "shell/BackKey.h"
#include "shell/ButtonLoading.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "software/BIOSController.h"
#include "software/DesktopController.h"
#include "software/DesktopTemplate.h"
#include "software/ScreenBuild.h"
#include "software/SoftwareController.h"
#include "software/TemperatureController.h"

namespace pcw {
namespace {

using namespace engine;
using namespace screen_build;

// Shared by the monitor and its backgrounds, so the screen lines up with the drawn frame. Less the
// bezel on each side, the screen is 1280 by 710.
constexpr Vec2 kMonitorSize{1340, 770};
// The margin of the screen and of both fault panels, which therefore cover the same area.
constexpr float kBezel = 30;
constexpr Color kWhite = Color::RGBA8(255, 255, 255);
constexpr Color kBlack = Color::RGBA8(0, 0, 0);
constexpr Color kDone = Color::RGBA8(67, 160, 71);

// The colours of one system. The name is more than a label: it goes into the screens' names and
// the icon's path, and the builders compare it to choose a layout.
struct Theme {
    const char* name;
    Color background; // installer and log-in
    Color boot;       // loading screen
    Color accent;
    Color card;
    Color cardText;
    Color wallpaper;
    Color bar; // the desktop's bar
    Color barText;
};

// One row for each system. BuildInstaller treats a name other than "WINDOWS" and "MACOS" as Linux,
// so a further row would get the Linux steps and replace the Linux progress bars held by the
// controller.
const Theme kThemes[] = {
    {"WINDOWS", Color::RGBA8(12, 84, 168), Color::RGBA8(8, 20, 44), Color::RGBA8(0, 120, 215), kWhite,
     Color::RGBA8(30, 32, 38), Color::RGBA8(22, 110, 196), Color::RGBA8(20, 24, 34, 235), kWhite},
    {"LINUX", Color::RGBA8(60, 14, 44), Color::RGBA8(44, 0, 30), Color::RGBA8(233, 84, 32), kWhite,
     Color::RGBA8(30, 32, 38), Color::RGBA8(119, 33, 87), Color::RGBA8(28, 28, 30, 240), kWhite},
    {"MACOS", Color::RGBA8(226, 228, 234), Color::RGBA8(12, 12, 14), Color::RGBA8(120, 120, 132),
     Color::RGBA8(250, 250, 252), Color::RGBA8(30, 32, 38), Color::RGBA8(88, 120, 190),
     Color::RGBA8(245, 245, 248, 230), Color::RGBA8(30, 32, 38)},
};

// A box over its whole parent. Siblings added later are drawn over it, so the order of the calls
// is the order of the layers.
GameObject* Fill(GameObject* parent, const std::string& name, Color c) {
    GameObject* o = Box(parent, name, c);
    RectTransform::Of(o)->Stretch();
    return o;
}

// Eight dots on a circle. With a radius of 0.38 and dots of 0.2 of the size, the outer edge is at
// 0.48, just inside the box: size 80 gives a radius of 30.4 and dots of 16, reaching 38.4 of the
// 40 available.
GameObject* Dots(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, float size,
                 Color c) {
    GameObject* o = CreateUIObject(name, parent);
    Place(o, anchor, position, {size, size});
    o->AddComponent<LoadingCircle>();
    const int n = 8;
    const float r = size * 0.38f, dot = size * 0.2f;
    for (int i = 0; i < n; ++i) {
        // Dot 0 is at the top and each next one 45 degrees further clockwise, so dot 2 is at the
        // right.
        const float a = 3.14159265f * 0.5f - static_cast<float>(i) * 2 * 3.14159265f / n;
        GameObject* d = Box(o, "Dot" + std::to_string(i), c, dot / 2);
        Place(d, {0.5f, 0.5f}, {r * std::cos(a), r * std::sin(a)}, {dot, dot});
    }
    return o;
}

// A rounded track with a fill stretched over it. The returned component drives the fill, so
// callers keep it or find it again by the object's name.
OSProgressBar* Bar(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                   Color track, Color fill) {
    GameObject* o = Box(parent, name, track, size.y / 2);
    Place(o, anchor, position, size);
    GameObject* f = Fill(o, "Fill", fill);
    auto* image = f->GetComponent<Image>();
    // Fill makes a box without a radius of its own, so the track's is repeated here to keep the
    // ends of the fill round.
    image->cornerRadius = size.y / 2;
    auto* bar = o->AddComponent<OSProgressBar>();
    bar->fill = image;
    // The fill has to be assigned first; only then can the value empty it.
    bar->SetValue(0);
    return bar;
}

// The system's logo: its icon on a rounded tile.
GameObject* Logo(GameObject* parent, const Theme& theme, Vec2 position, float size) {
    // Corner and inset scale with the size: at 200 the corner is 44 and the icon, 28 in from each
    // side, is 144 wide.
    GameObject* tile = Box(parent, "Logo", theme.accent, size * 0.22f);
    Place(tile, {0.5f, 0.5f}, position, {size, size});
    GameObject* icon = CreateUIObject("Icon", tile);
    RectTransform::Of(icon)->Stretch(size * 0.14f, size * 0.14f, size * 0.14f, size * 0.14f);
    // The system's name is part of the path, as in "0_LINUX", so the name and the picture file
    // must change together.
    AddImage(icon, kWhite, "Sprites/Inventory/HWIcons/OS/0_" + std::string(theme.name));
    return tile;
}

// The common base of a system's screens. The object's name comes from the system and the state, so
// a screen can be found by those two, and it starts hidden. The group lets the screen fade as a
// whole.
GameObject* StateScreen(GameObject* screen, const Theme& theme, SoftwareState state, Color background) {
    GameObject* o = Fill(screen, OSScreenName(theme.name, state), background);
    o->AddComponent<CanvasGroup>();
    o->SetActive(false);
    return o;
}

// Readies a screen for a state that ends with an animation. The handler sits beside the Animation
// because the hide clips registered below end with a "FinishState" event.
void AddHandler(GameObject* o, SoftwareController* c, SoftwareState state) {
    auto* anim = o->AddComponent<engine::Animation>();
    // Showing the screen must not start a clip by itself; the state decides when one plays.
    anim->playAutomatically = false;
    auto* handler = o->AddComponent<SoftwareStateHandler>();
    handler->softwareController = c;
    handler->state = state;
}

// The name "MainPanel" is also used for the plain container of the first MACOS part, so paths
// through it have the same start for each system.
GameObject* Card(GameObject* parent, const Theme& theme, Vec2 size) {
    GameObject* main = Box(parent, "MainPanel", theme.card, 22);
    Place(main, {0.5f, 0.5f}, {0, 0}, size);
    return main;
}

// Holds pointers only, so the strings must live as long as the rows; literals do.
struct RowText {
    const char* text;
    const char* key;
};

// Rows "0", "1", ... 64 apart, each with "LoadingCircle", "Done" and "Text".
GameObject* Steps(GameObject* main, const Theme& theme, const std::vector<RowText>& rows) {
    GameObject* steps = CreateUIObject("InstallationSteps", main);
    // In a card 560 high, the 120 at the top clears the title, which ends at 116, and the 110 at
    // the bottom leaves room for the progress bar.
    RectTransform::Of(steps)->Stretch(70, 110, 70, 120);
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = CreateUIObject(std::to_string(i), steps);
        // Rows hang from the top edge: row 0 starts 32 down and row 3 at 224. At 56 high they
        // leave a gap of 8.
        Place(row, {0.5f, 1}, {0, -32 - 64.0f * static_cast<float>(i)}, {720, 56});
        // The circle and the tick share the left end of the row and both start hidden; the text
        // begins at 60 to leave them room.
        Dots(row, "LoadingCircle", {0, 0.5f}, {4, 0}, 36, theme.accent)->SetActive(false);
        Text* done = Label(row, "Done", "\xE2\x9C\x93", "", 34, {0, 0.5f}, {0, 0}, {44, 44}, kDone);
        done->bold = true;
        done->gameObject()->SetActive(false);
        Label(row, "Text", rows[i].text, rows[i].key, 30, {0, 0.5f}, {60, 0}, {660, 50}, theme.cardText,
              TextAnchor::MiddleLeft);
    }
    return steps;
}

// The place in the list becomes the row's object name, so moving a row changes which text belongs
// to which step number.
const std::vector<RowText> kWindowsStep1Rows = {
    {"Copying files", LanguageKey("osRowCopying")},
    {"Preparing files for installation", LanguageKey("osRowPreparing")},
    {"Installing features", LanguageKey("osRowFeatures")},
    {"Installing updates", LanguageKey("osRowUpdates")},
};
// The rows of the first part once more, with a closing one added, so this part has five steps.
const std::vector<RowText> kWindowsStep2Rows = {
    {"Copying files", LanguageKey("osRowCopying")},
    {"Preparing files for installation", LanguageKey("osRowPreparing")},
    {"Installing features", LanguageKey("osRowFeatures")},
    {"Installing updates", LanguageKey("osRowUpdates")},
    {"Finishing up", LanguageKey("osRowFinishing")},
};
// Serves both parts of the Linux installation.
const std::vector<RowText> kLinuxRows = {
    {"Preparing the disk", LanguageKey("osRowDisk")},
    {"Copying system files", LanguageKey("osRowSystemFiles")},
    {"Installing packages", LanguageKey("osRowPackages")},
    {"Configuring the system", LanguageKey("osRowConfiguring")},
};

// The circle is visible from the start while its text is hidden. It is a direct child of the card,
// so it doesn't clash with the circles of the same name inside the rows.
void Restarting(GameObject* main, const Theme& theme) {
    Dots(main, "LoadingCircle", {0.5f, 0.5f}, {0, -150}, 56, theme.accent);
    Label(main, "RestartingText", "Restarting...", LanguageKey("osRestarting"), 32, {0.5f, 0.5f}, {0, -60},
          {600, 50}, theme.cardText)
        ->gameObject()
        ->SetActive(false);
}

// Builds both parts of one system's installation. Windows and Linux share the card with steps and
// differ in rows and bar; MACOS has a layout of its own. Only the Windows and Linux bars are
// stored in the controller.
void BuildInstaller(GameObject* screen, SoftwareController* c, const Theme& theme) {
    const std::string os = theme.name;
    // ---- first part ----
    GameObject* s1 = StateScreen(screen, theme, SoftwareState::OSInstallingStep1, theme.background);
    // This part has no card, steps or button, just a logo, a title and a bar on the bare
    // background.
    if (os == "MACOS") {
        GameObject* main = CreateUIObject("MainPanel", s1);
        RectTransform::Of(main)->Stretch();
        Logo(main, theme, {0, 60}, 180);
        Label(main, "Title", "Preparing the installation", LanguageKey("osPreparingTitle"), 30, {0.5f, 0.5f},
              {0, -80}, {800, 50}, theme.cardText);
        // Hangs on the screen itself, not on "MainPanel", unlike the bar of the second part.
        Bar(s1, "ProgressBar", {0.5f, 0.5f}, {0, -150}, {420, 12}, Color::RGBA8(190, 192, 200),
            Color::RGBA8(40, 42, 50));
    } else {
        GameObject* main = Card(s1, theme, {900, 560});
        Label(main, "Title", "Installing " + os, "", 38, {0.5f, 1}, {0, -56}, {800, 60}, theme.cardText,
              TextAnchor::MiddleCenter, true);
        GameObject* steps = Steps(main, theme, os == "WINDOWS" ? kWindowsStep1Rows : kLinuxRows);
        OSProgressBar* bar;
        // Both bars end up 70 above the card's bottom: the Windows one is placed there directly,
        // the Linux one 40 below the steps, whose lower edge is at 110. The Linux bar hides and
        // shows with its steps; the Windows bar, a child of the card, does not.
        if (os == "WINDOWS") {
            bar = Bar(main, "ProgressBar", {0.5f, 0}, {0, 70}, {760, 14}, ui_style::kField, theme.accent);
            c->WindowsInstallationsProgressBarStep1 = bar;
        } else {
            // The bar is the last child of the steps.
            bar = Bar(steps, "ProgressBar", {0.5f, 0}, {0, -40}, {760, 14}, ui_style::kField, theme.accent);
            c->LinuxInstallationsProgressBarStep1 = bar;
        }
        // Steps and install button both start hidden, so the fresh card shows its title and the
        // circle, and on Windows also the empty bar.
        steps->SetActive(false);
        Restarting(main, theme);
        Button* install = BuildPanelButton(main, "InstallButton", "Install now", LanguageKey("osInstallNow"),
                                           theme.accent, {0.5f, 0}, {0, 130}, {320, 88});
        install->gameObject()->tag = "OSInstall";
        install->gameObject()->SetActive(false);
        OnTap(install, c, [](SoftwareController& self) { self.StartOSInstalling(); });
    }
    // ---- second part ----
    GameObject* s2 = StateScreen(screen, theme, SoftwareState::OSInstallingStep2, theme.background);
    // The button and the bar have the same place at the bottom of the card, so only one of them
    // should show at a time. The button starts visible and the bar hidden.
    if (os == "MACOS") {
        GameObject* main = Card(s2, theme, {820, 520});
        Logo(main, theme, {0, 120}, 140);
        Label(main, "Title", "Install MACOS", LanguageKey("osMacInstallTitle"), 38, {0.5f, 0.5f}, {0, 0},
              {760, 60}, theme.cardText, TextAnchor::MiddleCenter, true);
        Label(main, "Description", "The disk is ready. Continue to copy the system.",
              LanguageKey("osMacInstallDescription"), 26, {0.5f, 0.5f}, {0, -56}, {740, 44},
              ui_style::kMuted);
        Button* cont = BuildPanelButton(main, "ContinueButton", "Continue", LanguageKey("osContinue"),
                                        theme.accent, {0.5f, 0}, {0, 90}, {320, 88});
        cont->gameObject()->AddComponent<ButtonLoading>();
        // Belongs to the button, not the card, so it disappears together with it.
        Dots(cont->gameObject(), "LoadingCircle", {0.5f, 0.5f}, {0, 0}, 56, kWhite)->SetActive(false);
        Bar(main, "ProgressBar", {0.5f, 0}, {0, 90}, {560, 14}, ui_style::kField, Color::RGBA8(40, 42, 50))
            ->gameObject()
            ->SetActive(false);
    } else {
        GameObject* main = Card(s2, theme, {900, 560});
        Label(main, "Title", "Finishing the installation", LanguageKey("osFinishingTitle"), 38, {0.5f, 1},
              {0, -56}, {800, 60}, theme.cardText, TextAnchor::MiddleCenter, true);
        GameObject* steps = Steps(main, theme, os == "WINDOWS" ? kWindowsStep2Rows : kLinuxRows);
        if (os == "WINDOWS") {
            c->WindowsInstallationsProgressBarStep2 =
                Bar(main, "ProgressBar", {0.5f, 0}, {0, 70}, {760, 14}, ui_style::kField, theme.accent);
        } else {
            c->LinuxInstallationsProgressBarStep2 =
                Bar(steps, "ProgressBar", {0.5f, 0.5f}, {0, 0}, {760, 14}, ui_style::kField, theme.accent);
        }
        // As in the first part, the rows wait hidden while the circle is already showing.
        steps->SetActive(false);
        Restarting(main, theme);
    }
}

// The screen shown while the system starts. It is left by the "OSLoadingHide" clip, whose closing
// event finishes the state.
void BuildLoading(GameObject* screen, SoftwareController* c, const Theme& theme) {
    GameObject* s = StateScreen(screen, theme, SoftwareState::OSLoading, theme.boot);
    // The state is given twice, once for the screen's name and once for its handler; the two must
    // agree.
    AddHandler(s, c, SoftwareState::OSLoading);
    Logo(s, theme, {0, 70}, 200);
    Label(s, "Name", theme.name, "", 34, {0.5f, 0.5f}, {0, -70}, {600, 50}, kWhite, TextAnchor::MiddleCenter,
          true);
    // MACOS shows a bar here and the others a circle. The bar isn't stored in the controller, so
    // it has to be looked up by name.
    if (std::string(theme.name) == "MACOS")
        Bar(s, "ProgressBar", {0.5f, 0.5f}, {0, -150}, {360, 10}, Color::RGBA8(70, 70, 76), kWhite);
    else
        Dots(s, "LoadingCircle", {0.5f, 0.5f}, {0, -170}, 80, kWhite);
}

// The log-in screen, left by "OSAuthorizationHide" in the same way as the loading screen.
void BuildAuthorization(GameObject* screen, SoftwareController* c, const Theme& theme) {
    GameObject* s = StateScreen(screen, theme, SoftwareState::OSAuthorization, theme.background);
    AddHandler(s, c, SoftwareState::OSAuthorization);
    // The MACOS background is nearly white, so its texts are dark; on the other two they are
    // white.
    const bool light = std::string(theme.name) == "MACOS";
    const Color text = light ? theme.cardText : kWhite;
    GameObject* ring = Box(s, "Ring", Color{1, 1, 1, 0.85f}, 40);
    // Made before the avatar and so drawn behind it. At 236 against 210 it stands out by 13 on
    // each side.
    Place(ring, {0.5f, 0.5f}, {0, 90}, {236, 236});
    // A radius of 105 is half the side of 210, which makes the picture's box a circle.
    GameObject* avatar = Box(s, "Avatar", kWhite, 105);
    Place(avatar, {0.5f, 0.5f}, {0, 90}, {210, 210});
    avatar->GetComponent<Image>()->SetSprite("Sprites/Avatars/0");
    Text* name = Label(s, "UserName", "", "", 44, {0.5f, 0.5f}, {0, -70}, {900, 64}, text,
                       TextAnchor::MiddleCenter, true);
    // A user name is shown as it is; with rich text on, markup characters in it would be taken as
    // formatting.
    name->richText = false;
    Label(s, "Welcome", "Welcome", LanguageKey("osWelcome"), 28, {0.5f, 0.5f}, {0, -125}, {600, 44},
          light ? ui_style::kMuted : Color{1, 1, 1, 0.75f});
    Dots(s, "LoadingCircle", {0.5f, 0.5f}, {0, -200}, 64, text);
}

// The desktop's controller is looked up among the screen's parents, so it must be on the panel
// before this runs; without it the screen keeps only its background, glow and mark. The desktop is
// built last and lies over these.
void BuildWorkSpace(GameObject* screen, const Theme& theme) {
    GameObject* s = StateScreen(screen, theme, SoftwareState::OSWorkSpace, theme.wallpaper);
    const std::string os = theme.name;
    // A soft glow and the system's mark on the wallpaper.
    GameObject* glow = Box(s, "Glow", Color{1, 1, 1, 0.08f}, 300);
    // The corner radius of 300 is half the size, so the glow is a circle.
    Place(glow, {0.5f, 0.5f}, {0, 20}, {600, 600});
    GameObject* mark = CreateUIObject("Mark", s);
    Place(mark, {0.5f, 0.5f}, {0, 20}, {260, 260});
    AddImage(mark, Color{1, 1, 1, 0.35f}, "Sprites/Inventory/HWIcons/OS/0_" + os);
    // The tiles, the installer, the program windows and the game layer.
    if (auto* desktop = screen->GetComponentInParent<DesktopController>())
        desktop_ui::BuildDesktop(s, os, desktop);
}

// All screens of all systems are built up front and hidden: five for each of the three, 15 in all.
// Switching state then only shows and hides them.
void BuildSystemScreens(GameObject* screen, SoftwareController* c) {
    for (const Theme& theme : kThemes) {
        BuildInstaller(screen, c, theme);
        BuildLoading(screen, c, theme);
        BuildAuthorization(screen, c, theme);
        BuildWorkSpace(screen, theme);
    }
}

// The two black screens before a system starts: the board's logo, then the lines of the boot
// check. Neither depends on a system, so they have fixed names and are held by the controller.
void BuildBootScreens(GameObject* screen, SoftwareController* c) {
    GameObject* logo = Fill(screen, "BIOSLoadingStatePanel", kBlack);
    // The "BIOSLogo" clip fades this child by its name, so renaming it here alone would stop the
    // fade.
    GameObject* image = CreateUIObject("ManufacturerImage", logo);
    Place(image, {0.5f, 0.5f}, {0, 40}, {460, 200});
    // Gets no picture here, just as the board's name below starts empty: both depend on the PC.
    AddImage(image, kWhite);
    Label(logo, "BoardName", "", "", 24, {0, 1}, {40, -36}, {900, 40}, Color::RGBA8(200, 200, 200),
          TextAnchor::MiddleLeft);
    Label(logo, "Hint", "Press DEL to enter setup", LanguageKey("osBIOSHint"), 22, {0, 0}, {40, 32},
          {900, 36}, Color::RGBA8(140, 140, 140), TextAnchor::MiddleLeft);
    auto* anim = logo->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // Receives the "FinishState" event at the end of the logo clip, which makes the length of that
    // clip the length of this state.
    auto* handler = logo->AddComponent<SoftwareStateHandler>();
    handler->softwareController = c;
    handler->state = SoftwareState::BIOSLoading;
    logo->SetActive(false);
    c->BIOSLoadingStatePanel = logo;

    GameObject* boot = Fill(screen, "BootInitializingStatePanel", kBlack);
    c->BootLines = Label(boot, "Lines", "", "", 28, {0, 1}, {48, -48}, {1200, 260},
                         Color::RGBA8(210, 210, 210), TextAnchor::UpperLeft);
    // The lines are printed literally, so brackets in a part's name can't turn into formatting.
    c->BootLines->richText = false;
    Dots(boot, "LoadingCircle", {0.5f, 0}, {0, 90}, 64, Color::RGBA8(210, 210, 210));
    boot->SetActive(false);
    c->BootInitializingStatePanel = boot;
}

// Builds the choice between the free system and an owned one, and the list of owned systems that
// lies over it.
void BuildChoice(GameObject* screen, SoftwareController* c) {
    GameObject* choice = Fill(screen, "SelectionOSInstallingStatePanel", Color::RGBA8(24, 28, 38));
    Label(choice, "Title", "Install an operating system", LanguageKey("osChooseTitle"), 44, {0.5f, 1},
          {0, -50}, {1100, 64}, kWhite, TextAnchor::MiddleCenter, true);
    Label(choice, "Subtitle", "This PC has no system yet. Choose one to install.",
          LanguageKey("osChooseSubtitle"), 26, {0.5f, 1}, {0, -118}, {1100, 44}, Color::RGBA8(170, 176, 190));
    // Makes one of the two big cards. At x -260 and 260 with a width of 460, they stand 60 apart
    // around the middle.
    auto card = [&](const std::string& name, const char* os, Color color, const std::string& header,
                    const char* headerKey, const std::string& description, const char* descriptionKey,
                    float x) {
        // The button's own label stays empty, since the header and the description below are
        // separate texts.
        Button* b = CreateButton(choice, name, "", color);
        Place(b->gameObject(), {0.5f, 0.5f}, {x, -50}, {460, 380});
        b->GetComponent<Image>()->cornerRadius = 26;
        GameObject* tile = Box(b->gameObject(), "IconTile", Color{1, 1, 1, 0.95f}, 30);
        Place(tile, {0.5f, 1}, {0, -40}, {150, 150});
        GameObject* icon = CreateUIObject("Icon", tile);
        RectTransform::Of(icon)->Stretch(18, 18, 18, 18);
        AddImage(icon, kWhite, std::string("Sprites/Inventory/HWIcons/OS/0_") + os)->raycastTarget = false;
        // Neither the tile nor its icon takes touches, so a tap on the picture reaches the button
        // beneath.
        tile->GetComponent<Image>()->raycastTarget = false;
        Label(b->gameObject(), "Header", header, headerKey, 36, {0.5f, 0}, {0, 120}, {420, 54}, kWhite,
              TextAnchor::MiddleCenter, true);
        Label(b->gameObject(), "Description", description, descriptionKey, 24, {0.5f, 0}, {0, 50}, {420, 64},
              Color{1, 1, 1, 0.85f});
        Dots(b->gameObject(), "LoadingCircle", {0.5f, 0}, {0, 100}, 80, kWhite)->SetActive(false);
        return b;
    };
    Button* linux = card("InstallLinuxButton", "LINUX", Color::RGBA8(233, 84, 32), "Free system",
                         LanguageKey("osFreeHeader"), "Download LINUX UBUNTU for free",
                         LanguageKey("osFreeDescription"), -260);
    linux->gameObject()->tag = "OSLinuxInstall";
    OnTap(linux, c, [](SoftwareController& self) { self.InstallLinux(); });
    Button* windows = card("InstallWindowsButton", "WINDOWS", Color::RGBA8(0, 120, 215),
                           "From your inventory", LanguageKey("osOwnedHeader"), "Install a system you own",
                           LanguageKey("osOwnedDescription"), 260);
    // This card is for the systems in the inventory, while the other one installs Linux directly.
    OnTap(windows, c, [](SoftwareController& self) { self.InstallWindows(); });
    choice->SetActive(false);
    c->SelectionOSInstallingStatePanel = choice;
    c->InstallLinuxButton = linux;
    c->InstallWindowsButton = windows;

    // The owned systems, over the choice.
    GameObject* list = Fill(screen, "SelectionWindowsPackagePanel", Color::RGBA8(0, 0, 0, 150));
    list->AddComponent<CanvasGroup>();
    // Unlike the animations with a handler, this one has its clip set and playAutomatically left
    // at its default.
    auto* anim = list->AddComponent<engine::Animation>();
    anim->clip = "SelectionWindowsPackageShow";
    GameObject* main = Box(list, "MainPanel", ui_style::kPanel, 24);
    Place(main, {0.5f, 0.5f}, {0, 0}, {1040, 640});
    Label(main, "Title", "Your operating systems", LanguageKey("osPackagesTitle"), 38, {0.5f, 1}, {0, -28},
          {900, 60}, ui_style::kTextDark, TextAnchor::MiddleCenter, true);
    GameObject* view = Box(main, "PackagesScrollView", ui_style::kField, 16);
    // The 130 at the bottom clears the close button, which ends at 110, and the 100 at the top
    // clears the title, which ends at 88.
    RectTransform::Of(view)->Stretch(40, 130, 40, 100);
    GameObject* content = BuildScrollGrid(view, {200, 236}, {14, 14}, 4);
    // Lies over the empty grid and starts hidden; it is meant for a player without a system.
    Label(main, "NoItems", "You have no operating system yet. Buy one in the shop.",
          LanguageKey("osNoPackages"), 28, {0.5f, 0.5f}, {0, 10}, {860, 100}, ui_style::kMuted)
        ->gameObject()
        ->SetActive(false);
    Button* close = BuildPanelButton(main, "CloseButton", "Back", LanguageKey("osBack"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {0, 30}, {300, 80});
    OnTap(close, c, [](SoftwareController& self) { self.CloseSelectionWindowsPackagePanel(); });
    list->SetActive(false);
    // BuildPanel raises this panel above the later screens, and the back key checks it, so it must
    // be set before the rest of the panel is put together.
    c->SelectionWindowsPackagePanel = list;
    c->WindowsPackagesContentPanel = content;
}

void BuildBIOS(GameObject* screen, SoftwareController* c) {
    c->BIOSStatePanel = BuildBIOSStatePanel(screen, c);
}

// These panels are children of the monitor, not of the screen. The screen is switched off at
// first, and a hidden parent would hide them too, so here they can show while it is dark.
void BuildFaultPanels(GameObject* monitor, RectTransform* screenRect, SoftwareController* c) {
    GameObject* error = Box(monitor, "ErrorPanel", Color::RGBA8(22, 24, 30));
    RectTransform::Of(error)->Stretch(kBezel, kBezel, kBezel, kBezel);
    (void)screenRect;
    GameObject* card = Box(error, "Card", ui_style::kPanel, 24);
    Place(card, {0.5f, 0.5f}, {0, 0}, {820, 500});
    Label(card, "Title", "This PC cannot start", LanguageKey("osCannotStartTitle"), 40, {0.5f, 1}, {0, -56},
          {760, 60}, Color::RGBA8(229, 57, 53), TextAnchor::MiddleCenter, true);
    Label(card, "Description", "Some parts do not fit together. Fix them in the workshop.",
          LanguageKey("osCannotStartDescription"), 26, {0.5f, 1}, {0, -116}, {760, 44}, ui_style::kMuted);
    c->ErrorReasons =
        Label(card, "Reasons", "", "", 26, {0.5f, 0.5f}, {0, -10}, {700, 150}, ui_style::kTextDark);
    // The reasons are filled in later and shown literally, without formatting.
    c->ErrorReasons->richText = false;
    Button* ok = BuildPanelButton(card, "OKButton", "OK", LanguageKey("osOK"), ui_style::kAccent, {0.5f, 0},
                                  {0, 64}, {260, 80});
    OnTap(ok, c, [](SoftwareController& self) { self.HideErrorPanel(); });
    error->SetActive(false);
    c->ErrorPanel = error;

    // Made after the error panel, so it covers that one if both are showing.
    GameObject* bsod = Box(monitor, "BSODPanel", Color::RGBA8(16, 96, 200));
    RectTransform::Of(bsod)->Stretch(kBezel, kBezel, kBezel, kBezel);
    Label(bsod, "Face", ":(", "", 150, {0, 1}, {120, -70}, {320, 180}, kWhite, TextAnchor::MiddleLeft);
    Label(bsod, "Text", "Your PC ran into a problem and had to turn off.", LanguageKey("osBSODText"), 36,
          {0, 1}, {120, -290}, {1100, 100}, kWhite, TextAnchor::UpperLeft);
    Label(bsod, "Hint", "Press the power button to start it again.", LanguageKey("osBSODHint"), 26, {0, 1},
          {120, -400}, {1100, 50}, Color{1, 1, 1, 0.8f}, TextAnchor::UpperLeft);
    Button* dismiss = BuildPanelButton(bsod, "OKButton", "OK", LanguageKey("osOK"), Color{1, 1, 1, 0.2f},
                                       {0, 0}, {120, 60}, {240, 76});
    OnTap(dismiss, c, [](SoftwareController& self) { self.HideBSODPanel(); });
    bsod->SetActive(false);
    c->BSODPanel = bsod;
}

// Draws one monitor body for each look, named "Monitor0" to "Monitor5", all in the same rectangle.
// None is hidden here, so the code that picks one has to switch the others off.
void BuildMonitorBackgrounds(GameObject* parent, SoftwareController* c) {
    GameObject* backgrounds = CreateUIObject("MonitorBackgrounds", parent);
    // The same place and size as "Monitor" in BuildPanel; moving only one of them would shift the
    // picture out of its frame.
    Place(backgrounds, {0.5f, 0.5f}, {0, 110}, kMonitorSize);
    struct Look {
        Color bezel, stand, led;
        float radius;
    };
    const Look looks[] = {
        {Color::RGBA8(46, 48, 54), Color::RGBA8(70, 72, 78), Color::RGBA8(67, 160, 71), 14},
        {Color::RGBA8(28, 30, 36), Color::RGBA8(56, 58, 64), Color::RGBA8(58, 123, 213), 18},
        {Color::RGBA8(84, 90, 102), Color::RGBA8(120, 126, 138), Color::RGBA8(58, 123, 213), 20},
        {Color::RGBA8(22, 22, 26), Color::RGBA8(190, 40, 40), Color::RGBA8(229, 57, 53), 16},
        {Color::RGBA8(14, 14, 16), Color::RGBA8(40, 40, 46), Color::RGBA8(255, 180, 0), 10},
        {Color::RGBA8(34, 34, 42), Color::RGBA8(120, 80, 200), Color::RGBA8(140, 90, 230), 24},
    };
    // Paired with the looks by index: look 2 carries the model name of preset 2. Changing the
    // order of either list alone puts names on the wrong bodies.
    const std::vector<Monitor> presets = DeskMonitorPresets();
    for (size_t i = 0; i < std::size(looks); ++i) {
        const Look& look = looks[i];
        GameObject* m = CreateUIObject("Monitor" + std::to_string(i), backgrounds);
        RectTransform::Of(m)->Stretch();
        GameObject* neck = Box(m, "Neck", look.stand, 6);
        // Reaches from 50 below the monitor to 40 inside it. The bezel is made afterwards and
        // hides the upper part, so no gap shows between them.
        Place(neck, {0.5f, 0}, {0, -50}, {130, 90});
        GameObject* foot = Box(m, "Foot", look.stand, 10);
        Place(foot, {0.5f, 0}, {0, -62}, {420, 22});
        GameObject* bezel = Box(m, "Bezel", look.bezel, look.radius);
        RectTransform::Of(bezel)->Stretch();
        GameObject* led = Box(bezel, "Led", look.led, 4);
        // From 15 to 23 above the lower edge, so it stays within the bezel's 30 and the screen
        // doesn't cover it.
        Place(led, {1, 0}, {-60, 15}, {8, 8});
        // A look beyond the end of the presets, or one whose preset has no model, simply gets no
        // name plate.
        if (i < presets.size() && !presets[i].model.empty())
            Label(bezel, "Model", presets[i].model, "", 14, {0.5f, 0}, {0, 15}, {400, 20},
                  Color{1, 1, 1, 0.45f});
    }
    c->MonitorBackgrounds = backgrounds;
}

// The x is the button's left edge, measured from the left end of the bar.
Button* ControlButton(GameObject* bar, const std::string& name, const std::string& label, const char* key,
                      Color color, float x, float width) {
    Button* b = BuildPanelButton(bar, name, label, key, color, {0, 0.5f}, {x, 0}, {width, 76});
    // The label is found by the child's name, and a button without that child is left as built.
    if (GameObject* t = b->gameObject()->Find("Text")) t->GetComponent<Text>()->fontSize = 26;
    return b;
}

// Puts the whole panel together. Both controllers are added before anything else is built, because
// the builders store their objects in one and find the other through the parents. After that, the
// order of the calls decides what lies on top.
GameObject* BuildPanel(GameObject* parent) {
    GameObject* root = CreateUIObject(SoftwareController::kTemplate, parent);
    RectTransform::Of(root)->Stretch();
    AddImage(root, Color::RGBA8(16, 18, 24))->cornerRadius = 0;
    root->AddComponent<Modal>();
    root->AddComponent<CanvasGroup>();
    root->AddComponent<EditorHelperActions>(); // DestroyMySelf at the end of the hide clip
    auto* anim = root->AddComponent<engine::Animation>();
    // Has to match the name of a registered clip; it is built from the template's name, which
    // RegisterPanelClips is given too.
    anim->clip = std::string(SoftwareController::kTemplate) + "Show";
    auto* c = root->AddComponent<SoftwareController>();
    auto* desktop = root->AddComponent<DesktopController>();
    desktop->software = c;
    desktop_ui::SetWallpapers(desktop);

    // Comes before the monitor, so the body is drawn behind the screen.
    BuildMonitorBackgrounds(root, c);
    GameObject* monitor = CreateUIObject("Monitor", root);
    Place(monitor, {0.5f, 0.5f}, {0, 110}, kMonitorSize);
    GameObject* screen = Box(monitor, "Screen", kBlack);
    RectTransform::Of(screen)->Stretch(kBezel, kBezel, kBezel, kBezel);
    // Cuts off whatever reaches past the edges of the screen, so nothing on it is drawn over the
    // bezel.
    screen->AddComponent<RectMask2D>();
    c->Screen = screen;
    BuildBootScreens(screen, c);
    BuildChoice(screen, c);
    BuildSystemScreens(screen, c);
    BuildBIOS(screen, c);
    // Built after the systems' screens and the BIOS, so the browser covers them when it is open.
    desktop_ui::BuildBrowser(screen, desktop);
    // The owned-systems list lies over the choice and the installers.
    c->SelectionWindowsPackagePanel.get()->SetAsLastSibling();
    // The monitor starts dark; the screen is switched on as a whole later.
    screen->SetActive(false);
    BuildFaultPanels(monitor, RectTransform::Of(screen), c);

    // ---- the controls ----
    GameObject* bar = Box(root, "Controls", Color::RGBA8(30, 33, 42, 240), 22);
    Place(bar, {0.5f, 0}, {0, 20}, {1560, 100});
    // The buttons stand 12 apart: this one runs from 16 to 196 and the next begins at 208. A
    // change of width means moving those to its right.
    Button* power = ControlButton(bar, "PowerButton", "Power", LanguageKey("osPower"),
                                  Color::RGBA8(67, 160, 71), 16, 180);
    power->gameObject()->tag = "OSPowerButton";
    OnTap(power, c, [](SoftwareController& self) { self.PowerButton(); });
    Button* reboot = ControlButton(bar, "RebootButton", "Reboot", LanguageKey("osReboot"),
                                   Color::RGBA8(58, 123, 213), 208, 180);
    OnTap(reboot, c, [](SoftwareController& self) { self.RebootButton(); });
    Button* bios =
        ControlButton(bar, "BIOSButton", "BIOS", LanguageKey("osBIOS"), Color::RGBA8(92, 107, 192), 400, 160);
    OnTap(bios, c, [](SoftwareController& self) { self.StartBIOS(); });
    Button* remove = ControlButton(bar, "RemoveOSButton", "Remove OS", LanguageKey("osRemoveOS"),
                                   Color::RGBA8(251, 140, 0), 572, 220);
    OnTap(remove, c, [](SoftwareController& self) { self.RemoveOS(); });

    auto* temperature = root->AddComponent<TemperatureController>();
    temperature->softwareController = c;
    // A small box with a caption above a value. The heights fill it exactly: 6 + 24 + 40 + 6 = 76.
    // It returns the value's text, which the temperature controller keeps and writes to.
    auto gauge = [&](const std::string& name, const std::string& label, const char* key, float x) {
        GameObject* g = Box(bar, name + "Gauge", Color{1, 1, 1, 0.08f}, 16);
        Place(g, {0, 0.5f}, {x, 0}, {210, 76});
        Label(g, "Label", label, key, 18, {0.5f, 1}, {0, -6}, {200, 24}, Color::RGBA8(170, 176, 190));
        // The two bytes are the degree sign in UTF-8. The literal is split because a C right after
        // the escape would be read as another hex digit.
        return Label(g, name,
                     "25\xC2\xB0"
                     "C",
                     "", 30, {0.5f, 0}, {0, 6}, {200, 40}, kWhite, TextAnchor::MiddleCenter, true);
    };
    temperature->CPUTemperature = gauge("CPUTemperature", "CPU", LanguageKey("osCPUTemperature"), 840);
    temperature->VideoCardTemperature =
        gauge("VideoCardTemperature", "Video card", LanguageKey("osGPUTemperature"), 1062);
    // Ends at 1364 + 180 = 1544, which leaves the same 16 on the right of the 1560 wide bar as on
    // the left.
    Button* close = ControlButton(bar, "CloseButton", "Close", LanguageKey("panelClose"),
                                  Color::RGBA8(96, 125, 139), 1364, 180);
    close->gameObject()->tag = "OSCloseButton";
    // The back key leaves the owned-systems list first, then the panel.
    Ref<SoftwareController> ref(c);
    BackKey::Add(root, [ref] {
        // The callback holds a Ref instead of the plain pointer, so if the controller is gone it
        // finds null and does nothing.
        SoftwareController* self = ref.get();
        if (!self) return;
        GameObject* list = self->SelectionWindowsPackagePanel.get();
        // Both must hold: a list that is still visible after the state has moved on no longer
        // catches the key, and the panel closes instead.
        if (list && list->activeInHierarchy() &&
            self->softwareState == SoftwareState::SelectionWindowsPackage)
            self->CloseSelectionWindowsPackagePanel();
        else
            self->Close();
    });
    OnTap(close, c, [](SoftwareController& self) { self.Close(); });
    return root;
}

// A fade whose event fires at its very end, so the state finishes only when the screen can no
// longer be seen.
AnimationClip FadeOutWithEvent(const std::string& name, float length, const std::string& event) {
    AnimationClip clip(name, length);
    // Alpha uses only the first of the three values; the other two stay 0.
    clip.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{length, {0, 0, 0}}});
    clip.AddEvent(length, event);
    return clip;
}

} // namespace

// Registers the panel's clips and its builder. Clips are found by name, so the names here have to
// match those set on the animations above.
void SoftwareController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    RegisterPanelClips(clips, kTemplate);
    // The boot logo fades in and stays a moment; its end finishes the state.
    AnimationClip logo("BIOSLogo", 2.0f);
    // Visible after 0.6 s, then held for 1.4 s. The last argument aims the track at the picture,
    // so the black background doesn't fade.
    logo.Add(AnimProperty::Alpha,
             {Keyframe{0, {0, 0, 0}}, Keyframe{0.6f, {1, 0, 0}}, Keyframe{2.0f, {1, 0, 0}}},
             "ManufacturerImage");
    // The time equals the clip's length; shortening the clip means moving this event and the last
    // keyframe too.
    logo.AddEvent(2.0f, "FinishState");
    clips.Register(std::move(logo));
    clips.Register(FadeOutWithEvent("OSLoadingHide", 0.5f, "FinishState"));
    clips.Register(FadeOutWithEvent("OSAuthorizationHide", 0.5f, "FinishState"));
    clips.Register(MakeShowClip("SelectionWindowsPackageShow"));
    AnimationClip hide("SelectionWindowsPackageHide", 0.25f);
    // Fades the list out in a quarter of a second; the next track switches it off at the same
    // moment the alpha reaches 0.
    hide.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.25f, {0, 0, 0}}});
    // Constant interpolation keeps the object active for the whole fade. It turns inactive only at
    // 0.25 s, since an earlier switch would cut the fade short.
    hide.Add(AnimProperty::Active,
             {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.25f, {0, 0, 0}}});
    clips.Register(std::move(hide));
    desktop_ui::RegisterDesktopClips(e);
    // Hands over the builder itself; a panel is made from it when the template is asked for by
    // name.
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
