/*
 * Reads a script, checks it whole and then plays it frame by frame. Load reads the file and hands
 * its text to Parse, which builds the list of commands; Tick takes commands from that list and
 * carries them out through a ScriptActions. ObjectScriptActions does so with the engine's UI and
 * world drivers. An action reports failure as a text and success as an empty string, and the first
 * failure ends the run.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIDriver.h"

namespace app {

// The same driver as the test harness: the checks of a real tap, then events for the next frame.
std::string ObjectScriptActions::Tap(const std::string& path) {
    return engine::UIDriver(engine_).Tap(path);
}

std::string ObjectScriptActions::Type(const std::string& path, const std::string& text) {
    return engine::UIDriver(engine_).Type(path, text);
}

std::string ObjectScriptActions::Key(const std::string& name) {
    return engine::UIDriver(engine_).Key(name);
}

// Notes the target's screen point, then presses. On either error drag_ stays empty, so DragMove
// and DragEnd do nothing.
std::string ObjectScriptActions::DragStart(const std::string& from, const std::string& to) {
    engine::WorldDriver d(engine_);
    // The target is checked before the press, so a bad one leaves nothing held.
    if (std::string err = d.ScreenPointOf(to, toX_, toY_); !err.empty()) return err;
    if (std::string err = d.Press(from); !err.empty()) return err;
    fromX_ = d.x();
    fromY_ = d.y();
    // The driver that made the press is kept for the later frames, so the same one moves and
    // releases.
    drag_.emplace(d);
    return "";
}

// Moves along a straight line on the screen: from x 100 to x 500, t = 0.25 gives 200. Both ends
// were fixed at the start, so a target that moves meanwhile is not followed.
void ObjectScriptActions::DragMove(float t) {
    if (!drag_) return;
    drag_->MoveTo(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void ObjectScriptActions::DragEnd() {
    if (!drag_) return;
    drag_->Release();
    drag_.reset();
}

namespace {
// What a message quotes of the script: a line may be megabytes long or hold any byte.
std::string Quoted(const std::string& text, size_t max = 80) {
    // Cuts before escaping, so only the excerpt is processed however long the text is.
    return engine::Escaped(engine::Excerpt(text, max));
}

// Removing '\r' lets files with Windows line ends work, since getline splits at '\n' alone.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
} // namespace

std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& fileName,
                                                std::string& error) {
    ScriptRunner r;
    r.fileName_ = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only a space ends the command word. With none, sp is npos and substr takes the whole
        // line as the command.
        size_t sp = line.find(' ');
        std::string cmd = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        ScriptCommand c;
        c.line = lineNo;
        if (cmd == "wait") {
            double s = 0;
            // from_chars also reads "inf" and "nan", hence the isfinite test. Comparing p with the
            // end refuses "2s".
            auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), s);
            if (rest.empty() || ec != std::errc() || p != rest.data() + rest.size() || !std::isfinite(s) ||
                s < 0)
                return fail("wait needs a number of seconds, got '" + Quoted(rest) + "'");
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = s;
        } else if (cmd == "tap") {
            if (rest.empty()) return fail("tap needs the path of a widget");
            c.kind = ScriptCommand::Kind::Tap;
            c.path = rest;
        } else if (cmd == "type") {
            size_t sp2 = rest.find(' ');
            if (rest.empty()) return fail("type needs the path of a field and a text");
            c.kind = ScriptCommand::Kind::Type;
            // The path ends at the first space, so unlike a tap's path it can't contain one. The
            // text keeps its inner spaces, and with no text at all the command is still valid and
            // types an empty string.
            c.path = rest.substr(0, sp2);
            c.text = sp2 == std::string::npos ? "" : rest.substr(sp2 + 1);
        } else if (cmd == "key") {
            if (rest.empty()) return fail("key needs a key name, such as escape");
            c.kind = ScriptCommand::Kind::Key;
            c.text = rest;
        } else if (cmd == "drag") {
            size_t sp2 = rest.find(' ');
            std::string to = sp2 == std::string::npos ? "" : Trim(rest.substr(sp2 + 1));
            // A third word is an error: "drag 1 PC Table" leaves "PC Table" as the target and is
            // refused.
            if (rest.empty() || to.empty() || to.find_first_of(" \t") != std::string::npos)
                return fail("drag needs two objects, FROM and TO, got '" + Quoted(rest) + "'");
            c.kind = ScriptCommand::Kind::Drag;
            c.path = rest.substr(0, sp2);
            c.text = to;
        } else if (cmd == "quit") {
            if (!rest.empty()) return fail("quit takes nothing after it");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + Quoted(cmd, 40) + "'");
        }
        r.commands_.push_back(std::move(c));
    }
    return r;
}

std::optional<ScriptRunner> ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    // A folder opens as an empty file on Linux; a script is a file.
    std::error_code ec;
    // For a missing file this returns false and sets ec instead of throwing, and the open below
    // then reports the failure.
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot read script " + file.string() + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    std::stringstream ss;
    // An empty file gives an empty text, which Parse accepts as a script without commands.
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    return Parse(ss.str(), file.string(), error);
}

void ScriptRunner::Tick(engine::Engine& e, ScriptActions& actions) {
    // Read once, so all that runs in this call sees the same time.
    double now = e.time().realtimeSinceStartup;
    while (!finished_) {
        if (waitUntil_) {
            // The small margin keeps a rounding error in the sum from costing an extra frame.
            if (now + 1e-9 < *waitUntil_) return;
            waitUntil_.reset();
        }
        // DragStart leaves the step at 0. The next eight frames move with t from 0.125 to 1, and
        // the ninth releases and sets -1, so a drag takes ten frames with its press.
        if (dragStep_ >= 0) {
            // A drag under way: its moves and its release take a frame each.
            if (++dragStep_ <= kDragSteps) {
                actions.DragMove(static_cast<float>(dragStep_) / static_cast<float>(kDragSteps));
            } else {
                actions.DragEnd();
                dragStep_ = -1;
            }
            return;
        }
        // Reached a frame after the last action, so that action gets a frame to take effect before
        // the run counts as finished.
        if (next_ >= commands_.size()) {
            finished_ = true;
            return;
        }
        const ScriptCommand& c = commands_[next_++];
        std::string err;
        switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            // Counts from this frame. The loop then goes round again, so "wait 0" lets the next
            // command run in the same call.
            waitUntil_ = now + c.seconds;
            break;
        case ScriptCommand::Kind::Tap:
            err = actions.Tap(c.path);
            break;
        case ScriptCommand::Kind::Type:
            err = actions.Type(c.path, c.text);
            break;
        case ScriptCommand::Kind::Key:
            err = actions.Key(c.text);
            break;
        case ScriptCommand::Kind::Drag:
            err = actions.DragStart(c.path, c.text);
            // Set only after a successful press; a failed one must not lead to moves and a
            // release.
            if (err.empty()) dragStep_ = 0;
            break;
        case ScriptCommand::Kind::Quit:
            // Leaves error_ empty, which is how a caller tells a normal end from a failed command.
            finished_ = true;
            return;
        }
        if (!err.empty()) {
            // The message quotes the script's path or text, which may be long or binary.
            error_ = fileName_ + ":" + std::to_string(c.line) + ": " + Quoted(err, 500);
            finished_ = true;
            return;
        }
        // One action a frame, as a player would.
        if (c.kind != ScriptCommand::Kind::Wait) return;
    }
}

} // namespace app
