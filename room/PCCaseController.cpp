/*
 * Moves one PC case between its place in the room, the player's pointer and the desk, as a state
 * machine stepped once per frame. OnPointerDown starts a carry, UpdateCarried docks the case as
 * soon as the pointer crosses the desk, and the release then either opens the PC menu or sends the
 * case home. The cases share MainController's active index, which tells whose PC lies on the desk,
 * so docking one case pushes out another that is not mining. The drop callbacks are kept in the
 * session, not in a case.
 */
#include "room/PCCaseController.h"

#include <charconv>

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"
#include "room/MainController.h"
#include "room/PCMenu.h"
#include "room/TableController.h"
#include "shell/RayCastController.h"

namespace pcw {

namespace {
struct CaseRun {
    std::function<void()> onTable;
    std::function<void()> onGround;
};
} // namespace

std::function<void()>& PCCaseController::onTable() {
    return GameSession::Current().Part<CaseRun>().onTable;
}
std::function<void()>& PCCaseController::onGround() {
    return GameSession::Current().Part<CaseRun>().onGround;
}
namespace {

engine::InputSystem& Pointer() {
    return engine::InputSystem::Of(engine::Engine::Current());
}

// Every hit of the ray from the main camera through the pointer, nearest first.
std::vector<engine::RaycastHit> PointerHits() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    engine::InputSystem& in = Pointer();
    return engine::Physics::RaycastAll(cam->ScreenPointToRay(in.pointerX(), in.pointerY()));
}

} // namespace

// Returns a reference so that SetState can both test and write the flag; a value outside the enum
// falls back to NativePositionState.
bool& PCCaseController::Flag(State s) {
    switch (s) {
    case State::Active:
        return ActiveState;
    case State::OnTable:
        return OnTableState;
    case State::Mining:
        return MiningState;
    case State::NativePosition:
    default:
        return NativePositionState;
    }
}

// The flags are public, so two may be set from outside; the order of the tests then decides, with
// mining first. With no flag set the case counts as being in its native position.
PCCaseController::State PCCaseController::state() const {
    if (MiningState) return State::Mining;
    if (OnTableState) return State::OnTable;
    if (ActiveState) return State::Active;
    return State::NativePosition;
}

void PCCaseController::SetState(State s) {
    // Setting Mining again on a mining case does not count as an end. This test has to come before
    // the flags are cleared, since it reads the old state.
    if (MiningState && !Flag(s)) {
        // Mining ended with the case on the desk: the PC menu opens by itself.
        EnterPCView();
    }
    NativePositionState = ActiveState = OnTableState = MiningState = false;
    Flag(s) = true;
}

// The whole name must be a number: "12" gives 12, while "12a", an empty name, "-3" and a number
// too large for int all give -1.
int PCCaseController::Index() const {
    const std::string& n = gameObject()->name;
    int value = -1;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    if (ec != std::errc() || end != n.data() + n.size() || value < 0) return -1;
    return value;
}

void PCCaseController::Start() {
    nativeRotation = gameObject()->transform.localEulerAngles();
    if (engine::GameObject* desk = engine::Engine::Current().FindWithTag(PCTableTag)) {
        Table = desk;
        if (auto* table = desk->GetComponent<TableController>()) {
            PCTablePosition = table->PCPosition;
            PCTableRotation = table->PCRotation;
        }
    }
    // Takes over a button that is already down, so UpdateOnTable does not mistake it for a new
    // press in the first frame.
    wasHeld_ = Pointer().pointerHeld();
}

// Does nothing when the parent is null or already set, so the frame handlers can call it every
// frame.
void PCCaseController::Reparent(engine::GameObject* parent) {
    if (parent && gameObject()->parent() != parent) gameObject()->SetParent(parent, -1, true);
}

void PCCaseController::GlideYaw(float targetY) {
    engine::Transform& t = gameObject()->transform;
    const float y = engine::SmoothStepToward(t.localEulerAngles().y, targetY, transitionSpeedReturningPC);
    t.SetLocalEulerAngles({0, y, 0});
}

// The state is read once, so a change made inside a handler reaches its new handler in the next
// frame. The button is stored last because UpdateOnTable compares it with the frame before.
void PCCaseController::Update() {
    const float dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
    switch (state()) {
    case State::NativePosition:
        UpdateNative(dt);
        break;
    case State::Active:
        UpdateCarried(dt);
        break;
    case State::OnTable:
        UpdateOnTable();
        break;
    case State::Mining:
        UpdateMining();
        break;
    }
    wasHeld_ = Pointer().pointerHeld();
}

// The height first eases to groundY at the lifting speed, scaled by dt; then the whole position
// eases home by the per-frame speed, which takes no dt.
void PCCaseController::UpdateNative(float dt) {
    Reparent(MainController::roomObject().get());
    engine::Transform& t = gameObject()->transform;
    t.localPosition.y = engine::SmoothStepToward(t.localPosition.y, groundY, transitionSpeedLifting * dt);
    t.localPosition =
        engine::Vector3::SmoothStepToward(t.localPosition, nativePosition, transitionSpeedReturningPC);
    GlideYaw(nativeRotation.y);
}

