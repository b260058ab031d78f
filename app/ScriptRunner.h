#pragma once
// Scripted runs: one command a line, fed to the game as a player would.
//   wait 2.5                     let 2.5 seconds pass
//   tap Canvas/Panel/Button      tap a widget by path
//   type Canvas/Panel/Input text type into a field
//   key escape                   press a key
//   drag 1 PCTable               carry a 3D object onto another: press on the first, move over
//                                8 frames to the second, release (objects by path, name or tag)
//   quit                         end the run
// Blank lines and lines starting with '#' are skipped. A tap, type or drag fails its line when a
// player could not do it there: the object is missing or hidden, or the UI lies over it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/WorldDriver.h"

namespace engine {
class Engine;
}

namespace app {

// What a script can do to the game; the UI layer answers with an error text, empty when done.
class ScriptActions {
public:
    virtual ~ScriptActions() = default;
    virtual std::string Tap(const std::string& path) = 0;
    virtual std::string Type(const std::string& path, const std::string& text) = 0;
    virtual std::string Key(const std::string& name) = 0;
    // A drag in the 3D world, over several frames: DragStart checks both objects and presses on
    // `from`; DragMove moves the held pointer the fraction t (0..1] of the way to `to`; DragEnd
    // releases there.
    virtual std::string DragStart(const std::string& from, const std::string& to) = 0;
    virtual void DragMove(float t) = 0;
    virtual void DragEnd() = 0;
};

// Until the widgets answer taps, a tap only checks that the object is there and shown.
class ObjectScriptActions : public ScriptActions {
public:
    explicit ObjectScriptActions(engine::Engine& e) : engine_(e) {}
    std::string Tap(const std::string& path) override;
    std::string Type(const std::string& path, const std::string& text) override;
    std::string Key(const std::string& name) override;
    std::string DragStart(const std::string& from, const std::string& to) override;
    void DragMove(float t) override;
    void DragEnd() override;

private:
    engine::Engine& engine_;
    std::optional<engine::WorldDriver> drag_;
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

struct ScriptCommand {
    enum class Kind { Wait, Tap, Type, Key, Drag, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0;
    std::string path; // a drag's FROM
    std::string text; // a drag's TO
};

class ScriptRunner {
public:
    // The moves of a drag, one a frame, between its press and its release.
    static constexpr int kDragSteps = 8;

    // Parses the whole script first: a bad line stops the run before anything happens.
    static std::optional<ScriptRunner> Parse(const std::string& text, const std::string& fileName,
                                             std::string& error);
    static std::optional<ScriptRunner> Load(const std::filesystem::path& file, std::string& error);

    // Runs what is due at this frame; call once per frame after Step.
    void Tick(engine::Engine& e, ScriptActions& actions);
    bool finished() const { return finished_; }
    // Set when a command failed: the message names the line.
    const std::string& error() const { return error_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::optional<double> waitUntil_;
    int dragStep_ = -1; // the last move of the drag under way; -1 when none is
    bool finished_ = false;
    std::string error_;
};

} // namespace app
