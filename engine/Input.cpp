/*
 * Turns queued input events into UI calls, world pointer events and per-frame key state, and maps
 * keys to and from text names. Once a frame OnInput takes the whole queue and passes it, event by
 * event, to Dispatch. Who owns a drag is settled at the press: if the UI declines it,
 * worldCapture_ sends the moves and the release to the world handler. down_ and up_ last until the
 * next OnInput, while held_ keeps a key until its KeyUp.
 */
#include "engine/Input.h"

#include <array>
#include <cctype>

#include "engine/ui/UISystem.h"

namespace engine {
namespace {

struct Named {
    std::string_view name;
    KeyCode key;
};

// Names must be lower case, because KeyFromName lowercases its input before comparing.
constexpr std::array kNames{
    Named{"escape", KeyCode::Escape},
    Named{"return", KeyCode::Return},
    Named{"backspace", KeyCode::Backspace},
    Named{"delete", KeyCode::Delete},
    Named{"tab", KeyCode::Tab},
    Named{"space", KeyCode::Space},
    Named{"left", KeyCode::Left},
    Named{"right", KeyCode::Right},
    Named{"up", KeyCode::Up},
    Named{"down", KeyCode::Down},
    Named{"home", KeyCode::Home},
    Named{"end", KeyCode::End},
    Named{"leftshift", KeyCode::LeftShift},
    Named{"rightshift", KeyCode::RightShift},
    Named{"leftcontrol", KeyCode::LeftControl},
    Named{"rightcontrol", KeyCode::RightControl},
};

} // namespace

KeyCode KeyFromName(std::string_view raw) {
    std::string name(raw);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // These aliases stay out of the table, so KeyName still answers "escape" and "return".
    if (name == "back") return KeyCode::Escape;
    if (name == "enter") return KeyCode::Return;
    for (const auto& n : kNames)
        if (n.name == name) return n.key;
    // Relies on A to Z being consecutive in KeyCode: "c" gives A + 2.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // A lone "f" has already returned as the letter. "f12" builds n as 1, then 12, and gives F1 +
    // 11; "f0" and "f13" fall through to None.
    if (name.size() >= 2 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return KeyCode::None;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

// The views point at string literals, so they stay valid for the whole run. KeyFromName turns each
// result back into the same key, "none" included.
std::string_view KeyName(KeyCode key) {
    for (const auto& n : kNames)
        if (n.key == key) return n.name;
    static const std::string_view letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                               "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                               "s", "t", "u", "v", "w", "x", "y", "z"};
    static const std::string_view digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const std::string_view fkeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                             "f7", "f8", "f9", "f10", "f11", "f12"};
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return letters[k - static_cast<int>(KeyCode::A)];
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return digits[k - static_cast<int>(KeyCode::Alpha0)];
    if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12))
        return fkeys[k - static_cast<int>(KeyCode::F1)];
    return "none";
}

InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<InputSystem>()) return *s;
    auto* s = engine.AddSystem(std::make_unique<InputSystem>());
    // Set here so that IsPointerOverUI can answer before the first OnInput.
    s->engine_ = &engine;
    return *s;
}

bool InputSystem::IsPointerOverUI(float x, float y) const {
    if (!engine_) return false;
    auto* ui = UISystem::Find(*engine_);
    return ui && ui->HitTest(*engine_, x, y).taken();
}

void InputSystem::OnInput(Engine& engine) {
    engine_ = &engine;
    // Cleared before the empty-queue return, otherwise a key press would still read as new in
    // later frames without events.
    down_.clear();
    up_.clear();
    if (queue_.empty()) return;
    // Events queued by a handler during dispatch land in queue_ and wait for the next OnInput, so
    // this loop's vector never changes under it.
    auto events = std::move(queue_);
    queue_.clear();
    if (auto* ui = UISystem::Find(engine)) ui->RebuildLayouts(engine);
    for (const auto& ev : events)
        Dispatch(engine, ev);
}

void InputSystem::ToWorld(WorldPointerEvent::Phase phase, float x, float y) {
    if (!world_) return;
    auto handler = world_; // the handler may replace itself
    handler(WorldPointerEvent{phase, x, y});
}

void InputSystem::Dispatch(Engine& engine, const InputEvent& ev) {
    UISystem* ui = UISystem::Find(engine);
    using K = InputEvent::Kind;
    using P = WorldPointerEvent::Phase;
    switch (ev.kind) {
    case K::PointerDown:
        pointerX_ = ev.x;
        pointerY_ = ev.y;
        if (pointerHeld_) { // a lost release: end the old press first
            if (worldCapture_)
                ToWorld(P::Up, ev.x, ev.y);
            else if (ui)
                ui->PointerUp(engine, ev.x, ev.y);
            // Without this reset, a new press taken by the UI would still send its moves to the
            // world.
            worldCapture_ = false;
        }
        pointerHeld_ = true;
        if (!ui || !ui->PointerDown(engine, ev.x, ev.y)) {
            worldCapture_ = true;
            ToWorld(P::Down, ev.x, ev.y);
        }
        break;
    case K::PointerMove:
        pointerX_ = ev.x;
        pointerY_ = ev.y;
        // A captured drag skips the UI even while passing over it. Other moves, with or without a
        // press, reach the world when the UI declines them, so a Move can arrive without a Down.
        if (worldCapture_)
            ToWorld(P::Move, ev.x, ev.y);
        else if (!ui || !ui->PointerMove(engine, ev.x, ev.y))
            ToWorld(P::Move, ev.x, ev.y);
        break;
    case K::PointerUp:
        pointerX_ = ev.x;
        pointerY_ = ev.y;
        pointerHeld_ = false;
        if (worldCapture_) {
            worldCapture_ = false;
            ToWorld(P::Up, ev.x, ev.y);
        } else if (ui) {
            ui->PointerUp(engine, ev.x, ev.y);
        }
        break;
    case K::Wheel:
        if (ui) ui->Wheel(engine, ev.x, ev.y, ev.wheel);
        break;
    case K::KeyDown:
        // A key already held is the keyboard's repeat: it types again but is no new press.
        if (!held_.count(ev.key)) down_.insert(ev.key);
        held_.insert(ev.key);
        if (ui) ui->KeyDown(ev.key);
        break;
    case K::KeyUp:
        held_.erase(ev.key);
        // A press and release in one batch leave both GetKeyDown and GetKeyUp true for the frame,
        // with GetKey already false.
        up_.insert(ev.key);
        break;
    case K::Text:
        if (ui) ui->TextInput(ev.text);
        break;
    }
}

void InputSystem::OnSceneUnloading(Engine&) {
    // A press that began in the old scene ends with it.
    if (worldCapture_) ToWorld(WorldPointerEvent::Phase::Up, pointerX_, pointerY_);
    // pointerHeld_ stays set; with the capture gone, the real release no longer reaches the world
    // as a second Up.
    worldCapture_ = false;
}

} // namespace engine
