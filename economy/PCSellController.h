#pragma once
// The sale dialog (registry template "PCSellPanel"): one PC with its parts and its instant-sale
// price, a price field whose colour grades the typed price by the own shop's buyer's chance, and in
// sale mode a sell button (the price for a new listing), in listing mode an edit and a stop button
// (reprice or take back a listing). Prices are read strictly: anything but a finite number of zero or
// more is refused with the error popup.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/PC.h"
#include "core/PCLot.h"
#include "engine/Color.h"
#include "engine/GameObject.h"

namespace engine {
class Engine;
class InputField;
class Text;
class Image;
} // namespace engine

namespace pcw {

class PCSellController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "PCSellPanel";
    static constexpr const char* kHideClip = "PCSellPanelHide";
    // Part lines beyond this many give way to one "other" line.
    static constexpr int kMaxPartLines = 13;

    PC activePC; // a copy: the caller finds its PC again by hash
    std::function<void(float)> onSell;
    std::function<void(float)> onEdit;
    std::function<void()> onStop;
    // By OwnShopProductAffordability: Low, Medium, High.
    std::array<engine::Color, 3> EstimatedAffordabilityColors{engine::Color::RGBA8(229, 57, 53),
                                                              engine::Color::RGBA8(251, 192, 45),
                                                              engine::Color::RGBA8(67, 160, 71)};

    engine::Ref<engine::Image> CaseIcon;
    engine::Ref<engine::GameObject> HWListPanel;
    engine::Ref<engine::GameObject> SellButton, EditButton, StopButton;
    engine::Ref<engine::InputField> PriceInputField;
    engine::Ref<engine::Text> InstantlyPrice;
    engine::Ref<engine::Image> AffordabilityIndicator;
    std::string MBLinePrefab = "PCMenuMBLine", CPULinePrefab = "PCMenuCPULine",
                RAMLinePrefab = "PCMenuRAMLine", GPULinePrefab = "PCMenuGPULine",
                DiskLinePrefab = "PCMenuDiskLine", PSLinePrefab = "PCMenuPSLine",
                CoolerLinePrefab = "PCMenuCoolerLine", OtherPrefab = "PCMenuOther";

    // Sale mode.
    void Initialize(const PC& pc, std::function<void(float)> onSell);
    // Listing mode, for the listing's PC.
    void Initialize(const PCLot& lot, std::function<void(float)> onEdit, std::function<void()> onStop);
    void GenerateHWList();
    void OnPriceChange();
    void Sell();
    void Edit();
    void Stop();
    void Close();

    // A price as the player typed it: a finite number of zero or more, the whole text and nothing
    // else; none otherwise.
    static std::optional<float> ParsePrice(const std::string& text);

    void Start() override;
    static PCSellController* Open();
    static void RegisterTemplates(engine::Engine& engine);

private:
    void Fill(bool listing);
    // The typed price, or none (the popup shown for bad text; nothing for an empty field).
    std::optional<float> ReadPrice();
    bool closing_ = false;
};

} // namespace pcw
