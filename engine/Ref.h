#pragma once
// Weak handles to engine objects. A handle reads empty once its target is destroyed, so a
// callback bound to one never reaches a dead object.
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Made when the first handle is taken (on the game thread, as every handle is): most objects
    // never get one, and a token is an allocation.
    std::weak_ptr<const void> LifeToken() const {
        if (!life_ && alive_) life_ = std::make_shared<char>(0);
        return life_;
    }
    bool IsAlive() const { return alive_; }

protected:
    void EndLife() {
        alive_ = false;
        life_.reset();
    }

private:
    mutable std::shared_ptr<char> life_;
    bool alive_ = true;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : token_(other.token()), ptr_(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }
    const std::weak_ptr<const void>& token() const { return token_; }

private:
    std::weak_ptr<const void> token_;
    T* ptr_ = nullptr;
};

} // namespace engine
