#pragma once
// The instant-sale panel (registry template "SellPCPanel"), opened by the room's sell action for the
// PC on the desk: the PC's hardware as item buttons, each opening the part's card, and the sell
// button with the instant-sale price. Selling removes the PC (found again by its hash), pays, saves
// and rebuilds the room; the button takes no second tap.
#include <string>

#include "engine/GameObject.h"
#include "room/MainController.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;

class SellPCController : public engine::Behaviour, public ActivePCPanel {
public:
    static constexpr const char* kTemplate = "SellPCPanel";
    static constexpr const char* kHideClip = "DisassemblePanelHide";

    engine::Ref<engine::GameObject> Content;    // the part buttons
    engine::Ref<engine::GameObject> SellButton; // children "Content" (with "Value") and "LoadingCircle"
    int PCID = -1;
    std::string PCHash; // hwHash of the PC at PCID when the panel was opened

    void Initialize(int pcid) override;
    void ShowItems() override;
    void Sell();
    void Close();

    // The panel's PC now, found by its hash; null when it is gone.
    PC* ActivePC() const;
    int ActivePCIndex() const;

    void Start() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool sold_ = false;
    bool closing_ = false;
};

} // namespace pcw
