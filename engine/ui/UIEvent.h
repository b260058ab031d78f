#pragma once
// A list of listeners for a widget event (a click, a changed value). Invoking calls the
// listeners there were when it began, skipping any removed meanwhile; a listener may destroy its
// widget or add and remove listeners while it runs. A listener bound to an owner is dropped once
// the owner is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace engine {

using ListenerId = long long;

template <class... Args> class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) { return Add(std::move(fn), {}, false); }
    ListenerId AddListener(const Object* owner, Fn fn) {
        return Add(std::move(fn), owner ? owner->LifeToken() : std::weak_ptr<const void>{}, owner != nullptr);
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (!e->owned || !e->owner.expired()) ++n;
        return n;
    }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const auto& e) { return e->owned && e->owner.expired(); });
        auto snapshot = entries_; // shared entries: valid even if this event goes away
        for (auto& e : snapshot) {
            if (e->removed || (e->owned && e->owner.expired())) continue;
            Fn fn = e->fn; // the listener may remove itself while it runs
            fn(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        std::weak_ptr<const void> owner;
        bool owned;
        bool removed = false;
    };
    ListenerId Add(Fn fn, std::weak_ptr<const void> owner, bool owned) {
        auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), std::move(owner), owned});
        entries_.push_back(e);
        return e->id;
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};

} // namespace engine
