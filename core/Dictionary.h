#pragma once
// A map that keeps its entries in insertion order. Stored dictionaries are written in the dictionary's
// own order, so the order must be part of the value: a replaced entry keeps its place, a new one goes
// last, and an erase keeps the order of the rest.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pcw {

template <class K, class V, class Hash = std::hash<K>> class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    Dictionary() = default;
    Dictionary(const Dictionary&) = default;
    Dictionary(Dictionary&&) noexcept = default;
    // Entries have const keys, so copy by rebuilding rather than assigning element-wise.
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Dictionary copy(other);
            swap(copy);
        }
        return *this;
    }
    Dictionary& operator=(Dictionary&&) noexcept = default;
    void swap(Dictionary& other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
    }
    Dictionary(std::initializer_list<value_type> init) {
        for (const auto& e : init)
            insert_or_assign(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    // Entries have const keys, so a vector that grows copies every key: room made first spares that.
    void reserve(std::size_t n) {
        entries_.reserve(n);
        if (n > kScanLimit) index_.reserve(n);
    }

    iterator find(const K& key) {
        std::size_t i = IndexOf(key);
        return i == npos ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
    }
    const_iterator find(const K& key) const {
        std::size_t i = IndexOf(key);
        return i == npos ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
    }
    bool contains(const K& key) const { return IndexOf(key) != npos; }
    std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    // Null when absent.
    V* Get(const K& key) {
        std::size_t i = IndexOf(key);
        return i == npos ? nullptr : &entries_[i].second;
    }
    const V* Get(const K& key) const {
        std::size_t i = IndexOf(key);
        return i == npos ? nullptr : &entries_[i].second;
    }

    V& operator[](const K& key) { return try_emplace(key).first->second; }

    template <class... Args> std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        std::size_t i = IndexOf(key);
        if (i != npos) return {entries_.begin() + static_cast<std::ptrdiff_t>(i), false};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        Indexed(entries_.size() - 1);
        return {entries_.end() - 1, true};
    }

    template <class M> std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        std::size_t i = IndexOf(key);
        if (i != npos) {
            entries_[i].second = std::forward<M>(value);
            return {entries_.begin() + static_cast<std::ptrdiff_t>(i), false};
        }
        entries_.emplace_back(key, std::forward<M>(value));
        Indexed(entries_.size() - 1);
        return {entries_.end() - 1, true};
    }

    std::size_t erase(const K& key) {
        std::size_t i = IndexOf(key);
        if (i == npos) return 0;
        // Entries have const keys: rebuild rather than shift.
        std::vector<value_type> rest;
        rest.reserve(entries_.size() - 1);
        for (std::size_t j = 0; j < entries_.size(); ++j)
            if (j != i) rest.emplace_back(std::move(entries_[j]));
        entries_ = std::move(rest);
        Reindex();
        return 1;
    }

    // Equal when the same entries are in the same order.
    friend bool operator==(const Dictionary& a, const Dictionary& b) { return a.entries_ == b.entries_; }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Small dictionaries (skills, a few settings) are scanned; the index is built past this size.
    static constexpr std::size_t kScanLimit = 8;

    std::size_t IndexOf(const K& key) const {
        if (entries_.size() <= kScanLimit || index_.empty()) {
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].first == key) return i;
            return npos;
        }
        auto it = index_.find(key);
        return it == index_.end() ? npos : it->second;
    }
    void Indexed(std::size_t i) {
        if (entries_.size() <= kScanLimit) return;
        if (index_.empty())
            Reindex();
        else
            index_.emplace(entries_[i].first, i);
    }
    void Reindex() {
        index_.clear();
        if (entries_.size() <= kScanLimit) return;
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            index_.emplace(entries_[i].first, i);
    }

    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, Hash> index_;
};

} // namespace pcw
