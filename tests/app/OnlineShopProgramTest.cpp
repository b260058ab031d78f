// The online shop as a player uses it: a new player opens the shop from the room's menu, picks a
// category, buys two pieces of a part on its purchase card and comes back; the record left in the data
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

#include "core/HDD.h"
#include "core/HWValueTypes.h"
#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"

namespace {

namespace fs = std::filesystem;

struct OnlineShopProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    OnlineShopProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-shop-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~OnlineShopProgram() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    int Run(const std::string& script) {
        std::ofstream(dir / "run.txt") << script;
        const std::string cmd = std::string(PCW_BINARY) + " --headless --seed 1 --data-dir " + data.string() +
                                " --script " + (dir / "run.txt").string() + " 2>" +
                                (dir / "err.txt").string();
        const int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        err.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::optional<pcw::User> Saved() {
        auto store = engine::OpenSqliteStore(data / "store.db");
        if (!store) return std::nullopt;
        return pcw::JSON::From<pcw::User>(store->GetString("User"));
    }
};

TEST_F(OnlineShopProgram, ThePlayerBuysTwoPiecesOfAPartAndComesBack) {
    const std::string reg = "Canvas/RegistrationPanel/Window/";
    ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField Shopper\ntap " + reg +
                  "NicknameStep/NextButton\nwait 0.6\ntap " + reg + "AvatarStep/Avatars/Avatar3\nwait 1\n"),
              0)
        << err;
    const std::optional<pcw::User> before = Saved();
    ASSERT_TRUE(before && before->currency && before->inventory);

    const std::string shop = "Canvas/OnlineShopPanel/Window/";
    const std::string card = "Canvas/HWContextMenu/HWContextMenuPanel/";
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/OnlineShopButton\nwait 0.6\ntap " + shop +
                  "Categories/DRIVES\nwait 0.5\ntap " + shop +
                  "Screen/Viewport/Content/HWButton\nwait 0.6\ntap " + card + "Quantity/Plus\ntap " + card +
                  "BuyButton\nwait 0.6\ntap " + shop + "CloseButton\nwait 0.6\n"),
              0)
        << err;
    const std::optional<pcw::User> after = Saved();
    ASSERT_TRUE(after && after->currency && after->inventory);
    const std::vector<pcw::HDD>& disks = after->inventory->hdd;
    ASSERT_EQ(disks.size(), before->inventory->hdd.size() + 2);
    const pcw::HDD& bought = disks.back();
    EXPECT_NE(bought.hwHash, disks[disks.size() - 2].hwHash);
    EXPECT_EQ(bought.model, disks[disks.size() - 2].model);
    // Two at 0.97 times the whole-dollar factory price.
    const float unit = pcw::HWProduct<pcw::HDD>(bought.factoryPrice, bought).price;
    EXPECT_NEAR(before->currency->USD() - after->currency->USD(), 2 * static_cast<double>(unit), 0.005);
}

} // namespace
