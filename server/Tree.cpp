/*
 * Helpers on JSON values and key paths that share no state. Normalised brings a value into the
 * tree's form; At and PutAt walk such a value key by key from index from, so a caller can skip the
 * keys that name the document itself. Null stands for an absent value, which is how PutAt deletes.
 */
#include "Tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace server {

Json Normalised(const Json& value) {
    if (value.is_array()) {
        Json out = Json::object();
        for (size_t i = 0; i < value.size(); ++i) {
            Json v = Normalised(value[i]);
            // A null leaves a gap and later items keep their index: [5,null,7] becomes
            // {"0":5,"2":7}.
            if (!v.is_null()) out[std::to_string(i)] = std::move(v);
        }
        return out.empty() ? Json() : out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            Json v = Normalised(it.value());
            if (!v.is_null()) out[it.key()] = std::move(v);
        }
        // Children are reduced first, so emptiness climbs: {"a":{"b":null}} ends as null.
        return out.empty() ? Json() : out;
    }
    return value;
}

Json At(const Json& doc, const Path& keys, size_t from) {
    const Json* cur = &doc;
    for (size_t i = from; i < keys.size(); ++i) {
        if (!cur->is_object()) return Json();
        auto it = cur->find(keys[i]);
        if (it == cur->end()) return Json();
        cur = &*it;
    }
    return *cur;
}

void PutAt(Json& doc, const Path& keys, size_t from, const Json& value) {
    if (from == keys.size()) {
        doc = value;
        return;
    }
    if (!doc.is_object()) {
        // Removing below a missing or scalar value must not create objects on the way.
        if (value.is_null()) return;
        doc = Json::object();
    }
    Json& child = doc[keys[from]];
    PutAt(child, keys, from + 1, value);
    // The [] above inserts a null for a missing key, so this also undoes a removal that found
    // nothing.
    if (child.is_null()) doc.erase(keys[from]);
    if (doc.empty()) doc = Json();
}

std::vector<Json> ListEntries(const Json& list) {
    if (list.is_array()) return {list.begin(), list.end()};
    std::vector<Json> out;
    if (!list.is_object()) return out;
    std::vector<std::pair<long long, const Json*>> keyed;
    for (auto it = list.begin(); it != list.end(); ++it) {
        long long n = 0;
        const std::string& key = it.key();
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
        if (ec == std::errc() && end == key.data() + key.size()) keyed.emplace_back(n, &it.value());
    }
    // The object iterates in text order, "10" before "2", hence the numeric sort.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, v] : keyed)
        out.push_back(*v);
    return out;
}

size_t NodeDepth(const Path& path) {
    if (!path.empty() && (path[0] == "Kestrix" || path[0] == "Tests")) return 3;
    return 2;
}

std::string JoinPath(const Path& path, size_t count) {
    std::string out;
    for (size_t i = 0; i < path.size() && i < count; ++i) {
        if (i) out += '/';
        out += path[i];
    }
    return out;
}

// Equal paths count, and an empty path is a prefix of any.
bool IsPrefix(const Path& a, const Path& b) {
    if (a.size() > b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool AddTo(Json& value, double delta) {
    if (value.is_null()) value = 0;
    if (!value.is_number()) return false;
    // Under 9.0e15, just below 2^53, a double holds whole numbers exactly, so the cast loses
    // nothing.
    if (value.is_number_integer() && delta == std::trunc(delta) && std::fabs(delta) < 9.0e15) {
        long long sum = 0;
        if (!__builtin_add_overflow(value.get<long long>(), static_cast<long long>(delta), &sum)) {
            value = sum;
            return true;
        }
    }
    // Fractions and overflowing integer sums land here; 0.5 + 0.5 is stored as the integer 1.
    const double sum = value.get<double>() + delta;
    if (!std::isfinite(sum)) return false;
    if (sum == std::trunc(sum) && std::fabs(sum) < 9.0e15)
        value = static_cast<long long>(sum);
    else
        value = sum;
    return true;
}

} // namespace server
