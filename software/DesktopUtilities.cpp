// The desktop's utility windows: the driver pack, the cleaner, the two antivirus programs and the
// wallpaper chooser.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/PC.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/TutorialController.h"
#include "software/DesktopController.h"
#include "software/DesktopRules.h"
#include "software/DesktopTemplate.h"
#include "software/SoftwareController.h"

namespace pcw {

using namespace engine;
using namespace desktop_ui;

// ---- driver pack ----------------------------------------------------------------------------------

void DesktopController::DriverPackSetStatus(int status) {
    // The children of "Statuses" are named by the number of the status they show, so matching the
    // name against the status leaves one of them active. A status without a child of that name
    // hides them all.
    GameObject* statuses = At(Window("DRIVERPACK"), "Statuses");
    if (!statuses) return;
    for (const auto& child : statuses->children())
        child->SetActive(child->name == std::to_string(status));
}

// The status is set from the save on each opening, before the window appears, so the window opens
// with the drivers' state as it is now.
void DesktopController::OpenDriverPack() {
    const PC* p = pc();
    SoftwareController* c = software.get();
    if (!p || !c) return;
    DriverPackSetStatus(static_cast<int>(p->softWare.driversRelevance));
    SetShown(Window("DRIVERPACK"), true);
    c->openedProgram = OSProgram::DRIVERPACK;
}

void DesktopController::StartSearchingDrivers() {
    // The epoch is taken at the start and handed to the routine, which asks Live about it after
    // each wait to learn whether to go on.
    StartRoutine(SearchingDrivers(Epoch()));
}

// Walks the four rows at 2 s each, 8 s in all. The save changes only after the last row, so a run
// cut short leaves the drivers as they were.
Routine DesktopController::SearchingDrivers(long e) {
    GameObject* window = Window("DRIVERPACK");
    GameObject* progress = At(window, "ProgressPanel");
    auto colour = [](GameObject* step, Color c) {
        if (Image* icon = ImageAt(step, "Icon")) icon->color = c;
        if (Text* text = TextAt(step, "Text")) text->color = c;
    };
    // Puts the rows back to idle first, since an earlier run leaves them ticked and coloured as
    // done.
    for (int i = 0; i < 4; ++i) {
        GameObject* step = At(progress, std::to_string(i));
        SetShownAt(step, "LoadingCircle", false);
        SetShownAt(step, "Done", false);
        colour(step, DriverPackStepIdleColor);
    }
    PlayClipOn(window, "DriverPackStart");
    for (int i = 0; i < 4; ++i) {
        GameObject* step = At(progress, std::to_string(i));
        SetShownAt(step, "LoadingCircle", true);
        colour(step, DriverPackStepWaitingColor);
        co_await WaitSeconds(2);
        // The panel may have changed during the wait, so the routine checks first and then looks
        // the row up again by path instead of using the old pointer.
        if (!Live(e)) co_return;
        step = At(At(Window("DRIVERPACK"), "ProgressPanel"), std::to_string(i));
        SetShownAt(step, "LoadingCircle", false);
        SetShownAt(step, "Done", true);
        colour(step, DriverPackStepDoneColor);
    }
    window = Window("DRIVERPACK");
    PlayClipOn(window, "DriverPackEnd");
    // When the edit fails the routine ends here: the status keeps its old look and the hook isn't
    // called.
    if (!Edit("DriversFresh", [](SoftWare& s) { s.driversRelevance = OSDriversRelevance::Fresh; })) co_return;
    DriverPackSetStatus(static_cast<int>(OSDriversRelevance::Fresh));
    if (Button* search = ButtonAt(window, "MainPanel/SearchButton"))
        search->interactable = !TutorialController::isPlaying();
    // The hook comes last, so whoever listens finds the drivers already saved as fresh and the
    // status already switched.
    if (SoftwareController::Hook hook = SoftwareController::onDriverPackProcessed()) hook();
}

// ---- cleaner and antivirus ------------------------------------------------------------------------

void DesktopController::OpenCCleaner() {
    SoftwareController* c = software.get();
    if (!c) return;
    SetShown(Window("CCLEANER"), true);
    c->openedProgram = OSProgram::CCLEANER;
}

void DesktopController::OpenAntivirus(const OSProgram& antivirus) {
    SoftwareController* c = software.get();
    if (!c) return;
    SetShown(Window(antivirus.programName), true);
    c->openedProgram = antivirus;
}

void DesktopController::StartTrashScanning() {
    StartRoutine(ScanRoutine(Epoch(), "CCLEANER", true, false));
}
void DesktopController::StartTrashCleaning() {
    StartRoutine(ScanRoutine(Epoch(), "CCLEANER", true, true));
}
void DesktopController::StartVirusesScanning() {
    // Both antivirus programs share this routine; the window is the one of the opened program, so
    // OpenAntivirus must have set it first.
    if (SoftwareController* c = software.get())
        StartRoutine(ScanRoutine(Epoch(), c->openedProgram.programName, false, false));
}
void DesktopController::StartVirusesCleaning() {
    if (SoftwareController* c = software.get())
        StartRoutine(ScanRoutine(Epoch(), c->openedProgram.programName, false, true));
}

// Scans or cleans, for trash or viruses, behind one progress run. The name is taken by value
// because a coroutine outlives the call that starts it, and a reference could dangle after the
// first wait.
Routine DesktopController::ScanRoutine(long e, std::string name, bool trash, bool clean) {
    GameObject* w = Window(name);
    if (!w) co_return;
    OSProgressBar* bar = BarAt(w, "ProgressBar");
    SetShown(bar ? bar->gameObject() : nullptr, true);
    SetShownAt(w, "LoadingCircle", true);
    SetShownAt(w, "Statuses", false);
    SetShownAt(w, "SearchButton", false);
    SetShownAt(w, "ClearButton", false);
    if (bar) bar->SetValue(0);
    // 200 steps of 0.005 and 0.02 s, step i due at (i - 1) x 0.02 s: the run follows the clock, so
    // it lasts its 4 seconds whatever the frame length.
    const double start = Engine::Current().time().time;
    while (true) {
        const double elapsed = Engine::Current().time().time - start;
        // At 0.05 s elapsed, 2 steps have been waited, so the bar shows step 3, 0.015. The tiny
        // addend keeps a quotient that rounds just under a whole number from losing a step.
        const int waited = std::min(200, static_cast<int>(std::floor(elapsed / 0.02 + 1e-9)));
        if (OSProgressBar* b = BarAt(Window(name), "ProgressBar"))
            b->SetValue(0.005f * static_cast<float>(std::min(200, waited + 1)));
        // Tested after the bar is set, so the last pass fills it to 1 before the loop ends.
        if (waited >= 200) break;
        co_await NextFrame();
        if (!Live(e)) co_return;
    }
    w = Window(name);
    const PC* p = pc();
    if (!w || !p) co_return;
    // Stays false when cleaning, so a finished clean ends like a scan that found nothing: status
    // "2" and the search button.
    bool found = false;
    if (clean) {
        if (!Edit(trash ? "CleanTrash" : "CleanViruses", [trash](SoftWare& s) {
                if (trash)
                    s.trashSize = 0;
                else
                    s.viruses = 0;
            }))
            co_return;
    } else {
        found = trash ? p->softWare.trashSize > 0 : p->softWare.viruses >= 1;
    }
    // Copied before the wait below, so the text needs nothing from the save afterwards.
    const int size = p->softWare.trashSize;
    SetShownAt(w, "ProgressBar", false);
    SetShownAt(w, "LoadingCircle", false);
    GameObject* statuses = At(w, "Statuses");
    if (statuses)
        for (const auto& child : statuses->children())
            child->SetActive(false);
    SetShown(statuses, true);
    SetShownAt(statuses, found ? "1" : "2", true);
    SetShownAt(w, found ? "ClearButton" : "SearchButton", true);
    if (trash && found) {
        co_await WaitSeconds(0.05);
        if (!Live(e)) co_return;
        if (Text* text = TextAt(Window(name), "Statuses/1/MainText")) {
            // Built from the template's own text on every scan, so each shows the current size.
            const auto* source = text->gameObject()->GetComponent<TrashSizeTemplate>();
            text->text = TrashSizeText(source ? source->Current() : text->text, size);
        }
    }
}

// ---- wallpapers -----------------------------------------------------------------------------------

void DesktopController::OpenWALL() {
    // The chooser starts from the saved wallpaper at each opening, and WallpaperStep moves on from
    // that id.
    SoftwareController* c = software.get();
    const PC* p = pc();
    if (!c || !p) return;
    SetShown(Window("WALL"), true);
    c->openedProgram = OSProgram::WALL;
    wallpaperId_ = p->softWare.wallpaperId;
    PaintPreview(ImageAt(Window("WALL"), "WallPaper"), GetWallPaperSpriteById(wallpaperId_));
}

void DesktopController::WallpaperStep(int step) {
    const int n = static_cast<int>(CustomWallpapers.size());
    const int id = StepWallpaper(wallpaperId_, n, step);
    // The save goes first: if it fails, the chooser's id, the desktop and the preview all stay on
    // the old wallpaper.
    if (!Edit("Wallpaper", [id](SoftWare& s) { s.wallpaperId = id; })) return;
    wallpaperId_ = id;
    ApplyWallpaper(id);
    PaintPreview(ImageAt(Window("WALL"), "WallPaper"), GetWallPaperSpriteById(id));
}

} // namespace pcw
