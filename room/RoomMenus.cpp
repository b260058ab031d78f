/*
 * Keeps the buttons that subsystems register for the main menu and the PC menu, and opens the
 * panels behind them. Entries are stored in registration order and sorted only in the copies
 * handed out. The actions made by OpenPanel and OpenPCPanel hold just a template name, which is
 * looked up when the button is used.
 */
#include "room/RoomMenus.h"

#include <algorithm>

#include "engine/Log.h"
#include "room/MainController.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

// Replacing in place keeps the entry's rank among others of equal order. Adding a new one may move
// the vector's storage, so pointers from the Find functions must not be kept across an add.
template <class Entry> void AddOrReplace(std::vector<Entry>& entries, Entry entry) {
    for (Entry& e : entries)
        if (e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    entries.push_back(std::move(entry));
}

// Sorts its own copy. The sort is stable: A, B and C with orders 20, 10 and 20 come out as B, A,
// C.
template <class Entry> std::vector<Entry> ByOrder(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return entries;
}

template <class Entry> const Entry* FindIn(const std::vector<Entry>& entries, const std::string& name) {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace

// Created on first use, so whichever subsystem registers first brings the registry into being.
RoomMenus& RoomMenus::Of(engine::Engine& engine) {
    if (auto* menus = engine.GetSystem<RoomMenus>()) return *menus;
    return *engine.AddSystem(std::make_unique<RoomMenus>());
}

RoomMenus& RoomMenus::Current() {
    return Of(engine::Engine::Current());
}

void RoomMenus::AddMainMenuEntry(MainMenuEntry entry) {
    AddOrReplace(mainMenu_, std::move(entry));
}

void RoomMenus::AddPCMenuEntry(PCMenuEntry entry) {
    AddOrReplace(pcMenu_, std::move(entry));
}

std::vector<MainMenuEntry> RoomMenus::MainMenuEntries() const {
    return ByOrder(mainMenu_);
}

std::vector<PCMenuEntry> RoomMenus::PCMenuEntries() const {
    return ByOrder(pcMenu_);
}

const MainMenuEntry* RoomMenus::FindMainMenuEntry(const std::string& name) const {
    return FindIn(mainMenu_, name);
}

const PCMenuEntry* RoomMenus::FindPCMenuEntry(const std::string& name) const {
    return FindIn(pcMenu_, name);
}

std::function<void()> RoomMenus::OpenPanel(std::string templateName) {
    return [templateName = std::move(templateName)] { OpenRoomPanel(templateName); };
}

std::function<void(int)> RoomMenus::OpenPCPanel(std::string templateName, bool showItems) {
    return [templateName = std::move(templateName), showItems](int pcIndex) {
        OpenActivePCPanel(templateName, pcIndex, showItems);
    };
}

engine::GameObject* OpenRoomPanel(const std::string& templateName) {
    engine::GameObject* canvas = engine::Engine::Current().Find("Canvas");
    // A missing canvas ends the same way as a missing template, with the same log line.
    Prefab* prefab = PrefabsController::Get(templateName);
    if (!prefab || !canvas) {
        engine::Log::Write("[MAIN ROOM] No " + templateName + " in this build");
        return nullptr;
    }
    return PrefabsController::InstantiatePrefab(prefab, canvas, false);
}

ActivePCPanel* OpenActivePCPanel(const std::string& templateName, int pcIndex, bool showItems) {
    engine::GameObject* panel = OpenRoomPanel(templateName);
    if (!panel) return nullptr;
    ActivePCPanel* controller = nullptr;
    // Takes the first behaviour that is an ActivePCPanel. Each failed cast sets controller back to
    // null, so it is null after a search without a match.
    for (auto* b : panel->GetComponentsInChildren<engine::Behaviour>(true))
        if ((controller = dynamic_cast<ActivePCPanel*>(b))) break;
    if (!controller) return nullptr;
    // The index is handed over before ShowItems, so the panel knows its PC by the time it lists
    // anything.
    controller->Initialize(pcIndex);
    if (showItems) controller->ShowItems();
    return controller;
}

} // namespace pcw
