#pragma once
// The shop toasts: each call puts a copy of its toast under "Canvas"; the toast shows itself
// through its clip and removes itself at the clip's end. Nothing else removes a toast.
#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class Notifications : public engine::Behaviour {
public:
    static void SuccessPurchase();
    static void NoMoney();
    static void ShopRestored();

    // The toast clip: in, on screen, out, then "DestroyMySelf".
    static constexpr const char* kToastClip = "NotificationToast";
    static constexpr float kToastSeconds = 2.5f;

    // Registers the three toast templates and their clip.
    static void RegisterTemplates(engine::Engine& engine);
};

} // namespace pcw
