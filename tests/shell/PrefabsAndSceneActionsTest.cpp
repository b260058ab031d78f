/*
 * Covers the registry that copies panel templates, and the scene actions that buttons and events
 * call by name. The registry is built inside each scene, from templates registered on the engine
 * beforehand, so a scene change replaces it. The action tests attach the helper to a panel under a
 * canvas and watch active flags, played clips, the tap switch and the log. The last tests check
 * that a tagged object survives scene loads while later copies of it remove themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/World3D.h"
#include "shell/DebugSettings.h"
#include "shell/EditorHelperActions.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "tests/support/Harness.h"

using namespace engine;
using pcw::EditorHelperActions;
using pcw::EditorHelperMode;
using pcw::PrefabsController;
using testing_support::Harness;

namespace {

constexpr int kRoom = 43;
constexpr int kMap = 44;

// ---------------------------------------------------------------- the registry

class PrefabsTest : public ::testing::Test {
protected:
    PrefabsTest() {
        // A panel template of a later screen, registered before the scenes are built.
        PrefabsController::Register(h.engine(), "InDevelopmentPanelPrefab", [](GameObject* parent) {
            GameObject* panel = CreateUIObject("InDevelopmentPanel", parent);
            CreateText(panel, "Title", "authored");
            return panel;
        });
        // Both scenes build a canvas and a registry of their own, so a test can move from one to
        // the other and compare the registries.
        for (int index : {kRoom, kMap})
            h.engine().scenes().Register(index, "Scene", [](Scene&) {
                CreateCanvas("Canvas");
                pcw::CreatePrefabsController();
            });
        EXPECT_TRUE(h.engine().LoadSceneNow(kRoom));
        h.Frames(1);
    }
    Harness h;
};

TEST_F(PrefabsTest, TheRegistryHoldsTheRegisteredTemplatesAndNoneForTheRest) {
    ASSERT_NE(h.Find(PrefabsController::kObjectName), nullptr);
    struct Case {
        pcw::Prefab* (*property)();
        const char* name; // null: not built yet
    };
    // Lambdas without captures convert to plain function pointers, so lookups by name fit in the
    // same table as the named accessors.
    const Case cases[] = {
        {PrefabsController::successPurchaseNotification, "SuccessPurchaseNotification"},
        {PrefabsController::noMoneyNotification, "NoMoneyNotification"},
        {PrefabsController::shopRestoredNotification, "ShopRestoredNotification"},
        {PrefabsController::inDevelopmentPanelPrefab, "InDevelopmentPanelPrefab"},
        {[] { return PrefabsController::Get("OwnShopPurchaseNotification"); }, nullptr},
        {[] { return PrefabsController::Get("CoronaGamePanel"); }, nullptr},
    };
    for (const Case& c : cases) {
        pcw::Prefab* p = c.property();
        if (c.name) {
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(p->name, c.name);
        } else {
            EXPECT_EQ(p, nullptr);
        }
    }
    // A null template gives null and one log line. Although the last argument asks for taps to be
    // held off, no hold may remain, since there is no copy that could release it.
    EXPECT_EQ(PrefabsController::InstantiatePrefab(nullptr, h.Find("Canvas"), true), nullptr);
    EXPECT_EQ(h.log().Count("[PREFABS] no template to copy"), 1u);
    EXPECT_TRUE(pcw::RayCastController::RayCastsEnabled()) << "nothing copied, nothing held";
}

TEST_F(PrefabsTest, TwoCopiesOfOneTemplateAreIndependentAndKeepWhatTheTemplateHeld) {
    pcw::Prefab* t = PrefabsController::inDevelopmentPanelPrefab();
    ASSERT_NE(t, nullptr);
    t->fill = [](GameObject& copy) { copy.Find("Title")->GetComponent<Text>()->text = "first"; };
    GameObject* a = PrefabsController::InstantiatePrefab(t, h.Find("Canvas"), false);
    // Replacing fill on the template affects only copies made from now on. The first copy keeps
    // "first", and both differ from the "authored" text the template was built with.
    t->fill = [](GameObject& copy) { copy.Find("Title")->GetComponent<Text>()->text = "second"; };
    GameObject* b = PrefabsController::InstantiatePrefab(t, h.Find("Canvas"), false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(UIDriver::TextOf(a->Find("Title")), "first");
    EXPECT_EQ(UIDriver::TextOf(b->Find("Title")), "second");
    a->Find("Title")->GetComponent<Text>()->text = "changed";
    EXPECT_EQ(UIDriver::TextOf(b->Find("Title")), "second");
}

TEST_F(PrefabsTest, OpeningTheInDevelopmentPanelLeavesTapsAsTheyWere) {
    PrefabsController::InstantiateInDevelopmentPrefab();
    EXPECT_NE(h.Find("Canvas/InDevelopmentPanel"), nullptr);
    EXPECT_TRUE(pcw::RayCastController::RayCastsEnabled());
    // The log count of 1 also shows that opening the first panel logged no such line.
    PrefabsController::InstantiateUpdateDescriptionPanelPrefab(); // not built yet: logged, nothing made
    EXPECT_EQ(h.log().Count("[PREFABS] no template to copy"), 1u);
}

TEST_F(PrefabsTest, APropertyReadAfterASceneChangeFindsTheNewRegistry) {
    // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
    // where a raw pointer would dangle.
    Ref<PrefabsController> first(PrefabsController::Find());
    // Marks the old scene's template. The new registry must show an empty fill, which proves that
    // it did not take over the old template.
    PrefabsController::noMoneyNotification()->fill = [](GameObject&) {};
    h.engine().LoadScene(kMap);
    h.Frames(1);
    PrefabsController* second = PrefabsController::Find();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first) << "the old scene's registry went with it";
    EXPECT_FALSE(PrefabsController::noMoneyNotification()->fill) << "the new scene's own template";
}

// ---------------------------------------------------------------- scene actions

class SceneActionsTest : public ::testing::Test {
protected:
    SceneActionsTest() {
        // Clips are registered by name before any action runs, since the actions name the clip
        // they play.
        Clips().Register(MakeShowClip("A", 0.1f));
        Clips().Register(MakeShowClip("B", 0.1f));
        Clips().Register(MakeHideClip("PanelHide", 0.2f));
        canvas = CreateCanvas("Canvas")->gameObject();
        GameObject* panel = CreateUIObject("Panel", canvas);
        RectTransform::Of(panel)->Stretch();
        helper = panel->AddComponent<EditorHelperActions>();
        // Without automatic play, the list of played clips holds only what an action started.
        panel->AddComponent<engine::Animation>()->playAutomatically = false;
        h.Frames(1);
    }
    GameObject* panel() const { return helper->gameObject(); }

    Harness h;
    GameObject* canvas = nullptr;
    EditorHelperActions* helper = nullptr;
};

TEST_F(SceneActionsTest, AnimationSwitchAlternatesItsTwoClips) {
    for (int i = 0; i < 3; ++i) {
        helper->AnimationSwitch("A,B,C");
        // Ten frames of 1/60 s make about 0.17 s, enough for a clip of 0.1 s to end before the
        // next switch.
        h.Frames(10);
    }
    // The third name in the text is never played: after B the switch returns to A.
    EXPECT_EQ(h.ClipsPlayed("Canvas/Panel"), (std::vector<std::string>{"A", "B", "A"}));
    // The third switch above left the flag false. A text with one part is logged and returns
    // without flipping it, otherwise the flag would now be true.
    helper->AnimationSwitch("A");
    EXPECT_EQ(h.log().Count("AnimationSwitch needs two parts"), 1u);
    EXPECT_FALSE(helper->animationSwitcher) << "a text without a comma changes nothing";
}

TEST_F(SceneActionsTest, LoadingStopLeavesEveryChildOnButTheLoader) {
    Button* button = CreateButton(canvas, "BuyButton", "Buy");
    auto* actions = button->gameObject()->AddComponent<EditorHelperActions>();
    GameObject* loader = CreateUIObject("Loader", button->gameObject());
    GameObject* hiddenBefore = CreateUIObject("Badge", button->gameObject());
    // Hidden before loading starts, to show that stopping does not restore earlier states: it
    // switches on each child except the one named Loader.
    hiddenBefore->SetActive(false);

    actions->ButtonLoadingStart();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(loader->activeSelf());
    EXPECT_FALSE(button->gameObject()->Find("Text")->activeSelf());
    actions->ButtonLoadingStop();
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_TRUE(hiddenBefore->activeSelf()) << "every child but the loader, whatever it was before";
    EXPECT_TRUE(button->gameObject()->Find("Text")->activeSelf());

    // Without a button only the children change.
    auto* plain = CreateUIObject("Box", canvas)->AddComponent<EditorHelperActions>();
    GameObject* child = CreateUIObject("Content", plain->gameObject());
    // With no button on the object there is no interactable flag to change, and the action must
    // still work on the children.
    plain->PanelLoadingStart();
    EXPECT_FALSE(child->activeSelf());
    plain->PanelLoadingStop();
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(SceneActionsTest, TheHideClipsLastFrameRemovesThePanel) {
    // The helper sits on the panel and goes with it, so panel() can't be called after the clip
    // ends. The Ref can still be asked.
    Ref<GameObject> ref(panel());
    helper->PlayAnimationByMySelf("PanelHide");
    h.Advance(0.1);
    EXPECT_TRUE(ref);
    // The clip lasts 0.2 s. At 0.1 s the panel is still there, and at 0.3 s the clip has ended and
    // removed it.
    h.Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneActionsTest, ActionsByNameAsButtonsAndEventsBindThem) {
    h.engine().scenes().Register(kMap, "Map", [](Scene&) {});
    Button* link = CreateButton(canvas, "Link", "Site");
    RectTransform::Of(link->gameObject())->Place({0, 0}, {0, 0}, {10, 10}, {200, 80});
    // Binding stores the action's name and its text argument with the button, so a tap runs the
    // action as Invoke would.
    helper->Bind(link, "OpenURL", "https://example.org/pc");
    ASSERT_TRUE(h.Tap("Canvas/Link"));
    EXPECT_EQ(h.engine().device().OpenedURLs(), (std::vector<std::string>{"https://example.org/pc"}));

    // Names are passed as spelled here: the two raycast actions differ in the case of one letter.
    // An unknown name returns false.
    EXPECT_TRUE(helper->Invoke("DisableRaycasts"));
    EXPECT_FALSE(pcw::RayCastController::RayCastsEnabled());
    EXPECT_TRUE(helper->Invoke("EnableRayCasts"));
    EXPECT_TRUE(pcw::RayCastController::RayCastsEnabled());
    EXPECT_FALSE(helper->Invoke("NoSuchAction"));

    EXPECT_TRUE(helper->Invoke("DisableMySelf"));
    EXPECT_FALSE(panel()->activeSelf());
    // The helper still answers on an inactive object, otherwise a panel that switched itself off
    // could not be switched on again this way.
    EXPECT_TRUE(helper->Invoke("EnableMySelf"));
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_TRUE(helper->Invoke("DisableParent"));
    EXPECT_FALSE(canvas->activeSelf());
    helper->EnableParent();
    EXPECT_TRUE(canvas->activeSelf());

    // The scene index goes in the third argument, after the text. The load takes effect in the
    // next frame, so the frame has to run before the check.
    EXPECT_TRUE(helper->Invoke("LoadScene", "", kMap));
    h.Frames(1);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), kMap);
}

TEST_F(SceneActionsTest, PlayAnimationByTagFindsTheTaggedObject) {
    GameObject* other = CreateUIObject("Monitor", canvas);
    other->tag = "Monitor";
    other->AddComponent<engine::Animation>()->playAutomatically = false;
    h.Frames(1);
    // The text is the tag, a comma and the clip. The clip plays on the tagged object and not on
    // the helper's own panel.
    helper->PlayAnimationByTag("Monitor,A");
    EXPECT_EQ(h.ClipsPlayed("Canvas/Monitor"), (std::vector<std::string>{"A"}));
    helper->PlayAnimationByTag("NoSuchTag,A");
    EXPECT_EQ(h.log().Count("no animation on an object tagged NoSuchTag"), 1u);
}

TEST_F(SceneActionsTest, DeveloperAidsNeedTheDebugSetting) {
    h.engine().store().SetString("User", "{}");
    h.engine().store().SetString("UserHash", "abc");
    EditorHelperActions::ClearAllStoredKeys();
    helper->TestOutput();
    EXPECT_TRUE(h.engine().store().HasKey("User")) << "off by default";
    EXPECT_EQ(h.log().Count("TEST OUTPUT: "), 0u);

    pcw::DebugSettings::SetEnabled(true);
    // The same two calls as above, now with the setting on: the keys go, and the log count of 1
    // comes from this round alone.
    EditorHelperActions::ClearAllStoredKeys();
    helper->TestOutput();
    pcw::DebugSettings::SetEnabled(false);
    EXPECT_FALSE(h.engine().store().HasKey("User"));
    EXPECT_FALSE(h.engine().store().HasKey("UserHash"));
    EXPECT_EQ(h.log().Count("TEST OUTPUT: "), 1u);
}

// ---------------------------------------------------------------- keep across scenes

struct Counter : Behaviour {
    int value = 0;
};

TEST(KeepAcrossScenesTest, TheFirstObjectOfATagStaysAndLaterCopiesRemoveThemselves) {
    Harness h;
    for (int index : {kRoom, kMap})
        h.engine().scenes().Register(index, "Scene", [index](Scene&) {
            // The second scene creates nothing, so a hub found there can only be the one carried
            // over.
            if (index != kRoom) return;
            auto* hub = GameObject::Create("DataBase Hub");
            hub->tag = "DataBase";
            hub->AddComponent<Counter>();
            hub->AddComponent<EditorHelperActions>()->mode = EditorHelperMode::KeepAcrossScenes;
        });
    ASSERT_TRUE(h.engine().LoadSceneNow(kRoom));
    h.Frames(1);
    Ref<GameObject> first(h.engine().FindWithTag("DataBase"));
    ASSERT_TRUE(first);
    // A newly built hub starts at 0, so finding 7 at the end proves that the first object survived
    // and not a later copy.
    first->GetComponent<Counter>()->value = 7;

    // Each return to kRoom builds another hub with the same tag. Two frames let the load happen
    // and the extra copy remove itself, which brings the count back to 1.
    for (int index : {kMap, kRoom, kMap, kRoom}) {
        h.engine().LoadScene(index);
        h.Frames(2);
        ASSERT_TRUE(first) << "after scene " << index;
        EXPECT_EQ(h.engine().FindAllWithTag("DataBase").size(), 1u);
    }
    EXPECT_EQ(first->GetComponent<Counter>()->value, 7) << "the first keeps its state";
}

TEST(KeepAcrossScenesTest, EnableRayCastsOnStartSwitchesTapsOnWhenTheObjectStarts) {
    Harness h;
    pcw::RayCastController::DisableRayCasts();
    auto* o = GameObject::Create("Room Start");
    o->AddComponent<EditorHelperActions>()->EnableRayCastsOnStart = true;
    // Adding the component releases nothing yet: the hold ends when the object starts, in its
    // first frame.
    EXPECT_FALSE(pcw::RayCastController::RayCastsEnabled());
    h.Frames(1);
    EXPECT_TRUE(pcw::RayCastController::RayCastsEnabled());
}

} // namespace
