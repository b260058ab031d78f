#pragma once
// The 3D case of one owned PC in the main room, named with the PC's index. The player carries it
// across the floor and drops it on the desk, which makes its PC the active one; off the desk it
// glides back to its place. A mining case lies on the desk and ignores the pointer.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/world/Math3D.h"
#include "engine/world/World3D.h"

namespace pcw {

class PCCaseController : public engine::Behaviour, public engine::PointerHandler3D {
public:
    enum class State { NativePosition, Active, OnTable, Mining };

    // Exactly one is set after any SetState.
    bool NativePositionState = true;
    bool ActiveState = false;
    bool OnTableState = false;
    bool MiningState = false;
    std::string PCCaseTag = "PCCase";
    std::string PCTableTag = "PCTable";
    float groundY = 0.f;                      // local height at rest
    float airY = 0.45f;                       // local height while carried
    float transitionSpeedLifting = 10.f;      // per second
    float transitionSpeedReturningPC = 0.18f; // per frame
    engine::Vector3 nativePosition;           // local to the room
    engine::Vector3 nativeRotation;           // Euler degrees
    bool LastPressedTable = false;
    engine::Ref<engine::GameObject> Table;
    engine::Vector3 clickDistance;
    engine::Vector3 PCTablePosition;
    engine::Vector3 PCTableRotation;

    // Run when a case is released onto the desk / a carried case is released anywhere else; set for
    // the run.
    static std::function<void()>& onTable();
    static std::function<void()>& onGround();
    static void OnTable(std::function<void()> action) { onTable() = std::move(action); }
    static void OnGround(std::function<void()> action) { onGround() = std::move(action); }

    // Clears the four flags and sets one; leaving the mining state opens the PC menu on the desk.
    void SetState(State state);
    State state() const;
    // The PC index read back from the object's name; -1 when the name is no index.
    int Index() const;

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent3D& e) override;
    void OnPointerUp(const engine::PointerEvent3D& e) override;

private:
    bool& Flag(State state);
    void UpdateNative(float dt);
    void UpdateCarried(float dt);
    void UpdateOnTable();
    void UpdateMining();
    void GlideToTable();
    void Reparent(engine::GameObject* parent);
    void GlideYaw(float targetY);

    bool wasHeld_ = false;
};

} // namespace pcw
