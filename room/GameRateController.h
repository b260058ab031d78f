#pragma once
// The rating prompt (registry template "RatePanel"): five stars. Five stars open the game's store
// page; fewer show a line asking what to improve. The order service shows it once per installation
// through Show, which sets the local key "GameRated".
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class GameRateController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "RatePanel";
    static constexpr const char* kHideClip = "RatePanelHide";
    static constexpr const char* kRatedKey = "GameRated";
    static constexpr const char* kDefaultRateURL = "https://pcworkshop.example/store";

    engine::Color ActiveStarColor = engine::Color::RGBA8(255, 193, 7);
    engine::Color NonActiveStarColor = engine::Color::RGBA8(207, 216, 220);
    std::string RateURL = kDefaultRateURL;
    std::vector<engine::Ref<engine::GameObject>> Stars; // images, in order
    engine::Ref<engine::GameObject> Description;
    engine::Ref<engine::GameObject> CloseIcon;

    // starsCount: the position of the tapped star, 1 for the first.
    void SetStars(int starsCount);
    void Close();

    // Opens the prompt under "Canvas" and marks the installation as asked; null when the scene has
    // no canvas or registry.
    static engine::GameObject* Show();
    static bool WasShown();

    static void RegisterTemplates(engine::Engine& engine);

private:
    bool closing_ = false;
};

} // namespace pcw
