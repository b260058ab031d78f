#pragma once
// The PC picker (registry template "PCSelectPanel"): the PCs of the room, one entry each, and the
// chosen one handed to the caller (the own shop, the mining farm). By default a customer's PC and a
// PC that mines cannot leave the room this way: their entries answer with the matching popup.
#include <functional>
#include <string>

#include "economy/SellPCCommand.h"
#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;

class PCSelectController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "PCSelectPanel";
    static constexpr const char* kHideClip = "PCSelectPanelHide";
    static constexpr const char* kEntryTemplate = "PCSelectEntry";

    // Gets a copy of the chosen PC: the caller finds it again by its hash.
    std::function<void(const PC&)> onSelect;
    // Why an entry cannot be chosen (a popup key; empty: it can). None: every PC can.
    std::function<std::string(const PC&)> refusal = SellPCCommand::RefusalFor;
    engine::Ref<engine::GameObject> MainPanel; // the entries
    engine::Ref<engine::GameObject> NoOnePC;   // shown when the room has no PC
    std::string PCButtonPrefab = kEntryTemplate;

    void Initialize(std::function<void(const PC&)> onSelect);
    void GenerateUI();
    // The entry of the PC with this hash was tapped.
    void Select(const std::string& pcHash);
    void Close();
    void CloseImmidiately();

    void Start() override;
    // A new picker under "Canvas"; null when the scene has none.
    static PCSelectController* Open(std::function<void(const PC&)> onSelect);
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool closing_ = false;
};

} // namespace pcw
