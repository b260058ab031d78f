#pragma once
// The overview panel (registry template "OverviewPanel"): the hardware parts of the PC on the desk as
// item buttons, each opening the part's card in mode Overview, which only shows it. It changes nothing
// in the record. A random PC may lack a part: only the parts the PC has get a button.
//
// The panel keeps the PC's index and hash and finds the PC again by its hash whenever it acts.
#include <string>

#include "engine/GameObject.h"
#include "room/MainController.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;

class OverviewController : public engine::Behaviour, public ActivePCPanel {
public:
    static constexpr const char* kTemplate = "OverviewPanel";
    static constexpr const char* kHideClip = "OverviewPanelHide";

    engine::Ref<engine::GameObject> Content;
    int PCID = -1;
    std::string PCHash; // hwHash of the PC at PCID when the panel was bound

    void Initialize(int pcid) override;
    void ShowItems() override;
    void Close();

    // The bound PC now, for immediate use; null when it is gone.
    PC* ActivePC() const;
    // A part's card in mode Overview; nothing when the PC no longer holds the part.
    template <class T> void OpenCard(const std::string& hwHash) const;

    void Start() override;
    // The template and the PC menu's overview button.
    static void Register(engine::Engine& engine);

private:
    bool closing_ = false;
};

} // namespace pcw
