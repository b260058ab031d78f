#pragma once
// The registration panel of the loading scene: a new player types a nickname, then picks an
// avatar; the panel hands the new record to the loader when its hide clip ends.
//
// A nickname becomes a cloud key (the nickname search node), so besides the panel's list of
// refused symbols it may hold none of the characters a key cannot hold, no control character,
// no blank at either end, and 2 to 20 characters. It is shown to other players too, so it holds
// only characters the game's font can draw (NicknameCharacterIsDrawable). A refusal names its
// reason; typing past the 20th character keeps the 20 and says the limit is reached. The avatar
// step has a back button (and the back key) to the nickname.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "player/User.h"

namespace engine {
class InputField;
}

namespace pcw {

class Registration : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view kDefaultNotAllowedSymbols = ":;<=>?@~.!\"'/,&^%";
    // Characters a cloud key cannot hold, refused whatever the setting says.
    static constexpr std::string_view kCloudKeySymbols = "#$[]";
    static constexpr int kMinLength = 2;  // characters (code points)
    static constexpr int kMaxLength = 20; // characters (code points)
    static constexpr int kAvatarCount = 12;

    static constexpr const char* kNextStepClip = "RegistrationNextStep";
    static constexpr const char* kPreviousStepClip = "RegistrationPreviousStep";
    static constexpr const char* kHideClip = "RegistrationHide";
    static constexpr const char* kShowClip = "RegistrationShow";
    static constexpr const char* kFinishEvent = "FinishRegistration";

    std::string notAllowedSymbolsInNickName{kDefaultNotAllowedSymbols};
    engine::Ref<engine::InputField> NicknameInputField;
    std::function<void(User)> onEndRegistration;
    std::optional<User> registratingUser;

    // Keeps the callback; the panel is already shown.
    void StartRegistration(std::function<void(User)> onEnd);
    // The next button: a good nickname makes the record and moves on to the avatars; a bad one
    // shows the native dialog and the panel stays.
    void SetNickname();
    bool isAllowedNickname(const std::string& nickname) const;
    // An avatar button: sets the avatar, then closes the panel.
    void SelectAvatar(int index);
    // The avatar step's back button: back to the nickname, as typed, to change it.
    void BackToNickname();
    // Keeps the field at the length limit and shows the hint of the limit while it is reached.
    void OnNicknameChanged(const std::string& text);
    // Plays "RegistrationHide", whose end calls FinishRegistration.
    void Close();
    // Hands the record to onEndRegistration, then removes the panel.
    void FinishRegistration();

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

    // Why a nickname is refused (None: it is not).
    enum class Refusal { None, TooShort, TooLong, BlankAtEnd, NotAllowedCharacter, NotDrawable, NotText };
    struct Check {
        Refusal refusal = Refusal::None;
        std::string character; // the character refused (NotAllowedCharacter, NotDrawable)
    };
    static Check CheckNickname(std::string_view nickname, std::string_view notAllowedSymbols);
    // The refusal's reason in the language in use (empty for None).
    static std::string RefusalText(const Check& check);
    // The rule itself, for any list of refused symbols.
    static bool IsAllowedNickname(std::string_view nickname, std::string_view notAllowedSymbols);
    // Whether the window's font (DejaVu Sans) has the character: the Latin, Greek and Cyrillic
    // letters and the common signs. Emoji and the other scripts are refused rather than drawn as
    // boxes.
    static bool NicknameCharacterIsDrawable(char32_t c);

private:
    bool closing_ = false;
    bool finished_ = false;
    bool limitShown_ = false;
};

// Turns the panel's next button about the axis facing the viewer, `speed` degrees a second.
class RegistrationNextButtonRolling : public engine::Behaviour {
public:
    float speed = 45;
    void Update() override;
};

// The panel as the loading scene holds it (hidden), under the parent.
engine::GameObject* BuildRegistrationPanel(engine::GameObject* parent);
// The panel's clips.
void RegisterRegistrationClips(engine::AnimationClips& clips);

} // namespace pcw
