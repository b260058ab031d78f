/*
 * Shows a looping effect of five small boxes above a mining case: spinning coloured pieces while
 * it works, growing grey puffs when it smokes. Create builds the boxes under one root and gives
 * each a phase from 0 to 1. Update advances the phases every frame, and Place turns a phase into
 * position, rotation and scale, so pieces and phases must stay matched by index.
 */
#include "economy/MiningEffects.h"

#include <cmath>
#include <string>

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/world/MeshBox.h"

namespace pcw {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshBox;
using engine::Vector3;

namespace {

constexpr int kPieces = 5;
// Spread across the top, the same for every case so the effect does not flicker on a rebuild.
constexpr float kOffsets[kPieces][2] = {
    {-0.12f, 0.03f}, {0.1f, -0.07f}, {0.0f, 0.09f}, {0.14f, 0.1f}, {-0.07f, -0.1f}};

Color PieceColor(MiningEffect::Kind kind, size_t i) {
    if (kind == MiningEffect::Kind::Working)
        return i % 2 ? Color::RGBA8(255, 193, 7) : Color::RGBA8(255, 160, 0);
    return i % 2 ? Color::RGBA8(120, 124, 130) : Color::RGBA8(88, 92, 98);
}

} // namespace

MiningEffect* MiningEffect::Create(GameObject* pcCase, Kind kind, const Vector3& localPosition) {
    if (!pcCase) return nullptr;
    GameObject* root = GameObject::Create(kind == Kind::Working ? kWorkingName : kSmokingName, pcCase);
    root->transform.localPosition = localPosition;
    auto* fx = root->AddComponent<MiningEffect>();
    fx->kind = kind;
    if (kind == Kind::Smoking) fx->cycleTime = 2.2f;
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), root);
        auto* mesh = piece->AddComponent<MeshBox>();
        mesh->size = kind == Kind::Working ? Vector3{0.09f, 0.09f, 0.02f} : Vector3{0.12f, 0.12f, 0.12f};
        mesh->materials = {Material::Solid(PieceColor(kind, static_cast<size_t>(i)))};
        fx->pieces.emplace_back(piece);
        // The five phases start at 0, 0.2, 0.4, 0.6 and 0.8, which spaces the pieces evenly over
        // the rise.
        fx->phases.push_back(static_cast<float>(i) / kPieces);
        // Placed at once, so a piece has its proper position and scale before the first Update.
        fx->Place(static_cast<size_t>(i));
    }
    return fx;
}

// A body centred at y 0.5 and 1 high has its top at 1, which puts the effect at 1.04. Without a
// case or a mesh box the top is taken as 0.6.
Vector3 MiningEffect::EffectsPosition(const GameObject* pcCase) {
    float top = 0.6f;
    if (pcCase)
        if (const auto* body = pcCase->GetComponent<MeshBox>()) top = body->center.y + body->size.y * 0.5f;
    return {0, top + 0.04f, 0};
}

void MiningEffect::Place(size_t i) {
    GameObject* piece = pieces[i].get();
    if (!piece) return;
    const float t = phases[i];
    const float* at = kOffsets[i % kPieces];
    if (kind == Kind::Working) {
        piece->transform.localPosition = {at[0], t * height, at[1]};
        piece->transform.SetLocalEulerAngles({0, t * 360.f * 2.f, 0});
        // Shrinks away near the top instead of popping out.
        const float s = t < 0.8f ? 1.f : std::max(0.f, (1.f - t) / 0.2f);
        piece->transform.localScale = {s, s, s};
    } else {
        // Puffs drift a little sideways and swell as they rise.
        piece->transform.localPosition = {at[0] + 0.04f * std::sin(t * 6.28f), t * height, at[1]};
        // The puff swells from 0.5 to about 1.6 at phase 0.85, then shrinks to 0 at phase 1, so
        // the jump back to the bottom is not seen.
        const float s = (0.5f + 1.3f * t) * (t < 0.85f ? 1.f : std::max(0.f, (1.f - t) / 0.15f));
        piece->transform.localScale = {s, s, s};
    }
}

void MiningEffect::Update() {
    const float dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
    // A cycle time of 0 or less freezes the effect and keeps the division below valid.
    if (cycleTime <= 0) return;
    for (size_t i = 0; i < pieces.size() && i < phases.size(); ++i) {
        phases[i] += dt / cycleTime;
        // Keeps only the fraction: 0.95 plus 0.1 wraps to 0.05, and a frame longer than a whole
        // cycle still lands below 1.
        phases[i] -= std::floor(phases[i]);
        Place(i);
    }
}

} // namespace pcw
