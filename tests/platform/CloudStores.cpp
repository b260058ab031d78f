/*
 * Builds the list of cloud stores that a behaviour test can run against, and the keys that keep
 * tests apart. Opening a store yields a connector, and each call of the connector yields one
 * client's backend. The two local stores hand every client the same tree, while the gateway
 * registers a new player on each call.
 */
#include "tests/platform/CloudStores.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/RemoteCloud.h"

namespace cloud_test {

std::string UniqueKey() {
    // The start time is taken once, on the first call, so within a process only the counter
    // changes: keys end in n0, then n1. The process id separates processes that start in the same
    // microsecond.
    static std::atomic<int> next{0};
    static const long long run = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    return "r" + std::to_string(run) + "p" + std::to_string(::getpid()) + "n" + std::to_string(next++);
}

std::vector<Store> Stores() {
    std::vector<Store> stores;
    stores.push_back({"Memory", false, [](testing_support::Harness&) -> Connector {
                          auto tree = std::make_shared<platform::CloudTree>();
                          return [tree] { return tree; };
                      }});
    stores.push_back({"SqliteFile", false, [](testing_support::Harness& h) -> Connector {
                          auto tree = platform::CloudTree::OpenFile(h.dataDir() / "cloud.db");
                          return [tree] { return tree; };
                      }});
    // The networked store: each client is a new player of its own.
    if (const char* url = std::getenv("PCW_CLOUD_URL"); url && *url) {
        stores.push_back({"Gateway", true, [base = std::string(url)](testing_support::Harness&) -> Connector {
                              return [base]() -> std::shared_ptr<platform::CloudBackend> {
                                  std::string why;
                                  auto token =
                                      platform::RemoteCloud::Register(base, "player" + UniqueKey(), "", why);
                                  // A failed registration is recorded without leaving the lambda,
                                  // so the next line needs a fallback for the empty token.
                                  EXPECT_TRUE(token) << why;
                                  return platform::RemoteCloud::Connect(base, token.value_or(""));
                              };
                          }});
    }
    return stores;
}

} // namespace cloud_test
