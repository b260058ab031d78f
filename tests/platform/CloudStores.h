#pragma once
// The cloud stores the behaviour tests run against.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CloudDatabase.h"
#include "tests/support/Harness.h"

namespace cloud_test {

// Makes the store of a client; every client of one test shares one tree.
using Connector = std::function<std::shared_ptr<platform::CloudBackend>()>;

struct Store {
    std::string name;
    bool remote = false; // answers arrive in real time, not in a known frame
    std::function<Connector(testing_support::Harness&)> open;
};

inline void PrintTo(const Store& store, std::ostream* os) {
    *os << store.name;
}

// The in-process tree, the tree in an SQLite file, and the gateway at PCW_CLOUD_URL when set.
std::vector<Store> Stores();

// Tests write under this root key (the gateway lets any player write there only when told to).
inline constexpr const char* kTestRoot = "Tests";
// A key no other test of any run uses.
std::string UniqueKey();

} // namespace cloud_test
