#pragma once
// The desktop's part of the monitor panel's template: each system's desktop with its tiles,
// installer, uninstaller, program windows and game layer, the browser, and the small helpers the
// desktop's code uses to reach them by name.
#include <optional>
#include <string>

#include "core/OSProgram.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Video.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class DesktopController;
class OSProgressBar;
struct GameRequirement;
struct Wallpaper;

// The cleaner's status text as authored, with "560MB" at the place of the size.
class TrashSizeTemplate : public engine::Behaviour {
public:
    std::string text; // authored
    std::string key;  // its translation
    // The text in the player's language now, else the authored one.
    std::string Current() const;
};

// A filter button's two looks.
class ButtonHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::Text> targetText;
    engine::Color ActiveColor = engine::Color::RGBA8(255, 255, 255);
    engine::Color IdleColor = engine::Color::RGBA8(255, 255, 255);
    engine::Color ActiveTextColor = engine::Color::RGBA8(255, 255, 255);
    engine::Color IdleTextColor = engine::Color::RGBA8(255, 255, 255);
    void SetActiveImageColor();
    void SetIdleImageColor();
    void SetActiveTextColor();
    void SetIdleTextColor();
};

namespace desktop_ui {

engine::GameObject* At(engine::GameObject* root, const std::string& path);
void SetShown(engine::GameObject* o, bool on);
void SetShownAt(engine::GameObject* root, const std::string& path, bool on);
engine::Image* ImageAt(engine::GameObject* root, const std::string& path);
engine::Text* TextAt(engine::GameObject* root, const std::string& path);
engine::Button* ButtonAt(engine::GameObject* root, const std::string& path);
OSProgressBar* BarAt(engine::GameObject* root, const std::string& path);
// Plays a clip on the object's Animation (added when missing).
void PlayClipOn(engine::GameObject* o, const std::string& clip);
// Active: its active colour and not tappable; idle: its idle colour and tappable.
void SetFilterButton(engine::GameObject* button, bool active);
// "#RRGGBB", or the fallback.
engine::Color ParseColor(const std::string& text, engine::Color fallback);
// A game's clip: the video player's generated frames starting at the game's hue.
engine::VideoClipPtr GameClip(const std::string& name, engine::Color hue);
// The picture of a program: its own, else its item icon.
std::string ProgramPicture(const std::string& programName);
void PaintWallpaper(engine::Image* image, const Wallpaper& w);
// The chooser's preview; no picture shows an empty frame.
void PaintPreview(engine::Image* image, const std::optional<Wallpaper>& w);
void PaintGameMenu(engine::GameObject* layer, const OSProgram& game, const GameRequirement& entry);

// Tiles named after the program.
engine::Button* BuildDesktopTile(engine::GameObject* row, const OSProgram& program);
engine::Button* BuildTaskBarTile(engine::GameObject* row, const OSProgram& program);
engine::Button* BuildUninstallEntry(engine::GameObject* content, const OSProgram& program);

// The contents of a system's desktop screen D ("[" + osName + "] OSWorkSpace").
void BuildDesktop(engine::GameObject* desktop, const std::string& osName, DesktopController* c);
// The browser over the screen, its close button, the wallpapers; called once per panel.
void BuildBrowser(engine::GameObject* screen, DesktopController* c);
void SetWallpapers(DesktopController* c);
void RegisterDesktopClips(engine::Engine& engine);

} // namespace desktop_ui
} // namespace pcw
