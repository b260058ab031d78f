#pragma once
// What the rest of the game reads of the tutorial: whether it runs, and the tag of its object.
// The tutorial itself (its stages and FinishTutorial) belongs to the tutorial subsystem.
#include <string_view>

namespace pcw {

class TutorialController {
public:
    // True while the tutorial runs: long presses act as taps, the main room holds back its hints
    // and start-up dialogs. Lives for the whole run; never saved.
    static inline bool isPlaying = false;

    // The tag of the object that carries the tutorial.
    static constexpr std::string_view kTag = "TutorialSystem";
};

} // namespace pcw
