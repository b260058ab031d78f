#pragma once
// Actions that buttons and animation events bind to without a controller of their own: load a
// scene, open an address, switch objects on and off, play clips, loading states, the tap
// switch, and removing the own object at the end of a hide clip. In keep-across-scenes mode
// the first object of a tag outlives scene loads and later copies remove themselves.
// (The static utilities of the same family are in core/EditorHelper.h.)
#include <string>

#include "engine/GameObject.h"
#include "engine/anim/Animation.h"

namespace engine {
class Button;
}

namespace pcw {

enum class EditorHelperMode {
    None = 0,
    KeepAcrossScenes = 1,
};

// The screen that owns the friends layout implements this (on the object "Canvas").
class FriendsPanelLayoutFixer {
public:
    virtual ~FriendsPanelLayoutFixer() = default;
    virtual void FixFriendsPanelLayoutGroup() = 0;
};

class EditorHelperActions : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    EditorHelperMode mode = EditorHelperMode::None;
    bool EnableRayCastsOnStart = false;
    bool animationSwitcher = true; // AnimationSwitch plays the first clip next

    void LoadScene(int buildIndex);
    void ReloadScene();
    void OpenURL(const std::string& address);
    void EnableMySelf();
    void DisableMySelf();
    void EnableParent();
    void DisableParent();
    void DestroyMySelf();
    void PlayAnimationByMySelf(const std::string& clip);
    void PlayAnimationByMySelfImmidiately(const std::string& clip);
    // "first,second": plays one and flips animationSwitcher.
    void AnimationSwitch(const std::string& clips);
    // "tag,clip": plays the clip on the first object of the tag.
    void PlayAnimationByTag(const std::string& tagAndClip);
    void ButtonLoadingStart();
    void ButtonLoadingStop();
    void PanelLoadingStart();
    void PanelLoadingStop();
    void EnableRayCasts();
    void DisableRaycasts();
    void OpenInDevelopmentPanel();
    void OpenUpdateDescriptionPanel();
    void FixFriendsPanelLayoutGroup();
    // Developer aids: only with DebugSettings on.
    static void ClearAllStoredKeys();
    void TestOutput();

    // Runs an action by name, as an animation event or a bound button does: the text argument
    // for the text actions, the number for LoadScene. False (logged) for an unknown name.
    bool Invoke(const std::string& action, const std::string& text = "", int number = 0);
    // Binds a button's tap to an action of this component.
    void Bind(engine::Button* button, const std::string& action, const std::string& text = "",
              int number = 0);

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
    void Start() override;

private:
    void SetLoading(bool loading, bool withButton);
};

} // namespace pcw
