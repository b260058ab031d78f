#pragma once
// The room's registry of menu entries: the buttons of the main menu and of the PC menu. Each
// subsystem adds its own from its Register function, so the room names no panel of theirs:
//   RoomMenus::Of(engine).AddMainMenuEntry({"OrdersButton", "Orders", LanguageKey("mainMenuOrders"), 20,
//                                           RoomMenus::OpenPanel("OrdersPanel")});
//   RoomMenus::Of(engine).AddPCMenuEntry({"SellButton", "Sell", LanguageKey("pcMenuSell"), 60,
//                                         RoomMenus::OpenPCPanel("SellPCPanel", true)});
// Every build of the room shows one button per entry; a button whose entry is not registered is not
// there. The world map's buildings take their parts through WorldMapHooks (WorldMapScene.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace pcw {

class ActivePCPanel;

// A button of "Canvas/MainMenu".
struct MainMenuEntry {
    MainMenuEntry() = default;
    MainMenuEntry(std::string name, std::string label, std::string key, int order,
                  std::function<void()> open = {})
        : name(std::move(name)), label(std::move(label)), key(std::move(key)), order(order),
          open(std::move(open)) {}

    std::string name;  // the button's object name
    std::string label; // shown until the language is loaded
    std::string key;   // the label's translation key
    // Left to right; entries of one order keep their registration order. The room's own stand at
    // 110 ("InDevelopmentButton") and 120 ("WorldMapButton").
    int order = 0;
    std::function<void()> open;
    int scene = -1; // without open: the build index a tap loads, through the scene action LoadScene
    // A first-open hint: once the tutorial is passed, each room start plays the clip on the button
    // while the key is absent; opening the entry stores 1 under the key and stops the clip.
    std::string hintClip;
    std::string openedKey;
};

// A button of "Canvas/PCContextMenu/Info/Actions", above the back button.
struct PCMenuEntry {
    PCMenuEntry() = default;
    PCMenuEntry(std::string name, std::string label, std::string key, int order,
                std::function<void(int pcIndex)> open = {})
        : name(std::move(name)), label(std::move(label)), key(std::move(key)), order(order),
          open(std::move(open)) {}

    std::string name;
    std::string label;
    std::string key;
    int order = 0; // top to bottom; the room's own "DisassembleButton" stands at 50
    // Called with the index of the PC on the desk, never without one.
    std::function<void(int pcIndex)> open;
};

class RoomMenus final : public engine::EngineSystem {
public:
    // The engine's registry; it goes with the engine.
    static RoomMenus& Of(engine::Engine& engine);
    static RoomMenus& Current();

    // An entry of the same name is replaced, in its place.
    void AddMainMenuEntry(MainMenuEntry entry);
    void AddPCMenuEntry(PCMenuEntry entry);
    // By order.
    std::vector<MainMenuEntry> MainMenuEntries() const;
    std::vector<PCMenuEntry> PCMenuEntries() const;
    // Null for a name that is not registered.
    const MainMenuEntry* FindMainMenuEntry(const std::string& name) const;
    const PCMenuEntry* FindPCMenuEntry(const std::string& name) const;

    // The common actions: a copy of a registry template under "Canvas", and a panel for the PC on
    // the desk (ActivePCPanel: Initialize with the PC's index, then ShowItems when asked).
    static std::function<void()> OpenPanel(std::string templateName);
    static std::function<void(int pcIndex)> OpenPCPanel(std::string templateName, bool showItems);

private:
    std::vector<MainMenuEntry> mainMenu_;
    std::vector<PCMenuEntry> pcMenu_;
};

// Copies the registry's template under "Canvas"; null (logged) when this build has none.
engine::GameObject* OpenRoomPanel(const std::string& templateName);
// The same, then hands the copy's ActivePCPanel the PC's index, and asks it to show its items.
ActivePCPanel* OpenActivePCPanel(const std::string& templateName, int pcIndex, bool showItems);

} // namespace pcw
