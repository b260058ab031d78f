/*
 * Actions reach this component by name: a bound button's tap and an animation event both go
 * through Invoke, which looks the name up in one table and calls the matching method on this
 * object. Most actions are thin calls into the engine or a controller, while the loading pairs
 * share SetLoading and the two-part texts share TwoParts. Start is separate from this path and
 * settles which copy of a tagged object survives a scene load.
 */
#include "shell/EditorHelperActions.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "core/Random.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "shell/DebugSettings.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using engine::GameObject;
using engine::Log;

// The first two parts of a text split at its commas; none (logged) without a comma.
std::optional<std::pair<std::string, std::string>> TwoParts(const std::string& text, const char* action) {
    // Only the first comma is required. "Open,Close,x" gives "Open" and "Close" and drops the
    // rest; spaces around a comma stay in the parts, and a part may be empty, as in "Open,".
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        Log::Write(std::string("[EDITOR HELPER] ") + action +
                   " needs two parts separated by a comma: " + engine::Excerpt(text, 80));
        return std::nullopt;
    }
    size_t end = text.find(',', comma + 1);
    return std::make_pair(
        text.substr(0, comma),
        text.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1));
}

engine::Animation* AnimationOf(const GameObject* o) {
    return o ? o->GetComponent<engine::Animation>() : nullptr;
}

// Whether the object, or an object above it, is about to go.
bool Leaving(const GameObject* o) {
    // The mark may sit on an ancestor alone, and the object goes with it, so the whole parent
    // chain is searched. A null object counts as not leaving.
    for (; o; o = o->parent())
        if (o->pendingDestroy()) return true;
    return false;
}

} // namespace

void EditorHelperActions::LoadScene(int buildIndex) {
    engine::Engine::Current().LoadScene(buildIndex);
}

void EditorHelperActions::ReloadScene() {
    engine::Engine::Current().ReloadScene();
}

void EditorHelperActions::OpenURL(const std::string& address) {
    engine::Engine::Current().device().OpenURL(address);
}

void EditorHelperActions::EnableMySelf() {
    gameObject()->SetActive(true);
}

void EditorHelperActions::DisableMySelf() {
    gameObject()->SetActive(false);
}

void EditorHelperActions::EnableParent() {
    if (GameObject* p = gameObject()->parent()) p->SetActive(true);
}

void EditorHelperActions::DisableParent() {
    if (GameObject* p = gameObject()->parent()) p->SetActive(false);
}

void EditorHelperActions::DestroyMySelf() {
    engine::Destroy(gameObject());
}

void EditorHelperActions::PlayAnimationByMySelf(const std::string& clip) {
    if (auto* a = AnimationOf(gameObject())) a->Play(clip);
}

void EditorHelperActions::PlayAnimationByMySelfImmidiately(const std::string& clip) {
    if (auto* a = AnimationOf(gameObject())) {
        // Stop comes first so that Play does not meet the same clip still running.
        a->Stop(clip);
        a->Play(clip);
    }
}

void EditorHelperActions::AnimationSwitch(const std::string& clips) {
    auto parts = TwoParts(clips, "AnimationSwitch");
    // Text without a comma returns before the flip, so a bad call does not disturb the
    // alternation.
    if (!parts) return;
    // With "Show,Hide" and the switch at its initial true, the first call plays "Show", the second
    // "Hide", the third "Show" again. The flip happens even when the object has no Animation to
    // play on.
    PlayAnimationByMySelf(animationSwitcher ? parts->first : parts->second);
    animationSwitcher = !animationSwitcher;
}

void EditorHelperActions::PlayAnimationByTag(const std::string& tagAndClip) {
    auto parts = TwoParts(tagAndClip, "PlayAnimationByTag");
    if (!parts) return;
    GameObject* tagged = engine::Engine::Current().FindWithTag(parts->first);
    engine::Animation* a = AnimationOf(tagged);
    // Covers both failures, since AnimationOf accepts a null object: nothing carries the tag, or
    // the object found has no Animation.
    if (!a) {
        Log::Write("[EDITOR HELPER] no animation on an object tagged " + engine::Excerpt(parts->first, 60));
        return;
    }
    a->Play(parts->second);
}

