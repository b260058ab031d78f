// Runs the real program as a player or a script would.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/frontend/Renderer.h"
#include "tests/support/LoopbackServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string err;
};

struct SpawnOptions {
    std::filesystem::path cwd = {};           // empty: the test's own
    std::optional<rlim_t> fileSizeLimit = {}; // bytes a file may grow to
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("pcw-program-" + std::to_string(rd()));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Script(const std::string& text) {
        fs::path p = dir_ / "script.txt";
        std::ofstream(p) << text;
        return p;
    }

    // Runs the binary with the environment changed as given (an empty value removes the variable).
    Outcome Start(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
                  const SpawnOptions& spawn = {}) {
        const fs::path errFile = dir_ / "stderr.txt";
        const pid_t pid = Spawn(std::move(args), env, spawn, errFile);
        if (pid <= 0) return {};
        return Finish(pid, errFile);
    }

    // Starts the binary and returns at once (0 when it cannot start); stderr goes to errFile.
    pid_t Spawn(std::vector<std::string> args, const std::map<std::string, std::string>& env,
                const SpawnOptions& spawn, const fs::path& errFile) {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            std::string kv = *e;
            if (!env.count(kv.substr(0, kv.find('=')))) envs.push_back(kv);
        }
        for (const auto& [k, v] : env)
            if (!v.empty()) envs.push_back(k + "=" + v);
        args.insert(args.begin(), PCW_BINARY);
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!spawn.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, spawn.cwd.c_str());
        // The child inherits the limit; this process writes nothing while it is lowered.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (spawn.fileSizeLimit) {
            rlimit lowered = saved;
            lowered.rlim_cur = *spawn.fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &lowered);
        }
        pid_t pid = 0;
        int rc = posix_spawn(&pid, PCW_BINARY, &actions, nullptr, argv.data(), envp.data());
        if (spawn.fileSizeLimit) setrlimit(RLIMIT_FSIZE, &saved);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << PCW_BINARY;
            return 0;
        }
        return pid;
    }

    // Waits for a started binary to end.
    Outcome Finish(pid_t pid, const fs::path& errFile) {
        Outcome r;
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> a{"--data-dir", (dir_ / "data").string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }

    fs::path dir_;
};

TEST_F(ProgramTest, HeadlessScriptRunsToTheEnd) {
    Outcome r = Start(Args({"--headless", "--script", Script("wait 0.1\nwait 0.2\n").string()}));
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(ProgramTest, BadScriptLineIsNamedAndFails) {
    Outcome r = Start(Args({"--headless", "--script", Script("wait 0.1\nwait soon\n").string()}));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("script.txt:2"), std::string::npos) << r.err;
}

