#pragma once
// Customers arrive: one service for the whole run, on the object "OrderSystem" kept across scene
// loads, so orders arrive in every scene. At timed waits it adds a new order while fewer are open
// than the record's limit and arrivals are on, then announces it: by default with a toast that leads
// to the orders panel; while the orders panel is open the panel takes the announcement.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "player/OrdersSystem.h"

namespace engine {
class Engine;
}

namespace pcw {

class OrderSystemController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "OrderSystem";
    static constexpr const char* kTag = "OrderSystem";
    static constexpr const char* kToastTemplate = "OrderEventPanel";
    static constexpr const char* kToastClip = "OrderEventPanelShow";
    static constexpr float kToastSeconds = 6.0f;

    // Game seconds.
    float firstOrderInterval = 30.0f; // while no order is open
    float minOrderInterval = 90.0f;   // between arrivals while one is open
    float maxOrderInterval = 240.0f;

    using Announcement = std::function<void(const Order&)>;
    // The announcement run after each arrival (empty: none); the run's, never saved.
    static Announcement& onOrderCome();
    static void OnOrderCome(Announcement action) { onOrderCome() = std::move(action); }
    // Arrivals allowed; true when the run starts. The tutorial holds them off.
    static bool& OrderComingEnabled();
    static void DisableComing() { OrderComingEnabled() = false; }
    static void EnableComing() { OrderComingEnabled() = true; }

    // The announcement becomes the arrival toast.
    void SetDefaultEvent();
    // Generates an order, adds it, saves, and announces it; false when none was added.
    bool AddOrder();
    engine::Routine OrdersReloader();

    void Start() override;

    // The service of the run, made when there is none (a second one removes itself when it starts).
    static OrderSystemController* Ensure();
    static OrderSystemController* Find();
    // The toast for an order under "Canvas"; its tap opens the orders panel (loading the main room
    // first when another scene is active). Null when the scene has no canvas or template.
    static engine::GameObject* ShowToast(const Order& order);

    static void RegisterTemplates(engine::Engine& engine);

private:
    bool started_ = false;
};

} // namespace pcw
