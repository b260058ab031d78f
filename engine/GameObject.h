#pragma once
// Scene objects and their behaviours. A parent owns its children; the scene owns its roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/world/Transform.h"

namespace engine {

class GameObject;
class Scene;
class Engine;

using RoutineId = long long;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine in this order: Awake (once, when the object is first
    // active), OnEnable, Start (once, before the first Update), Update per frame, OnDisable,
    // OnDestroy (once, if Awake ran).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs the routine at once up to its first wait; it stops when this behaviour is
    // disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool pendingBuild_ = false;
    bool destroyed_ = false;
    bool startedRoutine_ = false; // once set, stopping this behaviour looks through the routines
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Makes an object under a parent, or a root of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    Transform transform{this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    GameObject* parent() const { return parent_; }
    // Moves the object under another parent (null: a root of its scene) at an index (-1: last).
    void SetParent(GameObject* newParent, int index = -1);
    // The same, keeping the world pose when worldPositionStays is set.
    void SetParent(GameObject* newParent, int index, bool worldPositionStays);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    GameObject* root();

    // A descendant by path of names, "Panel/BuyButton/Text"; inactive objects are found too.
    GameObject* Find(std::string_view path) const;
    // The full path from the root, for messages.
    std::string Path() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& b : behaviours_)
            if (!b->destroyed_)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (!b->destroyed_)
                if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    Scene* scene() const { return scene_; }
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Behaviour;
    void Attach(std::unique_ptr<Behaviour> b);

    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T> T* Behaviour::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>())
        out.push_back(t);
    for (const auto& c : children_)
        for (auto* t : c->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

// Destroy at the end of the frame / at once. Both run OnDisable and OnDestroy.
void Destroy(GameObject* object);
void Destroy(Behaviour* behaviour);
void DestroyImmediate(GameObject* object);

} // namespace engine
