/*
 * Runs scenes of game objects frame by frame. Step measures time, then gives input, Start, Update,
 * routines, posted work, animation and queued destroys their turn in that order, and switches
 * scene last. Objects hang under two lists of roots, the scene's own and the kept ones that
 * outlive it, and lookups walk them in that order. Whatever is destroyed ends its life at once,
 * but its memory moves to a graveyard that is emptied later. Handlers reach their engine through
 * the static current_, which a CurrentScope sets for the length of a call.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;
// In order of construction, so the last entry is the newest and serves as the fallback when
// current_ has to be replaced.
std::vector<Engine*> Engine::live_;

namespace {
// Slack for rounding in summed times: adding 0.1 ten times gives 0.9999999999999999, and a wait
// until 1 would otherwise last one frame more.
constexpr double kWaitEpsilon = 1e-9;

// Parent before children. A dead object, or an inactive one unless asked for, cuts off its whole
// subtree.
template <class Fn> void Preorder(GameObject* o, const Fn& fn, bool includeInactive) {
    if (!o->IsAlive()) return;
    if (!includeInactive && !o->activeSelf()) return;
    fn(o);
    // Index loop: fn may add children.
    for (size_t i = 0; i < o->children().size(); ++i)
        Preorder(o->children()[i].get(), fn, includeInactive);
}
using Objects = std::vector<std::unique_ptr<GameObject>>;
// The scene's roots, then the kept ones. Index loops: fn may add objects.
template <class Fn>
void PreorderAll(const Objects& roots, const Objects& kept, const Fn& fn, bool includeInactive) {
    for (size_t i = 0; i < roots.size(); ++i)
        Preorder(roots[i].get(), fn, includeInactive);
    for (size_t i = 0; i < kept.size(); ++i)
        Preorder(kept[i].get(), fn, includeInactive);
}
// The first active object in scene order that matches; stops there.
template <class Pred> GameObject* FirstActive(GameObject* o, const Pred& pred) {
    // The walk comes down from a root and stops at inactive objects, so an object reached here is
    // active in the whole hierarchy without a look upwards.
    if (!o->IsAlive() || !o->activeSelf()) return nullptr;
    if (pred(o)) return o;
    for (size_t i = 0; i < o->children().size(); ++i)
        if (GameObject* found = FirstActive(o->children()[i].get(), pred)) return found;
    return nullptr;
}
} // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    // The clocks are moved out of options_, so they must be used through these members from here
    // on.
    frameClock_ = options_.frameClock ? std::move(options_.frameClock) : std::make_unique<MonotonicClock>();
    deviceClock_ =
        options_.deviceClock ? std::move(options_.deviceClock) : std::make_unique<SystemDeviceClock>();
    // The first Step measures its delta from this moment, so setup time between construction and
    // that Step counts, up to the clamp.
    firstClock_ = frameClock_->Now();
    lastClock_ = firstClock_;
    // A placeholder with index -1, so scene_ can be used before the first load.
    scene_ = std::make_unique<Scene>(-1, "Empty");
    // Ids start at 1 and are not reused, so the id of a destroyed engine finds nothing in Live.
    static std::uint64_t lastId = 0;
    id_ = ++lastId;
    live_.push_back(this);
    current_ = this;
}

Engine::~Engine() {
    {
        // The OnDisable and OnDestroy handlers below may ask for Engine::Current(). The inner
        // block closes this scope while the engine is still in live_.
        CurrentScope scope(*this);
        // Everything gets its OnDisable and OnDestroy, as on quitting.
        while (!scene_->roots_.empty())
            DestroyNow(scene_->roots_.back().get());
        while (!kept_.empty())
            DestroyNow(kept_.back().get());
        // Routines go before the graveyards, since a suspended routine may hold pointers to
        // objects whose memory is freed next.
        routines_.clear();
        graveyard_.clear();
        behaviourGraveyard_.clear();
        // Newest first: what was made later may lean on what was made before.
        while (!attached_.empty())
            attached_.pop_back();
    }
    std::erase(live_, this);
    if (current_ == this) current_ = live_.empty() ? nullptr : live_.back();
}

// Needs an engine to exist; HasCurrent tells whether one does.
Engine& Engine::Current() {
    return *current_;
}
bool Engine::HasCurrent() {
    return current_ != nullptr;
}

// For code that kept an id and may outlive the engine: null instead of a dangling pointer.
Engine* Engine::Live(std::uint64_t id) {
    for (Engine* e : live_)
        if (e->id_ == id) return e;
    return nullptr;
}

Engine::CurrentScope::CurrentScope(Engine& engine) : previous_(current_) {
    current_ = &engine;
}

Engine::CurrentScope::~CurrentScope() {
    // The previous engine may have been destroyed within the scope, so its pointer is only
    // compared, not followed. A null previous_ is not in the list either, so the newest living
    // engine then becomes current.
    if (std::find(live_.begin(), live_.end(), previous_) != live_.end())
        current_ = previous_;
    else
        current_ = live_.empty() ? nullptr : live_.back();
}

// ---------------------------------------------------------------- frame

void Engine::Step() {
    CurrentScope scope(*this);
    double now = frameClock_->Now();
    // A clock that steps back counts as no time passed.
    double dt = std::max(0.0, now - *lastClock_);
    lastClock_ = now;
    // With a maximum of 0.1, a pause of 5 seconds moves the game on by 0.1 and not by 5.
    double clamped = std::min(dt, options_.maximumDeltaTime);
    time_.unscaledDeltaTime = clamped;
    // A timeScale of 0 stops game time, while the unscaled values go on.
    time_.deltaTime = clamped * time_.timeScale;
    time_.unscaledTime += clamped;
    time_.time += time_.deltaTime;
    // Neither clamped nor scaled, so after a long pause it runs ahead of unscaledTime.
    time_.realtimeSinceStartup = now - firstClock_;
    time_.frameCount++;

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnInput(*this);
    // Before the updates, so a new behaviour gets its Start and its first Update in the same
    // frame.
    RunStarts();
    RunUpdates();
    RunRoutines();
    RunPosted();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAnimate(*this);
    RunDestroys();
    if (pendingScene_) {
        // Copied and cleared before the switch, so a LoadScene called by the builder or a listener
        // survives as the request for the next frame.
        int index = *pendingScene_;
        pendingScene_.reset();
        SwitchScene(index);
    }
}

void Engine::CollectBehaviours(std::vector<Behaviour*>& out) const {
    // Twice a frame over every object: walked without a std::function call per object.
    const auto collect = [&](GameObject* o) {
        for (const auto& b : o->behaviours())
            out.push_back(b.get());
    };
    PreorderAll(scene_->roots_, kept_, collect, false);
}

template <class Fn> void Engine::ForEachLiveBehaviour(const Fn& fn) {
    // A snapshot: behaviours added by fn are not visited in this pass, and changes to the object
    // lists cannot upset the walk.
    std::vector<Behaviour*> list;
    CollectBehaviours(list);
    // Only the outermost pass clears the flag. If a nested one did, SwitchScene could free
    // behaviours that the outer list still points to.
    const bool outer = !std::exchange(inBehaviourPass_, true);
    // One destroyed during the pass is dead but not yet freed (inBehaviourPass_).
    for (Behaviour* b : list)
        if (b->IsAlive()) fn(b);
    if (outer) inBehaviourPass_ = false;
}

void Engine::RunStarts() {
    ForEachLiveBehaviour([](Behaviour* b) {
        if (b->started_ || b->pendingBuild_ || !b->isActiveAndEnabled()) return;
        // Set before the call, so a nested pass cannot start it twice. A behaviour that is
        // disabled now is tried again each frame. One created inside a Start waits for the next
        // frame, and RunUpdates skips it until then.
        b->started_ = true;
        b->Start();
    });
}

void Engine::RunUpdates() {
    ForEachLiveBehaviour([](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) b->Update();
    });
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        // Taken out under the lock but run without it, so posted work may call Post without a
        // deadlock; what it posts runs in the next frame.
        std::lock_guard lock(postMu_);
        work.swap(posted_);
    }
    for (auto& fn : work)
        fn();
}

void Engine::Post(std::function<void()> fn) {
    // The lock lets other threads post work, which then runs on the thread that calls Step.
    std::lock_guard lock(postMu_);
    posted_.push_back(std::move(fn));
}

void Engine::RunDestroys() {
    // Destroys queued by OnDestroy handlers are run in the same pass.
    while (!destroyQueue_.empty() || !behaviourDestroyQueue_.empty()) {
        // Moved out first, because handlers may append to the queue while the batch is walked.
        // Objects go before behaviours, so a queued behaviour on a destroyed object is found dead
        // by its handle.
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get()) DestroyNow(o);
        auto behaviours = std::move(behaviourDestroyQueue_);
        behaviourDestroyQueue_.clear();
        for (auto& r : behaviours)
            if (Behaviour* b = r.get()) DestroyBehaviourNow(b);
    }
    // Emptied only when both queues have run dry, so OnDestroy handlers can still touch objects
    // destroyed earlier in the pass.
    graveyard_.clear();
    behaviourGraveyard_.clear();
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(int buildIndex) {
    if (!scenes_.Has(buildIndex)) {
        Log::Write("[SCENES] No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // The last request in a frame wins; the switch itself happens at the end of Step.
    pendingScene_ = buildIndex;
    return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    CurrentScope scope(*this);
    if (!scenes_.Has(buildIndex)) {
        Log::Write("[SCENES] No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // Switches before returning. A request left by LoadScene is untouched and still takes effect
    // at the end of the next Step.
    SwitchScene(buildIndex);
    return true;
}

void Engine::SwitchScene(int buildIndex) {
    // Systems are told while the old scene and its objects are still there.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneUnloading(*this);
    // The list is read again each round, so roots added by an OnDestroy handler are destroyed as
    // well.
    while (!scene_->roots_.empty())
        DestroyNow(scene_->roots_.back().get());
    // The old objects' memory goes now (at the frame's end when a behaviour's pass switched the
    // scene); their handles already read empty.
    if (!inBehaviourPass_) {
        graveyard_.clear();
        behaviourGraveyard_.clear();
    }
    scene_ = std::make_unique<Scene>(buildIndex, scenes_.NameOf(buildIndex));
    if (const SceneBuilder* builder = scenes_.BuilderOf(buildIndex)) {
        // Holds back Awake until the builder is done, so an Awake can find objects that were built
        // after its own. It closes before the listeners run, so they see behaviours already awake.
        BuildScope scope;
        (*builder)(*scene_);
    }
    // A copy, because a listener may register another one and move the vector's memory; the new
    // one first hears of the next scene.
    auto listeners = sceneListeners_;
    for (auto& l : listeners)
        if (l.unowned || l.owner) l.fn(*scene_);
    std::erase_if(sceneListeners_, [](const SceneListenerEntry& l) { return !l.unowned && !l.owner; });
}

void Engine::OnSceneLoaded(Ref<Object> owner, SceneListener listener) {
    // Recorded now, because later an empty handle could mean either no owner or an owner that has
    // died. Unowned listeners stay for the engine's life.
    bool unowned = !owner;
    sceneListeners_.push_back({owner, unowned, std::move(listener)});
}

void Engine::AddRoot(std::unique_ptr<GameObject> object) {
    object->scene_ = scene_.get();
    scene_->roots_.push_back(std::move(object));
}

// Hands over ownership of a root from either list; null means the object is not a root here.
std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* object) {
    for (auto* list : {&scene_->roots_, &kept_}) {
        auto it = std::find_if(list->begin(), list->end(), [object](auto& r) { return r.get() == object; });
        if (it != list->end()) {
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::KeepAcrossScenes(GameObject* object) {
    if (!object) return;
    // Keeping works on whole trees: asking for a child keeps its root and everything below it.
    GameObject* top = object->root();
    if (IsKeptAcrossScenes(top)) return;
    auto owned = TakeRoot(top);
    if (!owned) return;
    std::function<void(GameObject*)> clear = [&](GameObject* o) {
        // The scene is deleted at the next switch while these objects live on, so the whole tree
        // must drop its pointer to it.
        o->scene_ = nullptr;
        for (const auto& c : o->children())
            clear(c.get());
    };
    clear(top);
    kept_.push_back(std::move(owned));
}

bool Engine::IsKeptAcrossScenes(const GameObject* object) const {
    if (!object) return false;
    const GameObject* top = object;
    while (top->parent())
        top = top->parent();
    return std::any_of(kept_.begin(), kept_.end(), [top](auto& r) { return r.get() == top; });
}

// ---------------------------------------------------------------- lookups

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    PreorderAll(scene_->roots_, kept_, fn, includeInactive);
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    // With "UI/Menu/Ok", each active root named UI is searched for "Menu/Ok", and the next one is
    // tried when that fails. A name without a slash matches at any depth.
    if (slash != std::string_view::npos) {
        std::string_view first = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        const std::vector<std::unique_ptr<GameObject>>* lists[] = {&scene_->roots_, &kept_};
        for (const auto* list : lists)
            for (const auto& r : *list)
                if (r->IsAlive() && r->activeSelf() && r->name == first)
                    if (GameObject* o = r->Find(rest); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    return FindFirstActive([&](const GameObject* o) { return o->name == nameOrPath; });
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    return FindFirstActive([&](const GameObject* o) { return o->tag == tag; });
}

template <class Pred> GameObject* Engine::FindFirstActive(const Pred& pred) const {
    using Roots = std::vector<std::unique_ptr<GameObject>>;
    // The cast gives both list entries the same pointer type, which the braces need.
    for (const Roots* list : {static_cast<const Roots*>(&scene_->roots_), &kept_})
        for (size_t i = 0; i < list->size(); ++i)
            if (GameObject* found = FirstActive((*list)[i].get(), pred)) return found;
    return nullptr;
}

GameObject* Engine::FindLastWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    // Walks everything, as the last match is known only at the end. Kept objects come after the
    // scene's, so they win.
    ForEachObject(
        [&](GameObject* o) {
            if (o->tag == tag) found = o;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject* o) {
            if (o->tag == tag) out.push_back(o);
        },
        false);
    return out;
}

// ---------------------------------------------------------------- lifecycle

namespace {
std::vector<Ref<Behaviour>> BehavioursBelow(GameObject* object, bool includeInactive) {
    // Handles rather than pointers: callers run handlers between entries, and these may destroy
    // behaviours further down the list.
    std::vector<Ref<Behaviour>> list;
    Preorder(
        object,
        [&](GameObject* o) {
            for (const auto& b : o->behaviours())
                list.emplace_back(b.get());
        },
        includeInactive);
    return list;
}
} // namespace

// Awake once, then OnEnable while enabled and shown; either call may destroy the behaviour.
void Engine::WakeAndEnable(Behaviour* b) {
    // Awake may destroy b, so the handle is tested before b is read again. Both flags are set
    // before their calls, so a handler that leads back here does not run them twice.
    Ref<Behaviour> r(b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
    if (r && b->enabled_ && !b->enableCalled_ && b->gameObject()->activeInHierarchy()) {
        b->enableCalled_ = true;
        b->OnEnable();
    }
}

Engine::BuildScope::BuildScope() {
    // A depth and not a flag, so nested scopes wake nothing until the outermost one closes.
    Engine::Current().buildDepth_++;
}

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Current();
    if (--e.buildDepth_ > 0) return;
    // Taken out first, since an Awake below may open a scope of its own and fill the list again.
    auto built = std::move(e.builtBehaviours_);
    e.builtBehaviours_.clear();
    // All marks are cleared before the first Awake. Otherwise an Awake that activates another new
    // object would find it still pending, and Activate would skip it.
    for (auto& r : built)
        if (Behaviour* b = r.get()) b->pendingBuild_ = false;
    for (auto& r : built) {
        Behaviour* b = r.get();
        if (!b || b->destroyed_ || !b->gameObject()->activeInHierarchy()) continue;
        e.WakeAndEnable(b);
    }
}

void Engine::NoteNewBehaviour(Behaviour* b) {
    // While building, the behaviour only joins the list; otherwise it wakes at once. On an
    // inactive object it sleeps until Activate reaches it.
    if (buildDepth_ > 0) {
        b->pendingBuild_ = true;
        builtBehaviours_.emplace_back(b);
        return;
    }
    if (!b->gameObject()->activeInHierarchy()) return;
    WakeAndEnable(b);
}

void Engine::Activate(GameObject* object) {
    // Children that are switched off themselves stay asleep. Activity is checked again for each
    // behaviour, as an earlier handler may have switched something off.
    for (auto& r : BehavioursBelow(object, false)) {
        Behaviour* b = r.get();
        if (!b || b->destroyed_ || b->pendingBuild_ || !b->gameObject()->activeInHierarchy()) continue;
        WakeAndEnable(b);
    }
}

void Engine::Deactivate(GameObject* object) {
    // Inactive objects are included, because the object may already be switched off and the walk
    // would stop right there. enableCalled_ then picks those that had OnEnable, so the two calls
    // stay paired.
    for (auto& r : BehavioursBelow(object, true)) {
        Behaviour* b = r.get();
        if (!b || !b->enableCalled_) continue;
        b->enableCalled_ = false;
        StopRoutinesOf(b);
        b->OnDisable();
    }
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (b->destroyed_ || b->pendingBuild_ || !b->gameObject()->activeInHierarchy()) return;
    WakeAndEnable(b);
}

void Engine::DisableBehaviour(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    StopRoutinesOf(b);
    b->OnDisable();
}

void Engine::QueueDestroy(GameObject* object) {
    // The mark keeps an object from being queued twice.
    if (!object->IsAlive() || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::QueueDestroy(Behaviour* behaviour) {
    if (!behaviour->IsAlive() || behaviour->destroyed_) return;
    // A behaviour has no such mark and can be queued twice; the first destroy empties the handle
    // of the second.
    behaviourDestroyQueue_.emplace_back(behaviour);
}

void Engine::DestroyNow(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // Set here too, so a handler that queues this same object for destruction changes nothing.
    object->pendingDestroy_ = true;
    std::vector<GameObject*> tree;
    Preorder(
        object, [&](GameObject* o) { tree.push_back(o); }, true);
    // Two rounds over the tree: every OnDisable comes before the first OnDestroy, so an OnDestroy
    // sees the others already disabled but not yet freed.
    for (GameObject* o : tree)
        for (const auto& b : o->behaviours())
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                StopRoutinesOf(b.get());
                b->OnDisable();
            }
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->behaviours().size(); ++i) {
            Behaviour* b = o->behaviours()[i].get();
            StopRoutinesOf(b);
            if (b->destroyed_) continue;
            b->destroyed_ = true;
            // A behaviour that never woke gets no OnDestroy.
            if (b->awoken_) b->OnDestroy();
        }
    // Detach; the memory goes at the end of the frame so a caller inside the tree stays valid.
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = object->parent_) {
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [object](auto& c) { return c.get() == object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else {
        owned = TakeRoot(object);
    }
    // Lives end after all handlers have run, so handles into the tree still worked inside them.
    for (GameObject* o : tree) {
        for (const auto& b : o->behaviours())
            b->EndLife();
        o->EndLife();
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

void Engine::DestroyBehaviourNow(Behaviour* b) {
    if (b->destroyed_) return;
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
    }
    StopRoutinesOf(b);
    b->destroyed_ = true;
    if (b->awoken_) b->OnDestroy();
    b->EndLife();
    GameObject* o = b->gameObject();
    auto& list = o->behaviours_;
    auto it = std::find_if(list.begin(), list.end(), [b](auto& p) { return p.get() == b; });
    if (it != list.end()) {
        // Kept in the graveyard instead of freed, because the caller may be this behaviour's own
        // method.
        behaviourGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine) {
    // An id of 0 tells the caller that nothing was started.
    if (!routine.valid()) return 0;
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Write("[ROUTINE] Not started: its behaviour is inactive");
        return 0;
    }
    owner->startedRoutine_ = true;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = Ref<Behaviour>(owner);
    entry->ownerRaw = owner;
    entry->resume = routine.handle();
    // The entry sits on the heap, so this pointer stays good when routines_ grows or closes a gap.
    routine.handle().promise().entry = entry.get();
    entry->root = std::move(routine);
    RoutineEntry* raw = entry.get();
    // Copied now, because the routine runs its first part inside ResumeEntry and may end there,
    // which frees the entry.
    RoutineId id = raw->id;
    routines_.push_back(std::move(entry));
    ResumeEntry(*raw);
    return id;
}

void Engine::ResumeEntry(RoutineEntry& entry) {
    auto h = entry.resume;
    // Cleared before resuming, so a routine that wants to go on must set a new handle when it
    // suspends. If it is still empty afterwards, the entry is removed.
    entry.resume = {};
    entry.wait = {};
    entry.running = true;
    // A routine can start another from its own body, so the outer one is put back afterwards.
    RoutineEntry* previous = currentRoutine_;
    currentRoutine_ = &entry;
    if (h) h.resume();
    currentRoutine_ = previous;
    entry.running = false;
    // Stops asked for while it ran are carried out here, once its code is off the stack. The entry
    // may be gone after this line.
    if (entry.finished || entry.stopRequested || !entry.resume) RemoveRoutine(entry);
}

std::vector<std::unique_ptr<RoutineEntry>>::iterator Engine::FindRoutine(RoutineId id) {
    // Ids only grow and removal keeps the order, so the list is sorted by id.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const std::unique_ptr<RoutineEntry>& e, RoutineId v) { return e->id < v; });
    // lower_bound gives the first id not below the one sought: among 3, 7, 9 a search for 8 lands
    // on 9, so the id must be compared.
    return it != routines_.end() && (*it)->id == id ? it : routines_.end();
}

void Engine::RemoveRoutine(RoutineEntry& entry) {
    if (entry.dead) return;
    if (sweepingRoutines_) {
        // The wake-up pass walks the list by place: leave a marked, empty entry for its end.
        entry.dead = true;
        entry.root = {};
        entry.resume = {};
        ++deadRoutines_;
        return;
    }
    auto it = FindRoutine(entry.id);
    if (it != routines_.end()) routines_.erase(it);
}

void Engine::StopRoutine(RoutineId id) {
    auto it = FindRoutine(id);
    if (it == routines_.end() || (*it)->dead) return;
    // A running routine cannot be destroyed under its own feet; ResumeEntry removes it when it
    // next suspends or ends.
    if ((*it)->running) {
        (*it)->stopRequested = true;
        return;
    }
    RemoveRoutine(**it);
}

void Engine::StopRoutinesOf(Behaviour* owner) {
    // Most behaviours never start one, and each is stopped twice on its way out.
    if (!owner->startedRoutine_) return;
    bool removed = false;
    // Nothing is erased inside the loop: entries are only marked, and one erase at the end drops
    // them. During the wake-up pass RemoveRoutine marks as well, and the pass clears up itself.
    for (auto& e : routines_) {
        if (e->ownerRaw != owner || e->dead) continue;
        if (e->running) {
            e->stopRequested = true;
        } else if (sweepingRoutines_) {
            RemoveRoutine(*e);
        } else {
            e->dead = true;
            removed = true;
        }
    }
    if (removed) std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead; });
}

void Engine::RunRoutines() {
    // One pass over the routines there were at its start (those started during it wait for the next
    // frame). Routines that end during the pass are marked and dropped at its end, so the pass is one
    // walk of the list however many end.
    const size_t count = routines_.size();
    sweepingRoutines_ = true;
    for (size_t i = 0; i < count; ++i) {
        // Refers to the entry and not to the slot, so it holds when a resumed routine starts
        // others and the vector grows.
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.running || e.finished) continue;
        Behaviour* owner = e.owner.get();
        // Disabling the owner ends its routines; they are not paused, so enabling it again does
        // not bring them back.
        if (!owner || !owner->isActiveAndEnabled()) {
            RemoveRoutine(e);
            continue;
        }
        bool ready = false;
        switch (e.wait.kind) {
        case WaitCondition::Kind::None:
            ready = true;
            break;
        case WaitCondition::Kind::GameTime:
            // Follows timeScale, so at 0 the wait does not get closer to its end.
            ready = time_.time + kWaitEpsilon >= e.wait.until;
            break;
        case WaitCondition::Kind::RealTime:
            ready = time_.realtimeSinceStartup + kWaitEpsilon >= e.wait.until;
            break;
        case WaitCondition::Kind::Frame:
            // Strictly later: with afterFrame 10 the routine goes on in frame 11.
            ready = time_.frameCount > e.wait.afterFrame;
            break;
        case WaitCondition::Kind::Predicate:
            // A missing predicate counts as met; calling an empty std::function would throw.
            ready = !e.wait.predicate || e.wait.predicate();
            break;
        }
        if (ready) ResumeEntry(e);
    }
    sweepingRoutines_ = false;
    if (deadRoutines_ > 0) {
        std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead; });
        deadRoutines_ = 0;
    }
}

void Engine::BuildDrawList(DrawList& out) {
    CurrentScope scope(*this);
    out.width = screenWidth_;
    out.height = screenHeight_;
    out.Clear();
    std::vector<EngineSystem*> order;
    for (auto& s : systems_)
        order.push_back(s.get());
    // Lower orders are drawn first and so lie behind. Equal ones keep their order in systems_,
    // which itself stays unsorted for the input and animation passes.
    std::stable_sort(order.begin(), order.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->DrawOrder() < b->DrawOrder(); });
    for (EngineSystem* s : order)
        s->OnDraw(*this, out);
}

// ---------------------------------------------------------------- services

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
    store_ = std::move(store);
}

KeyValueStore& Engine::store() {
    // Without SetStore the values live in memory only. A later SetStore frees the store, so
    // references from here must not be kept across it.
    if (!store_) store_ = std::make_unique<MemoryKeyValueStore>();
    return *store_;
}

void Engine::SetDevice(std::unique_ptr<Device> device) {
    device_ = std::move(device);
}

Device& Engine::device() {
    // Made on first use from the process environment; SetDevice beforehand avoids that.
    if (!device_) device_ = std::make_unique<Device>();
    return *device_;
}

void KeepAcrossScenes::Start() {
    GameObject* mine = gameObject()->root();
    Engine& e = Engine::Current();
    for (const auto& r : e.keptRoots()) {
        // Looks for a rival among the kept roots: alive, not about to go, and with the same tag.
        // Coming back to a scene builds its object again, and the copy kept from before wins.
        if (r.get() == mine || !r->IsAlive() || r->pendingDestroy() || r->tag != mine->tag) continue;
        // The true also finds the component on inactive children, so a hidden kept object still
        // counts.
        if (r->GetComponentInChildren<KeepAcrossScenes>(true)) {
            Destroy(mine);
            return;
        }
    }
    e.KeepAcrossScenes(mine);
}

} // namespace engine