// Shared by the button and panel pairs. Starting hides the direct children and shows the loader;
// stopping does the reverse, which also shows children that were hidden before the start.
void EditorHelperActions::SetLoading(bool loading, bool withButton) {
    GameObject* me = gameObject();
    for (const auto& child : me->children())
        child->SetActive(!loading);
    // Comes after the loop, which has just given the loader the opposite state. The parent check
    // rejects a "Loader" found deeper in the tree, so that one is not touched.
    if (GameObject* loader = me->Find("Loader"); loader && loader->parent() == me) loader->SetActive(loading);
    // The panel actions pass false, so a Button on the same object keeps its interactable flag.
    if (withButton)
        if (auto* b = me->GetComponent<engine::Button>()) b->interactable = !loading;
}

void EditorHelperActions::ButtonLoadingStart() {
    SetLoading(true, true);
}
void EditorHelperActions::ButtonLoadingStop() {
    SetLoading(false, true);
}
void EditorHelperActions::PanelLoadingStart() {
    SetLoading(true, false);
}
void EditorHelperActions::PanelLoadingStop() {
    SetLoading(false, false);
}

void EditorHelperActions::EnableRayCasts() {
    RayCastController::EnableRayCasts();
}
void EditorHelperActions::DisableRaycasts() {
    RayCastController::DisableRayCasts();
}

void EditorHelperActions::OpenInDevelopmentPanel() {
    PrefabsController::InstantiateInDevelopmentPrefab();
}

void EditorHelperActions::OpenUpdateDescriptionPanel() {
    PrefabsController::InstantiateUpdateDescriptionPanelPrefab();
}

void EditorHelperActions::FixFriendsPanelLayoutGroup() {
    GameObject* canvas = engine::Engine::Current().Find("Canvas");
    if (canvas)
        for (const auto& b : canvas->behaviours())
            if (auto* fixer = dynamic_cast<FriendsPanelLayoutFixer*>(b.get())) {
                fixer->FixFriendsPanelLayoutGroup();
                return;
            }
    Log::Write("[EDITOR HELPER] no friends screen on \"Canvas\"");
}

void EditorHelperActions::ClearAllStoredKeys() {
    // The check comes before the store is touched, because the deletion covers every key and
    // nothing here can bring them back.
    if (!DebugSettings::Enabled()) {
        Log::Write("[EDITOR HELPER] ClearAllStoredKeys is a developer aid and is off");
        return;
    }
    engine::Engine::Current().store().DeleteAll();
    Log::Write("[EDITOR HELPER] every stored key deleted");
}

void EditorHelperActions::TestOutput() {
    if (!DebugSettings::Enabled()) return;
    Log::Write("TEST OUTPUT: " + std::to_string(Random::Shared().Int(0, 10000)));
}

