#include "shell/RayCastController.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/world/World3D.h"

namespace pcw {
namespace {

// The holds of one run: they live with the engine, so a scene load keeps them and a new run
// (or test) starts with taps on.
class RayCastHolds : public engine::EngineSystem {
public:
    static RayCastHolds& Of(engine::Engine& e) {
        if (auto* s = e.GetSystem<RayCastHolds>()) return *s;
        auto* s = e.AddSystem(std::make_unique<RayCastHolds>());
        // Panels of the old scene are gone by now; their holds must not outlive them.
        e.OnSceneLoaded({}, [s](engine::Scene&) { s->Apply(); });
        return *s;
    }

    int anonymous = 0;
    struct Owned {
        const void* key;
        std::weak_ptr<const void> life;
    };
    std::vector<Owned> owned;

    void Prune() {
        std::erase_if(owned, [](const Owned& o) { return o.life.expired(); });
    }
    int Count() {
        Prune();
        return anonymous + static_cast<int>(owned.size());
    }
    // Puts the world's switch where the holds say.
    void Apply() {
        bool on = Count() == 0;
        if (engine::World3D::TapsEnabled() != on) engine::World3D::SetTapsEnabled(on);
    }
    // An owner that went away without asking is noticed once a frame.
    void OnAnimate(engine::Engine&) override {
        if (!owned.empty()) Apply();
    }
};

RayCastHolds* Holds() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return &RayCastHolds::Of(engine::Engine::Current());
}

} // namespace

bool RayCastController::RayCastsEnabled() {
    RayCastHolds* h = Holds();
    if (!h) return true;
    h->Apply();
    return engine::World3D::TapsEnabled();
}

void RayCastController::DisableRayCasts() {
    if (RayCastHolds* h = Holds()) {
        ++h->anonymous;
        h->Apply();
    }
}

void RayCastController::EnableRayCasts() {
    if (RayCastHolds* h = Holds()) {
        if (h->anonymous > 0) --h->anonymous;
        h->Apply();
    }
}

void RayCastController::DisableRayCasts(const engine::Object* owner) {
    if (!owner) return DisableRayCasts();
    RayCastHolds* h = Holds();
    if (!h) return;
    h->Prune();
    bool held = std::any_of(h->owned.begin(), h->owned.end(), [owner](auto& o) { return o.key == owner; });
    if (!held) h->owned.push_back({owner, owner->LifeToken()});
    h->Apply();
}

void RayCastController::EnableRayCasts(const engine::Object* owner) {
    if (!owner) return EnableRayCasts();
    RayCastHolds* h = Holds();
    if (!h) return;
    std::erase_if(h->owned, [owner](auto& o) { return o.key == owner; });
    h->Apply();
}

int RayCastController::OpenHolds() {
    RayCastHolds* h = Holds();
    return h ? h->Count() : 0;
}

} // namespace pcw
