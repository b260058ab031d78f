#pragma once
// Helpers of the player tests: the top-level members of a JSON object text, a store that counts
// writes, and a harness (a fresh run) with a counting store.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/KeyValueStore.h"
#include "player/DataBaseController.h"
#include "tests/support/Harness.h"

namespace player_test {

// The members of a compact JSON object, in text order, each with its raw value text.
inline std::vector<std::pair<std::string, std::string>> TopLevelMembers(std::string_view json) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 1; // past '{'
    while (i < json.size() && json[i] != '}') {
        const std::size_t keyEnd = json.find('"', i + 1);
        std::string key(json.substr(i + 1, keyEnd - i - 1));
        std::size_t v = keyEnd + 2; // past '":'
        std::size_t j = v;
        int depth = 0;
        bool inString = false;
        for (; j < json.size(); ++j) {
            const char c = json[j];
            if (inString) {
                if (c == '\\')
                    ++j;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"')
                inString = true;
            else if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0)
                break;
        }
        out.emplace_back(std::move(key), std::string(json.substr(v, j - v)));
        i = json[j] == ',' ? j + 1 : j;
    }
    return out;
}

inline std::string MemberOf(std::string_view json, std::string_view key) {
    for (auto& [k, v] : TopLevelMembers(json))
        if (k == key) return v;
    return "<absent>";
}

// A memory store that counts the writes of each key.
class CountingStore final : public engine::KeyValueStore {
public:
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    std::string GetString(std::string_view key, std::string_view d = "") const override {
        return inner_.GetString(key, d);
    }
    int GetInt(std::string_view key, int d = 0) const override { return inner_.GetInt(key, d); }
    void SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        inner_.SetString(key, value);
    }
    void SetInt(std::string_view key, int value) override {
        ++writes[std::string(key)];
        inner_.SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    void Flush() override {}

    std::map<std::string, int> writes;

private:
    engine::MemoryKeyValueStore inner_;
};

// A harness with a counting store; a fresh engine is a fresh run of the hub.
struct HubFixture : ::testing::Test {
    HubFixture() { InstallStore(); }
    // A fresh run for the next case of a table.
    void NewRun() {
        h.Restart();
        InstallStore();
    }
    void InstallStore() {
        auto s = std::make_unique<CountingStore>();
        store = s.get();
        h.engine().SetStore(std::move(s));
    }

    testing_support::Harness h{testing_support::HarnessOptions{.registerGame = false}};
    CountingStore* store = nullptr;
};

} // namespace player_test
