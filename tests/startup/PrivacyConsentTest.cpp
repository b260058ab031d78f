// The privacy consent panel: accepting, the bundled page, and the hold on taps on 3D objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/Device.h"
#include "shell/RayCastController.h"
#include "startup/PrivacyPolicyController.h"
#include "tests/startup/StartUpTestSupport.h"

namespace pcw {
namespace {

const std::string kPanel = "Canvas/PrivacyPolicyPanel";

struct PrivacyConsent : start_up_test::StartUpFixture {
    void EnterRoom() {
        // The room asks for the consent once the tutorial is behind the player.
        User user = StoreRecord("reader", 1);
        user.tutorialPassed = true;
        store().SetString("User", JSON::To(user));
        store().SetInt("UpdateBonus_" + h.engine().device().ApplicationVersion(), 1);
        Start();
        ASSERT_TRUE(AdvanceUntilScene(1));
        h.Advance(3); // the room opens the consent after a second; the curtain lifts after two
    }
};

TEST_F(PrivacyConsent, AcceptingSavesTheFlagHidesThePanelAndGivesTapsBack) {
    EnterRoom();
    ASSERT_TRUE(h.IsShown(kPanel));
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    int accepted = 0;
    h.Find(kPanel)->GetComponent<PrivacyPolicyController>()->OnAccept([&] { ++accepted; });

    ASSERT_TRUE(h.Tap(kPanel + "/Window/AcceptButton"));
    EXPECT_TRUE(StoredUser()->accountInfo->privacyPolicyAccepted);
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(h.ClipsPlayed(kPanel).back(), PrivacyPolicyController::kHideClip);
    h.Advance(0.5);
    EXPECT_EQ(h.Find(kPanel), nullptr);
    EXPECT_EQ(accepted, 1);
}

TEST_F(PrivacyConsent, AcceptingWithoutAnActionStillSavesAndHides) {
    EnterRoom();
    ASSERT_TRUE(h.Tap(kPanel + "/Window/AcceptButton"));
    h.Advance(0.5);
    EXPECT_TRUE(StoredUser()->accountInfo->privacyPolicyAccepted);
    EXPECT_EQ(h.Find(kPanel), nullptr);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());

    // The next start into the room asks no more.
    h.engine().LoadSceneNow(1);
    h.Advance(2);
    EXPECT_EQ(h.Find(kPanel), nullptr);
}

TEST_F(PrivacyConsent, MoreInformationOpensTheBundledPageAndNothingElse) {
    EnterRoom();
    ASSERT_TRUE(h.Tap(kPanel + "/Window/MoreInformationButton"));
    const auto& opened = h.engine().device().OpenedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/assets/privacy.html"), std::string::npos) << opened[0];
    EXPECT_TRUE(h.IsShown(kPanel)) << "the panel stays until accepted";
    EXPECT_FALSE(h.engine().device().OpenURL("file:///etc/hostname"))
        << "only the bundled page opens as a file";
}

} // namespace
} // namespace pcw
