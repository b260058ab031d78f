#pragma once
// What a mining case shows in the room: gold bits rising from its top while it works, and grey
// puffs once a card has worn out. Plain boxes under the case, so they glide and turn with it; the
// motion is scaled by frame time, so it looks the same at any frame rate.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/world/Math3D.h"

namespace pcw {

class MiningEffect : public engine::Behaviour {
public:
    enum class Kind { Working, Smoking };
    static constexpr const char* kWorkingName = "WorkingEffect";
    static constexpr const char* kSmokingName = "SmokingEffect";

    Kind kind = Kind::Working;
    float height = 0.4f;    // how far a piece rises before it starts again
    float cycleTime = 1.6f; // seconds per rise
    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<float> phases; // 0..1 along the rise, per piece

    void Update() override;
    // The effect under the case at a local position, shown.
    static MiningEffect* Create(engine::GameObject* pcCase, Kind kind, const engine::Vector3& localPosition);
    // Just above the top of the case's body: where both effects stand.
    static engine::Vector3 EffectsPosition(const engine::GameObject* pcCase);

private:
    void Place(size_t i);
};

} // namespace pcw
