#pragma once
// The engine: the current scene, objects kept across scenes, the frame loop and its services.
//
// One frame, in this order:
//   1. input dispatch          (systems' OnInput)
//   2. Start of new behaviours (those active and enabled that have not started)
//   3. Update
//   4. routine wake-ups
//   5. completions posted by worker threads
//   6. animation advance and events (systems' OnAnimate)
//   7. deferred destroys
//   8. scene switch (then the scene-loaded listeners)
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class KeyValueStore;
class Device;

// A part of the engine that takes part in the frame (input, animation, rendering state).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Engine&) {}
    virtual void OnAnimate(Engine&) {}
    // Before the objects of the old scene are destroyed.
    virtual void OnSceneUnloading(Engine&) {}
    // Adds what the system shows to the frame's draw list (3D first, then UI on top).
    virtual int DrawOrder() const { return 0; }
    virtual void OnDraw(Engine&, DrawList&) {}
};

struct EngineOptions {
    std::unique_ptr<FrameClock> frameClock;   // default: monotonic
    std::unique_ptr<DeviceClock> deviceClock; // default: system clock
    // A frame longer than this counts as this long, so a stall does not jump game time.
    double maximumDeltaTime = 1.0 / 3.0;
};

struct RoutineEntry {
    RoutineId id = 0;
    Ref<Behaviour> owner;
    Behaviour* ownerRaw = nullptr;
    Routine root;
    std::coroutine_handle<> resume;
    WaitCondition wait;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
    bool dead = false; // ended during the wake-up pass, dropped at its end
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use. Stepping an engine, loading its scene now, drawing it and destroying it
    // make it the one in use for the duration, so that several engines in one process each run
    // their own game; otherwise the newest live engine is in use.
    static Engine& Current();
    static bool HasCurrent();
    // Makes an engine the one in use until the scope ends, then puts back the one before (or, if
    // that one is gone, the newest live engine).
    class CurrentScope {
    public:
        explicit CurrentScope(Engine& engine);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* previous_;
    };
    // Engines are numbered from 1 in the order they are made; Live finds one that still exists.
    std::uint64_t id() const { return id_; }
    static Engine* Live(std::uint64_t id);

    // --- frame ---
    void Step();
    const Time& time() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    DeviceClock& deviceClock() { return *deviceClock_; }

    // --- scenes ---
    SceneRegistry& scenes() { return scenes_; }
    Templates& templates() { return templates_; }
    Scene& activeScene() { return *scene_; }
    // Switches at the end of the frame. Unknown indices are refused with a log line.
    bool LoadScene(int buildIndex);
    void ReloadScene() { LoadScene(scene_->buildIndex()); }
    // Switches now: for start-up and tests, never from inside a frame.
    bool LoadSceneNow(int buildIndex);
    using SceneListener = std::function<void(Scene&)>;
    void OnSceneLoaded(Ref<Object> owner, SceneListener listener);

    // Roots kept across scene loads.
    void KeepAcrossScenes(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& keptRoots() const { return kept_; }
    bool IsKeptAcrossScenes(const GameObject* object) const;

    // --- lookups (active objects, scene first then kept objects, in scene order) ---
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* FindLastWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every object in scene order, for systems and tests.
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const;

    // --- threads ---
    // Thread-safe: runs on the game thread in the completion phase of a coming frame.
    void Post(std::function<void()> fn);

    // --- screen ---
    // The window's size in pixels (the headless default is 1280 x 720).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) {
        screenWidth_ = w > 0 ? w : 1;
        screenHeight_ = h > 0 ? h : 1;
    }
    // Asks every system for its part of the frame, in draw order.
    void BuildDrawList(DrawList& out);

