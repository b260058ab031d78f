#pragma once
// The registry of panel and toast templates, on the scene object "Prefabs Controller". Each
// subsystem names its panels and toasts here from its own registration (Register below), so no
// list in the shell names every panel. When a scene is built the registry holds one entry for each
// named template that is registered, so a panel that is not built yet yields none. Openers copy a
// template under a parent (as a rule "Canvas") and hand the copy's controller its data.
#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {
class Engine;
}

namespace pcw {

// One template of the registry: the engine template it copies, and what a builder has written
// into it (GenerateHWButtonPrefab and the like), applied to every copy made from now on.
struct Prefab {
    std::string name; // empty: no template
    std::function<void(engine::GameObject&)> fill;
    bool empty() const { return name.empty(); }
};

class PrefabsController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Prefabs Controller";

    // The entries of this scene's registry, by template name.
    std::map<std::string, Prefab> prefabs;

    // Registers a panel or toast template with the engine and names it in the registry of every
    // scene built from now on. Called by the subsystem that builds the template.
    static void Register(engine::Engine& engine, const std::string& name, engine::TemplateBuilder builder);

    // The named template of the registry of the active scene, looked up at each call (never a
    // copy); null when the scene has no registry or the template is not built.
    static Prefab* Get(const std::string& name);

    // The templates of the game as it stands, by their documented properties; later subsystems
    // look theirs up by name.
    static Prefab* hwItem() { return Get("HWItem"); }
    static Prefab* hwButton() { return Get("HWButton"); }
    static Prefab* privacyPolicyPrefab() { return Get("PrivacyPolicyPrefab"); }
    static Prefab* inDevelopmentPanelPrefab() { return Get("InDevelopmentPanelPrefab"); }
    static Prefab* updateDescriptionPanelPrefab() { return Get("UpdateDescriptionPanelPrefab"); }
    static Prefab* disassemblePanel() { return Get("DisassemblePanel"); }
    static Prefab* levelUpPanel() { return Get("LevelUpPanel"); }
    static Prefab* successPurchaseNotification() { return Get("SuccessPurchaseNotification"); }
    static Prefab* noMoneyNotification() { return Get("NoMoneyNotification"); }
    static Prefab* shopRestoredNotification() { return Get("ShopRestoredNotification"); }
    static Prefab* upgradeMonitorPanel() { return Get("UpgradeMonitorPanel"); }
    static Prefab* updateBonusPanel() { return Get("UpdateBonusPanel"); }
    static Prefab* ratePanel() { return Get("RatePanel"); }

    // Switches taps on 3D objects off when asked (held by the copy until it closes or goes),
    // then copies the template under the parent. Returns the copy; null, logged, for none.
    static engine::GameObject* InstantiatePrefab(const Prefab* prefab, engine::GameObject* parent,
                                                 bool disableRaycasts);
    // The in-development panel and the update notes under "Canvas", taps left as they are.
    static void InstantiateInDevelopmentPrefab();
    static void InstantiateUpdateDescriptionPanelPrefab();

    // The registry of the active scene (null when there is none).
    static PrefabsController* Find();
    // Adds an entry for each named template that is registered with the current engine.
    void FillFromTemplates();
};

// The object "Prefabs Controller" with every registered template, under the parent or as a
// root of the current scene.
PrefabsController* CreatePrefabsController(engine::GameObject* parent = nullptr);

} // namespace pcw
