#pragma once
// The information panel of the main room: the player's level in its colour, reputation, experience
// against the level's threshold (text and bar), dollars and bitcoin as plain text. The header's info
// button fills and shows it.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pcw {

class InformationPanelController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "InformationPanel";

    engine::Ref<engine::Image> userLevelImage;
    engine::Ref<engine::Text> userLevelName;
    engine::Ref<engine::Text> reputationValue;
    engine::Ref<engine::Text> expValue;
    engine::Ref<engine::Slider> expIndicator; // 0 to 1
    engine::Ref<engine::Text> dollarsValue;
    engine::Ref<engine::Text> bitcoinValue;

    // Fills the panel from the record's current values.
    void GenerateInfoPanel();
    // Shows the panel filled; hides it.
    void Open();
    void Close();

    // The panel under the canvas (hidden) and its button at the end of the header row.
    static InformationPanelController* Build(engine::GameObject* canvas, engine::GameObject* headerRow);
};

} // namespace pcw