void PCCaseController::UpdateCarried(float dt) {
    // While ray casts are off the case hangs still; a release in that time is noticed in the first
    // frame after they are on again.
    if (!RayCastController::RayCastsEnabled()) return;
    // Catches a release that OnPointerUp did not handle. That method leaves the Active state, so
    // onGround runs from only one of the two places.
    if (!Pointer().pointerHeld()) {
        SetState(State::NativePosition);
        LeavePCView();
        if (auto action = onGround()) action();
        return;
    }
    Reparent(MainController::roomObject().get());
    engine::Transform& t = gameObject()->transform;
    t.localPosition.y = engine::SmoothStepToward(t.localPosition.y, airY, transitionSpeedLifting * dt);

    bool hasFloor = false;
    engine::Vector3 floor;
    const int self = Index();
    // The last "Plane" hit wins, the same choice as in OnPointerDown, so the grab offset and the
    // drag refer to the same kind of floor point.
    for (const engine::RaycastHit& hit : PointerHits()) {
        if (hit.gameObject->name == "Plane") {
            floor = hit.point;
            hasFloor = true;
        }
        if (hit.gameObject->tag == PCTableTag) {
            const int active = MainController::ActivePCIndex();
            engine::GameObject* onDesk = TableController::CaseAt(active);
            auto* deskCase = onDesk ? onDesk->GetComponent<PCCaseController>() : nullptr;
            // A desk whose case mines is never taken over.
            if (active == -1 || !deskCase || !deskCase->MiningState) {
                SetState(State::OnTable);
                // Carrying case 2 over a desk that holds case 0 docks 2, sends 0 home and makes 2
                // active. The test against self keeps a second desk hit in the same ray from
                // sending the newly docked case home.
                if (active != -1 && active != self && deskCase) deskCase->SetState(State::NativePosition);
                MainController::activePCIndex() = self;
            }
        }
    }
    // With no floor under the pointer the case waits where it is.
    if (hasFloor) {
        const engine::Vector3 p = t.position();
        // With a grab offset of 0.5 in x and the floor point at 5, the case stands at 4.5. Its
        // height is kept from the lift above.
        t.SetPosition({floor.x - clickDistance.x, p.y, floor.z - clickDistance.z});
    }
    GlideYaw(nativeRotation.y);
}

// PCTablePosition is local to the desk, so the case must become the desk's child before it glides.
void PCCaseController::GlideToTable() {
    Reparent(Table.get());
    engine::Transform& t = gameObject()->transform;
    t.localPosition =
        engine::Vector3::SmoothStepToward(t.localPosition, PCTablePosition, transitionSpeedReturningPC);
    // A desk yaw of -90 is passed on as 270.
    float target = PCTableRotation.y;
    if (target < 0) target += 360.f;
    GlideYaw(target);
}

void PCCaseController::UpdateOnTable() {
    if (!RayCastController::RayCastsEnabled()) return;
    engine::InputSystem& in = Pointer();
    bool overDesk = false;
    // A press that the UI takes (a PC-menu button over the desk) is no press on the desk; the case
    // lying there counts as the desk, so a press on it and a drag off lift it as well.
    if (!in.IsPointerOverUI(in.pointerX(), in.pointerY()))
        for (const engine::RaycastHit& hit : PointerHits())
            if (hit.gameObject->tag == PCTableTag || hit.gameObject == gameObject()) overDesk = true;
    const bool held = in.pointerHeld();
    // Only the first frame of a press decides whether it began on the desk; later frames of the
    // hold leave the answer alone.
    if (held && !wasHeld_) LastPressedTable = overDesk;
    GlideToTable();
    // Lifting takes a held button, a pointer off the desk and a press that began on it. The index
    // is cleared first, so the desk counts as empty while the case is carried.
    if (held && !overDesk && LastPressedTable) {
        MainController::activePCIndex() = -1;
        SetState(State::Active);
    }
}

// Claims the active index again every frame, which lets UpdateCarried of another case find this
// one mining and leave the desk to it. Calling LeavePCView each frame is harmless to the menu, as
// hiding it twice does nothing.
void PCCaseController::UpdateMining() {
    GlideToTable();
    MainController::activePCIndex() = Index();
    LeavePCView();
}

void PCCaseController::OnPointerDown(const engine::PointerEvent3D& e) {
    // A case on the desk is not grabbed here; UpdateOnTable lifts it once the pointer is dragged
    // off.
    if (!RayCastController::RayCastsEnabled() || MiningState || OnTableState) return;
    SetState(State::Active);
    // The offset is kept from this case, whichever other case the ray also meets.
    const engine::RaycastHit* floor = nullptr;
    for (const engine::RaycastHit& hit : e.hits)
        if (hit.gameObject->name == "Plane") floor = &hit;
    // Without a floor hit the offset is zero, and the case moves right onto the floor point under
    // the pointer.
    clickDistance = floor ? floor->point - gameObject()->transform.position() : engine::Vector3{};
    clickDistance.y = 0;
}

void PCCaseController::OnPointerUp(const engine::PointerEvent3D&) {
    if (!RayCastController::RayCastsEnabled() || MiningState) return;
    if (!OnTableState) {
        // Read before SetState clears it; a release of a case that was not carried must not run
        // onGround.
        const bool carried = ActiveState;
        if (MainController::ActivePCIndex() == -1) LeavePCView();
        SetState(State::NativePosition);
        // The release reaches the case before its frame update, which would run this otherwise.
        if (carried)
            if (auto action = onGround()) action();
        return;
    }
    // Reached both when a carried case is let go after docking and when the case already on the
    // desk is tapped.
    EnterPCView();
    if (auto action = onTable()) action();
}

} // namespace pcw
