/*
 * Checks script text on its way from parsing to performed actions: first the commands it yields,
 * then their timing against a recording fake, then their effect on the demo scene through the real
 * input path. Parse gives either a runner or an error string. Both run helpers then advance the
 * engine by a frame before each Tick, until the runner is finished or a frame cap is reached.
 * Errors of a line carry the script's name and line number in front, so many checks compare only
 * the start of the text.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "tests/support/Harness.h"

using app::ScriptCommand;
using app::ScriptRunner;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

TEST(ScriptParse, EachCommandKeepsItsLineAndArguments) {
    std::string error;
    auto r = ScriptRunner::Parse("# a comment\n"
                                 "wait 1.5\n"
                                 "\n"
                                 "tap Canvas/Panel/Button\n"
                                 "type Canvas/Field two words\n"
                                 "key escape\n"
                                 "  drag 1   PCTable  \n"
                                 "drag Room1/0 Desk\n"
                                 "quit\n",
                                 "s.txt", error);
    ASSERT_TRUE(r) << error;
    struct Want {
        ScriptCommand::Kind kind;
        int line;
        // A drag keeps its FROM here and its TO in text; a key's name goes to text and leaves the
        // path empty.
        const char* path;
        const char* text;
    };
    using K = ScriptCommand::Kind;
    const Want want[] = {
        {K::Wait, 2, "", ""},
        {K::Tap, 4, "Canvas/Panel/Button", ""},
        {K::Type, 5, "Canvas/Field", "two words"},
        {K::Key, 6, "", "escape"},
        {K::Drag, 7, "1", "PCTable"},
        {K::Drag, 8, "Room1/0", "Desk"},
        {K::Quit, 9, "", ""},
    };
    // Fatal on purpose: the loop below indexes the commands by the length of the expected table.
    ASSERT_EQ(r->commands().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const ScriptCommand& c = r->commands()[i];
        EXPECT_EQ(c.kind, want[i].kind);
        EXPECT_EQ(c.line, want[i].line);
        EXPECT_EQ(c.path, want[i].path);
        EXPECT_EQ(c.text, want[i].text);
    }
    EXPECT_EQ(r->commands()[0].seconds, 1.5);
}

// The valid first line puts the bad one second, so the prefix "s.txt:2: " shows that lines are
// counted. No runner comes back, so the good line before it cannot run either.
TEST(ScriptParse, ABadLineIsNamedAndNothingRuns) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"drag", "drag needs two objects"},
        {"drag 1", "drag needs two objects"},
        {"drag 1 PCTable extra", "drag needs two objects"},
        {"wait -1", "wait needs a number"},
        {"tap", "tap needs the path"},
        {"press 1", "unknown command 'press'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto r = ScriptRunner::Parse(std::string("wait 0.1\n") + c.line + "\n", "s.txt", error);
        EXPECT_FALSE(r);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A message names its line, not megabytes of it: what it quotes is cut short, and bytes that would
// garble a terminal are escaped.
bool Printable(const std::string& text) {
    // Line breaks and tabs fail here too, so a message that passes is a single line of plain
    // ASCII. An empty text passes.
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

TEST(ScriptParse, ALongOrBinaryLineIsQuotedCutShortAndEscaped) {
    const std::string huge(5 << 20, 'x');
    // The first row starts with a digit: reading "1xxx" as 1 and ignoring the rest would wrongly
    // accept it.
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {"wait 1" + huge, "wait needs a number of seconds, got '1xxx"},
        {std::string("\x01\x1b[2J\xff") + huge, "unknown command '\\x01\\x1B[2J\\xFFxxx"},
        {"drag \x07" + huge, "drag needs two objects, FROM and TO, got '\\x07xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse("wait 0\n" + c.line + "\n", "s.txt", error));
        // Failure output is cut to 200 characters, since a message that did quote the whole line
        // would print 5 MiB.
        EXPECT_EQ(error.rfind(std::string("s.txt:2: ") + c.says, 0), 0u) << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u);
        // The dots stand inside the closing quote, marking the quoted text itself as shortened.
        EXPECT_NE(error.find("...'"), std::string::npos) << error.substr(0, 200);
        EXPECT_TRUE(Printable(error)) << error.substr(0, 200);
    }
}

TEST(ScriptLoad, AFolderIsNoScript) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Load(std::filesystem::temp_directory_path(), error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

// Records what the runner asks for, frame by frame.
class RecordingActions : public app::ScriptActions {
public:
    // One entry per call, as "frame: action", so order and timing are compared together.
    std::vector<std::string> calls;
    int frame = 0;
    // What DragStart answers; empty means the press succeeded.
    std::string dragError;

    std::string Tap(const std::string& path) override { return Add("tap " + path); }
    std::string Type(const std::string& path, const std::string& text) override {
        return Add("type " + path + " " + text);
    }
    std::string Key(const std::string& name) override { return Add("key " + name); }
    std::string DragStart(const std::string& from, const std::string& to) override {
        // Recorded before the answer is given, so a refused press still shows up in the calls.
        Add("press " + from + " for " + to);
        return dragError;
    }
    // Turns the fraction of the way into eighths, rounded to the nearest: 0.375 gives 3.5, cut to
    // 3, hence "move 3/8". Without the added half, a fraction slightly too small would be logged
    // as 2/8.
    void DragMove(float t) override { Add("move " + std::to_string(static_cast<int>(t * 8 + 0.5f)) + "/8"); }
    void DragEnd() override { Add("release"); }

private:
    // The empty return means success to the runner, so actions that pass it on never fail.
    std::string Add(const std::string& what) {
        calls.push_back(std::to_string(frame) + ": " + what);
        return "";
    }
};

// Runs a script against the fake on an engine without the game. A parse failure is reported and
// returns no calls, leaving the caller's error untouched.
std::vector<std::string> RunFake(const std::string& script, RecordingActions& actions, std::string& error) {
    Harness h(HarnessOptions{.registerGame = false});
    std::string parseError;
    auto r = ScriptRunner::Parse(script, "s.txt", parseError);
    EXPECT_TRUE(r) << parseError;
    if (!r) return {};
    // Frames count from 1, and at most 99 ticks are made, so a script that never finishes cannot
    // hang the test.
    for (actions.frame = 1; actions.frame < 100 && !r->finished(); ++actions.frame) {
        h.Frames(1);
        r->Tick(h.engine(), actions);
    }
    error = r->error();
    return actions.calls;
}

TEST(ScriptDrag, PressesThenMovesAFrameAtATimeThenReleasesBeforeTheNextLine) {
    // The list below and the eighths in RecordingActions are written for eight steps; another step
    // count stops the build here.
    static_assert(ScriptRunner::kDragSteps == 8);
    RecordingActions actions;
    std::string error;
    auto calls = RunFake("drag A B\ntap X\n", actions, error);
    EXPECT_EQ(error, "");
    const std::vector<std::string> want = {
        "1: press A for B", "2: move 1/8", "3: move 2/8", "4: move 3/8", "5: move 4/8", "6: move 5/8",
        "7: move 6/8",      "8: move 7/8", "9: move 8/8", "10: release", "11: tap X",
    };
    EXPECT_EQ(calls, want);
}

TEST(ScriptDrag, AFailedPressEndsTheRunWithItsLineAndMovesNothing) {
    RecordingActions actions;
    actions.dragError = "'A' is under the UI";
    std::string error;
    // A wait of 0 costs no frame, so the press still falls in frame 1. After the refusal there is
    // no move, no release and no tap.
    auto calls = RunFake("wait 0\ndrag A B\ntap X\n", actions, error);
    EXPECT_EQ(error, "s.txt:2: 'A' is under the UI");
    EXPECT_EQ(calls, std::vector<std::string>{"1: press A for B"});
}

// ---------------------------------------------------------------- the real input path

HarnessOptions Demo() {
    HarnessOptions o;
    o.startScene = pcw::kDemoScene;
    return o;
}

// Runs the script as the program does: a frame, then what is due.
std::string RunScript(Harness& h, const std::string& script) {
    // One string tells every outcome: empty for success, else the parse error, the failed line's
    // error, or a fixed text when 600 frames were not enough.
    std::string error;
    auto r = ScriptRunner::Parse(script, "demo.txt", error);
    if (!r) return error;
    app::ObjectScriptActions actions(h.engine());
    for (int i = 0; i < 600 && !r->finished(); ++i) {
        h.engine().Step();
        r->Tick(h.engine(), actions);
    }
    h.Frames(1); // what the last line queued
    return r->finished() ? r->error() : "the script did not end";
}

engine::Vector3 Pos(Harness& h, const char* name) {
    // The name must belong to an object in the scene, as the result of Find is used without a
    // check.
    return h.Find(name)->transform.position();
}

TEST(ScriptOnTheDemo, ABoxIsCarriedOntoAnotherAndSetDown) {
    Harness h(Demo());
    h.Frames(1);
    const engine::Vector3 start = Pos(h, "Box0"), target = Pos(h, "Box2");
    ASSERT_EQ(RunScript(h, "drag Box0 Box2\n"), "");
    const engine::Vector3 end = Pos(h, "Box0");
    // Over the target within half a box: the floor point under the pointer shifts with the depth.
    EXPECT_NEAR(end.x, target.x, 0.5f) << "from x " << start.x;
    EXPECT_NEAR(end.z, target.z, 0.5f);
    EXPECT_FLOAT_EQ(end.y, start.y) << "released: back at rest height";
    EXPECT_EQ(Pos(h, "Box2"), target) << "the target stays";
}

TEST(ScriptOnTheDemo, AMissingOrCoveredObjectFailsItsLineAndLeavesTheBoxes) {
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 0.1\ndrag Box0 Nowhere\n", "demo.txt:2: no active object 'Nowhere'"},
        {"drag Nothing Box1\n", "demo.txt:1: no active object 'Nothing'"},
        // The modal panel lies over the whole world.
        {"tap Canvas/WidgetsPanel/OpenModalButton\nwait 0.3\ndrag Box0 Box1\n",
         "demo.txt:3: 'Box0' is under the UI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new harness for each case, so the modal panel opened by one script cannot cover the
        // boxes of another.
        Harness h(Demo());
        h.Frames(1);
        const engine::Vector3 before = Pos(h, "Box0");
        std::string error = RunScript(h, c.script);
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        // Lets time pass after the failure, so a box that was still picked up or moving would show
        // it.
        h.Advance(0.2);
        EXPECT_EQ(Pos(h, "Box0"), before);
    }
}

TEST(ScriptOnTheDemo, AFailedLineQuotesItsPathCutShortAndEscaped) {
    Harness h(Demo());
    h.Frames(1);
    // Printed raw, this sequence would change a terminal's window title; the message must show its
    // control bytes as text.
    const std::string error = RunScript(h, "tap Canvas/\x1b]0;title\x07" + std::string(1 << 20, 'y') + "\n");
    EXPECT_EQ(error.rfind("demo.txt:1: ", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find("Canvas/\\x1B]0;title\\x07yyy"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 600u);
    EXPECT_TRUE(Printable(error)) << error.substr(0, 200);
}

} // namespace