// Each entry of the table takes the same three arguments and ignores those its action has no use
// for, so the caller need not know which kind it is calling. The result says only whether the name
// was found, not whether the action achieved anything.
bool EditorHelperActions::Invoke(const std::string& action, const std::string& text, int number) {
    using Self = EditorHelperActions;
    using Action = std::function<void(Self&, const std::string&, int)>;
    // Wraps a method without arguments in the table's common signature.
    auto plain = [](void (Self::*fn)()) {
        return Action([fn](Self& s, const std::string&, int) { (s.*fn)(); });
    };
    auto withText = [](void (Self::*fn)(const std::string&)) {
        return Action([fn](Self& s, const std::string& t, int) { (s.*fn)(t); });
    };
    // Built once, on the first call, and shared by every component. That works because an entry
    // holds no object and gets the component as its first argument. The keys are matched letter by
    // letter, odd spellings included, so a renamed key no longer answers to bindings and animation
    // events that use the old text.
    static const std::map<std::string, Action, std::less<>> actions = {
        {"LoadScene", [](Self& s, const std::string&, int n) { s.LoadScene(n); }},
        {"ReloadScene", plain(&Self::ReloadScene)},
        {"OpenURL", withText(&Self::OpenURL)},
        {"EnableMySelf", plain(&Self::EnableMySelf)},
        {"DisableMySelf", plain(&Self::DisableMySelf)},
        {"EnableParent", plain(&Self::EnableParent)},
        {"DisableParent", plain(&Self::DisableParent)},
        {"DestroyMySelf", plain(&Self::DestroyMySelf)},
        {"PlayAnimationByMySelf", withText(&Self::PlayAnimationByMySelf)},
        {"PlayAnimationByMySelfImmidiately", withText(&Self::PlayAnimationByMySelfImmidiately)},
        {"AnimationSwitch", withText(&Self::AnimationSwitch)},
        {"PlayAnimationByTag", withText(&Self::PlayAnimationByTag)},
        {"ButtonLoadingStart", plain(&Self::ButtonLoadingStart)},
        {"ButtonLoadingStop", plain(&Self::ButtonLoadingStop)},
        {"PanelLoadingStart", plain(&Self::PanelLoadingStart)},
        {"PanelLoadingStop", plain(&Self::PanelLoadingStop)},
        {"EnableRayCasts", plain(&Self::EnableRayCasts)},
        {"DisableRaycasts", plain(&Self::DisableRaycasts)},
        {"OpenInDevelopmentPanel", plain(&Self::OpenInDevelopmentPanel)},
        {"OpenUpdateDescriptionPanel", plain(&Self::OpenUpdateDescriptionPanel)},
        {"FixFriendsPanelLayoutGroup", plain(&Self::FixFriendsPanelLayoutGroup)},
        {"ClearAllStoredKeys", [](Self&, const std::string&, int) { ClearAllStoredKeys(); }},
        {"TestOutput", plain(&Self::TestOutput)},
    };
    auto it = actions.find(action);
    if (it == actions.end()) return false;
    it->second(*this, text, number);
    return true;
}

void EditorHelperActions::Bind(engine::Button* button, const std::string& action, const std::string& text,
                               int number) {
    if (!button) return;
    // The listener may still be called when this component is gone. It therefore holds a Ref and
    // looks the component up at each tap; an empty Ref makes the tap do nothing.
    engine::Ref<EditorHelperActions> ref(this);
    // The name, text and number are copied into the listener, so the caller's strings need not
    // outlive this call. An unknown name shows up at the tap, not while binding.
    button->onClick.AddListener(this, [ref, action, text, number] {
        if (EditorHelperActions* self = ref.get())
            if (!self->Invoke(action, text, number))
                Log::Write("[EDITOR HELPER] no action named " + engine::Excerpt(action, 60));
    });
}

bool EditorHelperActions::OnAnimationEvent(const engine::AnimationEvent& event) {
    return Invoke(event.function, event.stringParameter, event.intParameter);
}

void EditorHelperActions::Start() {
    // Stands before the mode check, so it also applies to components that are not kept, and to a
    // copy that removes itself below.
    if (EnableRayCastsOnStart) RayCastController::EnableRayCasts();
    if (mode != EditorHelperMode::KeepAcrossScenes) return;

    // The kept unit is the whole tree the component sits in.
    GameObject* mine = gameObject()->root();
    engine::Engine& e = engine::Engine::Current();
    // The count includes this tree's own root. Alone it is 1 and the tree is kept; when a kept
    // tree is already there it is 2 and the newcomer goes. If two start together, the first counts
    // 2 and is destroyed, and Leaving then takes it out of the second one's count, which is 1, so
    // one remains.
    int live = 0;
    e.ForEachObject(
        [&](GameObject* o) {
            if (o->tag == mine->tag && !Leaving(o)) ++live;
        },
        true);
    if (live < 2)
        e.KeepAcrossScenes(mine);
    else
        engine::Destroy(mine);
}

} // namespace pcw