    // --- systems and services ---
    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        systemKeys_.push_back(&kAttachedKey<T>);
        return raw;
    }
    template <class T> T* GetSystem() const {
        // Systems are looked up thousands of times a launch, nearly always by the type they were
        // added as: that is a compare of keys; only a base class needs the casts.
        for (size_t i = 0; i < systemKeys_.size(); ++i)
            if (systemKeys_[i] == &kAttachedKey<T>) return static_cast<T*>(systems_[i].get());
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void SetStore(std::unique_ptr<KeyValueStore> store);
    KeyValueStore& store();
    void SetDevice(std::unique_ptr<Device> device);
    Device& device();

    // One object of each type that a higher layer keeps with this engine (the game keeps its run
    // state here; the engine knows nothing of it): made on first use, destroyed after every object.
    template <class T> T& Attached() {
        const void* key = &kAttachedKey<T>;
        for (const auto& a : attached_)
            if (a.key == key) return *static_cast<T*>(a.object.get());
        auto object = std::make_shared<T>();
        T* raw = object.get();
        attached_.push_back({key, std::move(object)});
        return *raw;
    }

    // While a build scope is open, new behaviours wait for Awake and OnEnable until the whole
    // tree is made, so a template builder can wire its handles first.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
    };

    // --- internals used by objects and routines ---
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Behaviour* behaviour);
    void DestroyNow(GameObject* object);
    void Activate(GameObject* object);   // run Awake/OnEnable where the subtree became active
    void Deactivate(GameObject* object); // run OnDisable where the subtree became inactive
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void NoteNewBehaviour(Behaviour* b);
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Behaviour* owner);
    RoutineEntry* currentRoutine() const { return currentRoutine_; }
    size_t routineCount() const { return routines_.size() - deadRoutines_; }

private:
    // The first active object in scene order (scene, then kept objects) that matches.
    template <class Pred> GameObject* FindFirstActive(const Pred& pred) const;
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunPosted();
    void RunDestroys();
    void SwitchScene(int buildIndex);
    void ResumeEntry(RoutineEntry& entry);
    void RemoveRoutine(RoutineEntry& entry);
    std::vector<std::unique_ptr<RoutineEntry>>::iterator FindRoutine(RoutineId id);
    void DestroyBehaviourNow(Behaviour* b);
    void WakeAndEnable(Behaviour* b);
    void CollectBehaviours(std::vector<Behaviour*>& out) const;
    // fn on each behaviour collected at the start that is still alive when its turn comes.
    template <class Fn> void ForEachLiveBehaviour(const Fn& fn);

    template <class T> static constexpr char kAttachedKey = 0;
    static Engine* current_;
    static std::vector<Engine*> live_;
    std::uint64_t id_ = 0;
    struct AttachedEntry {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<AttachedEntry> attached_;

    EngineOptions options_;
    std::unique_ptr<FrameClock> frameClock_;
    std::unique_ptr<DeviceClock> deviceClock_;
    Time time_;
    std::optional<double> lastClock_;
    double firstClock_ = 0;

    SceneRegistry scenes_;
    Templates templates_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<GameObject>> kept_;
    std::optional<int> pendingScene_;
    struct SceneListenerEntry {
        Ref<Object> owner;
        bool unowned;
        SceneListener fn;
    };
    std::vector<SceneListenerEntry> sceneListeners_;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Behaviour>> behaviourDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Behaviour>> behaviourGraveyard_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    RoutineEntry* currentRoutine_ = nullptr;
    bool sweepingRoutines_ = false; // in the wake-up pass
    size_t deadRoutines_ = 0;       // marked during it
    // In a pass over the behaviours collected at its start: what is destroyed meanwhile keeps its
    // memory until the frame's end, a scene switch's included, so the pass may hold plain pointers.
    bool inBehaviourPass_ = false;

    std::mutex postMu_;
    std::vector<std::function<void()>> posted_;

    int screenWidth_ = 1280, screenHeight_ = 720;
    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> builtBehaviours_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<const void*> systemKeys_; // by systems_'s index: the type each was added as
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Device> device_;
};

// Keeps its object across scene loads; a second object of the same tag that is marked to be
// kept removes itself when it starts.
class KeepAcrossScenes : public Behaviour {
public:
    void Start() override;
};

} // namespace engine
