/*
 * Maintains the object tree and passes on to the current engine whatever needs the frame loop. A
 * parent owns its children through unique_ptr, and an object without a parent is handed to the
 * engine with AddRoot. Changes to the active flag or the parent compare the effective active state
 * before and after, and call Activate or Deactivate only when it flipped. Routines, new behaviours
 * and destruction are forwarded, so their timing is the engine's.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// The flag is stored before the engine is told, so code run from that call already sees the new
// value. With no object attached or no engine, only the flag changes.
void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || !Engine::HasCurrent()) return;
    if (on)
        Engine::Current().EnableBehaviour(this);
    else
        Engine::Current().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    Engine::Current().StopRoutine(id);
}

void Behaviour::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(this);
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

// A child takes its parent's scene and is owned by it; the returned pointer is never owning.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = owned.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        Engine::Current().AddRoot(std::move(owned));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Under an inactive parent both states are false, so only the flag changes and the engine is not
// called.
void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    if (!Engine::HasCurrent()) return;
    if (!was && now) Engine::Current().Activate(this);
    if (was && !now) Engine::Current().Deactivate(this);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

namespace {
// The setter is passed in because scene_ is out of reach for a free function; the lambdas made
// inside the member function can write it.
void SetSceneOfTree(GameObject* o, Scene* s, void (*setter)(GameObject*, Scene*)) {
    setter(o, s);
    for (const auto& c : o->children())
        SetSceneOfTree(c.get(), s, setter);
}
} // namespace

void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == parent_ && index < 0) return;
    // Walking up from the new parent also catches newParent being this object. A cycle would leave
    // the subtree owning itself and make the parent walks endless.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under itself
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is held in a local between the two lists, so erasing the empty slot does not
        // destroy the object.
        owned = std::move(*it);
        list.erase(it);
    } else {
        owned = Engine::Current().TakeRoot(this);
    }
    parent_ = newParent;
    if (newParent) {
        auto& list = newParent->children_;
        // Measured after the removal, so a move within the same parent clamps against the
        // shortened list. A negative index appends.
        size_t at = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
        list.insert(list.begin() + static_cast<long>(at), std::move(owned));
        SetSceneOfTree(this, newParent->scene_, [](GameObject* o, Scene* s) { o->scene_ = s; });
    } else {
        Scene* s = &Engine::Current().activeScene();
        SetSceneOfTree(this, s, [](GameObject* o, Scene* sc) { o->scene_ = sc; });
        Engine::Current().AddRoot(std::move(owned));
    }
    bool now = activeInHierarchy();
    if (!was && now) Engine::Current().Activate(this);
    if (was && !now) Engine::Current().Deactivate(this);
}

void GameObject::SetParent(GameObject* newParent, int index, bool worldPositionStays) {
    if (!worldPositionStays) {
        SetParent(newParent, index);
        return;
    }
    // The world pose has to be read while the old parent is still linked, then reapplied under the
    // new one.
    Vector3 pos = transform.position();
    Quaternion rot = transform.rotation();
    Vector3 scale = transform.lossyScale();
    SetParent(newParent, index);
    transform.SetWorldPose(pos, rot, scale);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) {
        // An object with no scene is looked up among the roots kept across scenes.
        const auto& roots = scene_ ? scene_->roots() : Engine::Current().keptRoots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    const auto& list = parent_->children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    auto owned = std::move(*it);
    list.erase(it);
    // The index is the final position: with A, B, C, moving A to 2 first leaves B, C and then
    // gives B, C, A.
    size_t at = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<long>(at), std::move(owned));
}

// Descends one name per step, inactive children included, and takes the first live match without
// backtracking to a later sibling of the same name. An empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part && c->IsAlive()) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Starts with the root's own name, whereas Find starts at the children: for c under b under a this
// gives a/b/c, but a finds it as b/c.
std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name + "/" + p;
    return p;
}

void GameObject::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // The back pointer must be set before the engine hears of the behaviour, which may need its
    // object.
    raw->gameObject_ = this;
    behaviours_.push_back(std::move(b));
    Engine::Current().NoteNewBehaviour(raw);
}

// Only queues: the object stays in place until the engine's deferred destroy step. Null, or having
// no engine, is ignored.
void Destroy(GameObject* object) {
    if (object && Engine::HasCurrent()) Engine::Current().QueueDestroy(object);
}

void Destroy(Behaviour* behaviour) {
    if (behaviour && Engine::HasCurrent()) Engine::Current().QueueDestroy(behaviour);
}

void DestroyImmediate(GameObject* object) {
    if (object && Engine::HasCurrent()) Engine::Current().DestroyNow(object);
}

} // namespace engine