// The window loop and its screenshot, on SDL's dummy video driver: no X server needed.
TEST_F(ProgramTest, WindowWritesTheScreenshotWhenTheScriptEnds) {
    const fs::path shot = dir_ / "shot.png";
    Outcome r = Start(Args({"--script", Script("wait 0.1\n").string(), "--screenshot", shot.string()}),
                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(r.code, 0) << r.err;
    app::SurfacePtr img(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);
}

TEST_F(ProgramTest, HeadlessScreenshotIsDrawnOffscreen) {
    const fs::path shot = dir_ / "headless.png";
    Outcome r = Start(Args({"--headless", "--frames", "3", "--screenshot", shot.string()}));
    ASSERT_EQ(r.code, 0) << r.err;
    app::SurfacePtr img(IMG_Load(shot.string().c_str()));
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_EQ(img->w, 1280);
}

// A new player, three PCs from the developer button, the second carried onto the desk.
TEST_F(ProgramTest, TheDeveloperButtonIsThereOnlyWithPCW_DEBUG) {
    const std::string reg = "Canvas/RegistrationPanel/Window/";
    const std::string script = "wait 0.5\n"
                               "type " +
                               reg +
                               "NicknameStep/NicknameInputField Scripted\n"
                               "tap " +
                               reg +
                               "NicknameStep/NextButton\n"
                               "wait 0.6\n"
                               "tap " +
                               reg +
                               "AvatarStep/Avatars/Avatar1\n"
                               "wait 3\n"
                               "tap Canvas/DebugAddPCButton\n"
                               "wait 0.2\n"
                               "tap Canvas/DebugAddPCButton\n"
                               "wait 0.2\n"
                               "drag 1 PCTable\n"
                               "wait 1\n"
                               "tap Canvas/PCContextMenu/Info/Actions/BackButton\n";
    Outcome on =
        Start(Args({"--headless", "--seed", "1", "--script", Script(script).string()}), {{"PCW_DEBUG", "1"}});
    EXPECT_EQ(on.code, 0) << on.err;

    fs::remove_all(dir_ / "data");
    Outcome off =
        Start(Args({"--headless", "--seed", "1", "--script", Script(script).string()}), {{"PCW_DEBUG", ""}});
    EXPECT_NE(off.code, 0);
    EXPECT_NE(off.err.find("script.txt:7: nothing at 'Canvas/DebugAddPCButton'"), std::string::npos)
        << off.err;
}

// The time service accepts and never answers: quitting cancels the request instead of waiting out its
// time-out, and nothing answers into the engine once it is gone.
TEST_F(ProgramTest, QuittingWithARequestOpenIsQuickAndClean) {
    testing_support::LoopbackServer silent;
    const auto start = std::chrono::steady_clock::now();
    // Enough frames for the request's thread to connect even on a busy machine: a launch is a few
    // milliseconds.
    Outcome r = Start(Args({"--headless", "--frames", "1000"}), {{"PCW_TIME_SERVICE_URL", silent.Address()}});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.code, 0) << r.err;
    for (int i = 0; i < 2000 && silent.accepted() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(silent.accepted(), 1) << "the request was open when the game quit";
    EXPECT_LT(seconds, 5.0) << "a time request may take 10 s; quitting must not wait for it";
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

// A screenshot that cannot be written fails the run with its reason: a full disk shows only at the
// write or the close, and under a file-size limit the write fails instead of the game being killed.
// Nothing half-written is left, and a device given as the file is only written to.
TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Outcome full = Start(Args({"--headless", "--frames", "3", "--screenshot", "/dev/full"}));
    EXPECT_EQ(full.code, 1) << full.err;
    EXPECT_NE(full.err.find("cannot write the screenshot"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    EXPECT_TRUE(fs::exists("/dev/full"));

    // The frame's PNG is some tens of kilobytes.
    const fs::path shot = dir_ / "limited.png";
    Outcome limited = Start(Args({"--headless", "--frames", "3", "--screenshot", shot.string()}), {},
                            {.fileSizeLimit = 16 * 1024});
    EXPECT_EQ(limited.code, 1) << "not killed by the limit's signal: " << limited.err;
    EXPECT_NE(limited.err.find("cannot write the screenshot"), std::string::npos) << limited.err;
    EXPECT_FALSE(fs::exists(shot)) << fs::file_size(shot) << " bytes left behind";
}

// Arguments that cannot be right are refused before anything is written anywhere.
TEST_F(ProgramTest, ANameThatIsNoFileOrFolderIsRefused) {
    const fs::path cwd = dir_ / "cwd";
    fs::create_directories(cwd);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--data-dir", (dir_ / "data").string(), "--script", cwd.string()}, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        Outcome r = Start(c.args, {}, {.cwd = cwd});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(cwd)) << "written into the folder it was started from";
    }
}

TEST_F(ProgramTest, WithoutADisplayItSaysHowToRun) {
    Outcome r = Start(Args({"--frames", "1"}),
                      {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// Two copies on one data folder would overwrite each other's saves: the second one finds the folder in
// use, says which, and does not start on it; a copy that was killed leaves the folder free.
TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderDoesNotStart) {
    const fs::path data = dir_ / "data";
    const fs::path firstErr = dir_ / "first.txt";
    const pid_t first = Spawn(Args({"--headless", "--frames", "1000000000"}), {}, {}, firstErr);
    ASSERT_GT(first, 0);
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{first};
    // The lock file names its holder once the lock is taken.
    std::string holder;
    for (int i = 0; i < 1000 && holder != std::to_string(first); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(data / "pcworkshop.lock");
        std::getline(in, holder);
    }
    ASSERT_EQ(holder, std::to_string(first)) << "the first copy never took the folder";

    Outcome second = Start(Args({"--headless", "--frames", "1"}));
    EXPECT_EQ(second.code, 1) << second.err;
    // Only this line: the game's log (echoed to stderr) was never started.
    EXPECT_EQ(second.err, "pcworkshop: the data folder " + data.string() +
                              " is in use by another copy of the game (process " + std::to_string(first) +
                              "); close that copy first, or start this one with another --data-dir\n");

    ASSERT_EQ(kill(first, SIGKILL), 0);
    reaper.pid = 0;
    EXPECT_EQ(Finish(first, firstErr).code, 128 + SIGKILL);
    Outcome third = Start(Args({"--headless", "--frames", "1"}));
    EXPECT_EQ(third.code, 0) << third.err;
}

// The store tells of a file it had to set aside once on stderr, and says nothing when there was none.
TEST_F(ProgramTest, TheStoreReportsOnceAndOnlyWhatHappened) {
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    Outcome fresh = Start(Args({"--headless", "--frames", "2"}));
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(count(fresh.err, "[STORE]"), 0u) << fresh.err;
    EXPECT_EQ(count(fresh.err, "moved aside"), 0u) << fresh.err;

    std::ofstream(dir_ / "data" / "store.db", std::ios::trunc) << std::string(5000, 'x');
    Outcome bad = Start(Args({"--headless", "--frames", "2"}));
    ASSERT_EQ(bad.code, 0) << bad.err;
    EXPECT_EQ(count(bad.err, "[STORE]"), 1u) << bad.err;
    EXPECT_EQ(count(bad.err, "moved aside to"), 1u) << bad.err;
}

} // namespace
