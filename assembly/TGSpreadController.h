#pragma once
// The thermal-grease panel, shown once the workshop accepts a CPU: the player picks a grease of the
// working inventory and paints it over the CPU piece by piece (press and drag); each portion uses up
// grease, less with a higher spreading skill. Confirm writes a copy of the grease and the covered
// share onto the working PC's CPU. Nothing is saved here: construction carries the grease left in
// each tube into the record by hash, and drops a used-up one.
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace pcw {

class BuildingController;
struct ThermalGrease;

class TGSpreadController : public engine::Behaviour {
public:
    static constexpr const char* kHideClip = "TGSpreadPanelHide";
    static constexpr const char* kPieceClip = "TGPieceShow";

    engine::Color IdleColor;
    engine::Color ActiveColor;
    float CPUSpreadArea = 0;
    bool SpreadingAllowed = false;
    engine::Ref<BuildingController> buildingController;
    engine::Ref<engine::GameObject> TGListContent;
    engine::Ref<engine::GameObject> TGInfoPanel;
    engine::Ref<engine::GameObject> INTOLImage;
    engine::Ref<engine::GameObject> RMDImage;
    engine::Ref<engine::GameObject> Pieces; // "CPU/TGPieces"
    engine::Ref<engine::Text> UsedText;
    engine::Ref<engine::Text> CPUAreaText;
    // The hwHash of the selected grease of the working inventory; empty when none is selected.
    std::string activeTG;

    // Every time the panel shows: no selection, the CPU's picture, the tiles, no paint.
    void OnEnable() override;
    void ShowTGList();
    void SelectTG(const std::string& hash);
    void DeselectTG();
    // A tile's long press, or the card's button: deselect the grease, or switch to it.
    void Toggle(const std::string& hash);
    void ClearSpread();
    void CalculateSpreadArea();
    void DrawTGPiece(const std::string& childName);
    void Confirm();

    int PaintedCount() const;
    // The selected grease in the working inventory; null when none is selected or it is gone.
    ThermalGrease* ActiveGrease() const;

    // What one portion costs at a skill fraction s: 0.1 + 0.1 x (1 - s).
    static float PortionCost(float skill);
    // A share or amount cut toward zero, then "%": 3/7 reads "42%".
    static std::string Percent(float value);

private:
    engine::GameObject* Tile(const std::string& hash) const;
};

// On a piece: paints it while the primary pointer is held down (the press itself, or the pointer
// entering it while held).
class TGSpreadDrawer : public engine::Behaviour, public engine::UIPointerHandler {
public:
    engine::Ref<TGSpreadController> tgSpredController;
    void Draw();
    void OnPointerDown(const engine::PointerEventData&) override { Draw(); }
    void OnPointerEnter() override { Draw(); }
};

// On the pieces' parent: a press that drags across the CPU paints each piece it passes over.
class TGSpreadBrush : public engine::Behaviour, public engine::UIPointerHandler {
public:
    bool WantsPress() const override { return false; }
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const engine::PointerEventData& e) override { PaintAt(e); }
    void OnDrag(const engine::PointerEventData& e) override { PaintAt(e); }

private:
    void PaintAt(const engine::PointerEventData& e);
};

} // namespace pcw
