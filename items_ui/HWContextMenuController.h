#pragma once
// The item card's controller, one per open card (template "HWContextMenuPrefab", root
// "HWContextMenu"): fills the card for one item (header in the rarity colour, icon or 3D view, wear
// bar, stars, specification rows, purpose row), fades the rows in, runs the mode's action and closes.
//
// The card holds taps on 3D objects off from its first frame until Close, as a hold of its own, so
// closing it over another modal panel (the online shop, the disassembly list) leaves them off.
// Once Close has begun, the card's buttons do nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/HDD.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "items_ui/HWContextMenuRows.h"

namespace engine {
class Engine;
}

namespace pcw {

class HWItemRendererHandler;
class MenuQuantityController;

class HWContextMenuController : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "HWContextMenuPrefab";
    static constexpr const char* kRootName = "HWContextMenu";
    static constexpr const char* kPanel = "HWContextMenuPanel";
    static constexpr const char* kHideClip = "HWContextMenuHide";
    static constexpr const char* kRowClip = "CanvasAlpha1";
    // The row templates, copied under HWSpecifications.
    static constexpr const char* kRowTemplate = "HWSpecification";
    static constexpr const char* kPurposeTemplate = "HWPurpose";

    float specificationLinesStartAnimationDelay = 0.2f;
    float specificationLinesAnimationDelay = 0.06f;
    engine::Ref<engine::Image> HWIcon;
    engine::Ref<engine::RawImage> RawIcon;
    engine::Ref<engine::Image> FadePanel;
    engine::Ref<engine::Image> HeaderPanel;
    engine::Ref<engine::Text> HeaderText;
    engine::Ref<engine::Image> WearScale;
    std::vector<engine::Ref<engine::Image>> Stars;
    engine::Ref<engine::GameObject> HWSpecifications;
    std::string HWSpecification = kRowTemplate;
    std::string HWPurpose = kPurposeTemplate;
    std::string HWItemRenderer = "HWItemRenderer";
    std::vector<engine::Ref<engine::GameObject>> hwSpecifications;
    // onOpen is the run's: see OnOpen.
    engine::Ref<engine::GameObject> HWItemRendererInstance;
    Action submitButtonAction;
    // The maker's logo under the picture (hardware only).
    engine::Ref<engine::Image> ManufacturerLogo;

    // The open hook, shared by every card (the tutorial's); an empty action clears it.
    static void OnOpen(Action onOpen);
    static const Action& onOpen();

    void GenerateHWContextMenu(const PCCase& item);
    void GenerateHWContextMenu(const MotherBoard& item);
    void GenerateHWContextMenu(const CPU& item);
    void GenerateHWContextMenu(const VideoCard& item);
    void GenerateHWContextMenu(const RAM& item);
    void GenerateHWContextMenu(const HDD& item);
    void GenerateHWContextMenu(const SSD& item);
    void GenerateHWContextMenu(const PowerSupply& item);
    void GenerateHWContextMenu(const Cooler& item);
    void GenerateHWContextMenu(const ThermalGrease& item);
    void GenerateHWContextMenu(const OS& item);
    void GenerateHWContextMenu(const OSProgram& item);

    // Runs the stored action (none: nothing); never closes the card.
    void SubmitButton();
    // The mode's action button: its action, then Close.
    void SubmitAndClose();
    // Plays the hide clip, whose end removes the card, and lets go of the card's hold on taps.
    void Close();
    void DestroyRenderer();
    void SellItem() {}
    void DeleteItem() {}
    void GiftItem() {}
    // The 3D view for this card, unless energy saving is on.
    void InstantiateRenderer();
    void StartSpecificationLinesAnimation();

    bool closing() const { return closing_; }
    // This card's quantity box (null when the template has none).
    MenuQuantityController* quantityBox() const;
    HWItemRendererHandler* renderer() const;

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplates(engine::Engine& engine);

private:
    template <class T> void Fill(const T& item, const HWSpecificationsList& rows, const char* purpose);
    // Shows the model when the view exists; else the flat icon.
    void ShowPicture(const std::string& itemType, int iconIndex);
    void ShowPicture(const std::string& itemType, const std::string& iconPath);
    void ShowPictureDone(bool rendered);
    engine::Routine FadeRows();
    bool closing_ = false;
    engine::RoutineId fade_ = 0;
};

} // namespace pcw
