#pragma once
// Types a text out letter by letter. The letters not yet shown stay in the text, drawn fully
// transparent, so the text keeps its final layout while it is revealed.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace pcw {

class TextAnimation : public engine::Behaviour {
public:
    static constexpr const char* kHiddenOpen = "<color=\"#0000\">";
    static constexpr const char* kHiddenClose = "</color>";

    bool playOnStart = false;
    float startPause = 0;                    // seconds
    float charInterval = 0;                  // seconds
    std::string text;                        // the full text
    engine::Ref<engine::Text> textComponent; // taken at start

    // Starts a typewriter run (a second one runs beside the first).
    void StartAnimation();
    // The text as shown with its first shownBytes bytes visible (a character boundary).
    static std::string Revealed(const std::string& full, size_t shownBytes);

    void Start() override;

private:
    engine::Routine Typewriter();
};

} // namespace pcw
