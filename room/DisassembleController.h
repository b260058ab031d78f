#pragma once
// The disassembly panel (registry template "DisassemblePanel"): the hardware of the PC on the desk
// as item buttons, each opening the part's card; the confirm button puts every part back into the
// inventory unchanged, removes the PC, saves and rebuilds the room. A customer's PC (given with an
// order) cannot be taken apart.
//
// The panel keeps the PC's index and hash, and finds the PC again by its hash whenever it acts: if
// the PC is gone, or the list changed under the panel, it never takes apart another PC.
#include <string>

#include "engine/GameObject.h"
#include "room/MainController.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;
struct Inventory;

class DisassembleController : public engine::Behaviour, public ActivePCPanel {
public:
    static constexpr const char* kTemplate = "DisassemblePanel";
    static constexpr const char* kHideClip = "DisassemblePanelHide";

    engine::Ref<engine::GameObject> Content;    // the part buttons
    engine::Ref<engine::GameObject> SellButton; // confirm
    int PCID = -1;
    std::string PCHash; // hwHash of the PC at PCID when the panel was opened

    void Initialize(int pcid) override;
    void ShowItems() override;
    void Disassemble();
    void Close();

    // The panel's PC now: its index in the player's PCs (-1 when it is gone) and the record.
    int ActivePCIndex() const;
    PC* ActivePC() const;

    // Appends the PC's hardware to the inventory lists, as they are, in the PC's order.
    static void ReturnParts(PC&& pc, Inventory& inventory);

    void Start() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool closing_ = false;
};

} // namespace pcw
