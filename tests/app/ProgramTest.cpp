// Runs the real program as a player or a script would.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/Renderer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string err;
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
    Outcome Start(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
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

        const fs::path errFile = dir_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome r;
        int rc = posix_spawn(&pid, PCW_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << PCW_BINARY;
            return r;
        }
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

TEST_F(ProgramTest, WithoutADisplayItSaysHowToRun) {
    Outcome r = Start(Args({"--frames", "1"}),
                      {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

} // namespace
