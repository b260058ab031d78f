#pragma once
// What the rest of the game reads of the tutorial: whether it runs, and the tag of its object.
// The tutorial itself (its stages and FinishTutorial) belongs to the tutorial subsystem.
#include <string_view>

#include "core/GameSession.h"

namespace pcw {

class TutorialController {
public:
    // True while the tutorial runs: long presses act as taps, the main room holds back its hints
    // and start-up dialogs. Lives for the whole run (the session); never saved.
    static bool& isPlaying() { return GameSession::Current().Part<TutorialRun>().isPlaying; }

    // The tag of the object that carries the tutorial.
    static constexpr std::string_view kTag = "TutorialSystem";

private:
    struct TutorialRun {
        bool isPlaying = false;
    };
};

} // namespace pcw
