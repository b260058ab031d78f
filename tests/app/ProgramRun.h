#pragma once
// The game run as a program over a saved game in a folder of its own: a script in, the log and the
// saved record out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"

namespace pcw::program_run {

namespace fs = std::filesystem;

struct ProgramRun : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;
    int seed = 1;

    ProgramRun() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-program-" + std::to_string(rd()) + std::to_string(rd()));
        data = dir / "data";
        fs::create_directories(data);
    }
    ~ProgramRun() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A player registered by script through the registration panel, with `avatar` and `settle` seconds after.
    void Register(const std::string& nickname, int avatar = 3, const std::string& settle = "1") {
        const std::string reg = "Canvas/RegistrationPanel/Window/";
        ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField " + nickname + "\ntap " +
                      reg + "NicknameStep/NextButton\nwait 0.6\ntap " + reg + "AvatarStep/Avatars/Avatar" +
                      std::to_string(avatar) + "\nwait " + settle + "\n"),
                  0)
            << err;
    }
    // The text of the record file at `record` in the source tree.
    static std::string Fixture(const char* record) {
        std::ifstream in(fs::path(PCW_SOURCE_ASSETS).parent_path() / record);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The saved game becomes `user` (record text), its player hash taken from it.
    void Store(const std::string& user) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", user);
        const size_t at = user.find('"', user.find(':', user.find("\"userHash\"")) + 1) + 1;
        store->SetString("UserHash", user.substr(at, user.find('"', at) - at));
    }
    // A registered player whose saved game is the record in the source tree at `record`.
    void StartFrom(const char* record) {
        const std::string user = Fixture(record);
        ASSERT_FALSE(user.empty()) << record;
        Store(user);
    }
    // The saved game becomes `user`, the player hash left as it is.
    void Save(const User& user) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", JSON::To(user));
    }

    // The game run over `script`, further command-line `options` after it; its exit code, its log in err.
    int Run(const std::string& script, const std::string& options = "") {
        std::ofstream(dir / "run.txt") << script;
        const std::string cmd = std::string(PCW_BINARY) + " --headless --seed " + std::to_string(seed) +
                                " --data-dir " + data.string() + " --script " + (dir / "run.txt").string() +
                                " " + options + " 2>" + (dir / "err.txt").string();
        const int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        err.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // The log's end, enough to see where a run stopped.
    std::string Tail() const { return err.substr(err.size() > 3000 ? err.size() - 3000 : 0); }

    // The text stored under a key of the game's store.
    std::string Stored(const std::string& key) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        return store ? store->GetString(key) : std::string();
    }
    // The saved record, if there is one that reads.
    std::optional<User> Record() {
        auto store = engine::OpenSqliteStore(data / "store.db");
        if (!store) return std::nullopt;
        return JSON::From<User>(store->GetString("User"));
    }
};

// In the workshop: a row of the parts list tapped and its card's Select.
inline std::string PickRow(const std::string& row) {
    return "tap Canvas/HWList/Viewport/HWScrollContent/" + row +
           "/HWButton\n"
           "wait 0.6\n"
           "tap Canvas/HWContextMenu/HWContextMenuPanel/SelectButton\n"
           "wait 0.8\n";
}

} // namespace pcw::program_run
