#pragma once
// The privacy consent panel, which the main room opens while the record's consent flag is false.
// Its page is bundled with the game (assets/privacy.html) and opened in the desktop's browser.
#include <functional>
#include <string>

#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class PrivacyPolicyController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "PrivacyPolicyPrefab";
    static constexpr const char* kPanelName = "PrivacyPolicyPanel";
    static constexpr const char* kHideClip = "PrivacyPolicyHide";
    static constexpr const char* kShowClip = "PrivacyPolicyShow";
    static constexpr const char* kPage = "privacy.html";

    // The page's address; empty: the bundled page (set when the panel wakes).
    std::string privacyPolicyURL;
    std::function<void()> onAccept;

    void OnAccept(std::function<void()> action) { onAccept = std::move(action); }
    // The accept button: sets the flag, saves, hides the panel, gives taps on 3D objects back,
    // then runs onAccept. A second tap does nothing.
    void AcceptPrivacyPolicy();
    // The more-information button: opens the page outside the game.
    void ShowMoreInformation();

    // The bundled page's file address (allowed as the one file address the device opens); empty
    // when the page is missing.
    static std::string BundledPageAddress();

    void Awake() override;
    void Start() override;

private:
    bool accepted_ = false;
};

// Registers the panel's template ("PrivacyPolicyPrefab") and its clips.
void RegisterPrivacyPolicyPanel(engine::Engine& engine);

} // namespace pcw
