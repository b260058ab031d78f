#pragma once
// The tree in PostgreSQL: one JSONB document per node, each change one transaction, listeners fed
// from a change log by revision (NOTIFY after the commit says a new one is there).
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <libpq-fe.h>

#include "Rules.h"
#include "Tree.h"

namespace server {

struct Change {
    std::string kind; // set, update, ifabsent, cas, inc
    std::vector<std::pair<Path, Json>> writes;
    Json expected; // cas: the value read
    double delta = 0;
};

struct Outcome {
    int status = 200; // 400 a bad change, 500 the database failed
    std::string error;
    bool applied = true;
    Json value;
    long long rev = 0; // a read: every change below it is in the value; a change: its own
    Json nodes;        // a read: [node, its revision] for each node read
};

// A read as the database hands it over: the value as compact JSON text ("null" when absent), the
// horizon (every change below it is in the value) and each node read with its revision.
struct TextRead {
    int status = 200; // 500: the database failed
    std::string value;
    long long rev = 0;
    std::vector<std::pair<std::string, long long>> nodes;
};

struct Commit {
    long long rev = 0;
    std::vector<std::pair<Path, Json>> nodes; // each node's document after the commit (null: gone)
};

class Store {
public:
    Store(std::string conninfo, int connections);
    ~Store();
    // Makes the tables; false with the reason when the database cannot be reached.
    bool Open(std::string& why);

    // One statement, so one snapshot: the value, its horizon and its nodes' revisions agree.
    TextRead ReadText(const Path& path);
    // The same answer, from the text this store kept of its last read of the path when the node's
    // revision is still the one it was read at: then the database is asked only for the revision,
    // in a statement of its own as above, and does not write the document out again.
    TextRead ReadKept(const Path& path);
    // ReadKept in two halves, for a caller that waits for the database itself on a connection of its
    // own (path within one node): SendKept sends the statement (false: the connection failed),
    // FinishKept takes its result and makes the answer. A status of 0 means another revision's text
    // took the kept one's place meanwhile: the caller reads again.
    struct KeptRead {
        std::string node, at;
        long long keptRev = -1;
    };
    bool SendKept(PGconn* c, const Path& path, KeptRead& read);
    TextRead FinishKept(const KeptRead& read, PGresult* result);
    // An idle connection, of the pool's or the caller's own, made anew when its server went away:
    // true when it was.
    bool Refresh(PGconn* c);
    // What a connection made anew no longer holds.
    void Forget(PGconn* c);
    // The same read as a tree.
    Outcome Read(const Path& path);
    Outcome Apply(const Change& change);
    // A checked operation on whole nodes (Kestrix/Users/<hash>, ...): each locked as a write locks it,
    // its row too, their documents (null when absent) handed to decide, which may change them. When
    // decide answers 200 the changed ones are written as one change; otherwise nothing is.
    using Decide = std::function<Outcome(std::map<std::string, Json>& docs)>;
    Outcome Checked(const std::vector<std::string>& nodes, const Decide& decide);
    // Every change from rev on below the horizon (which it sets), with its nodes that meet path (at,
    // above or below it), oldest first. Changes below the horizon are final.
    // gone: changes from rev on were pruned, so the reader must read the tree again.
    std::vector<Commit> CommitsAfter(long long rev, const Path& path, long long& horizon, int limit = 1000,
                                     bool* gone = nullptr);
    // Deletes the change log older than keepSeconds; how many changes went (-1: the database failed).
    long long Prune(double keepSeconds);
    long long Horizon();

    // Registration binds a token's digest to a player hash (once) and a sign-in id.
    // The sign-in id is bound only when no other player holds it, unless proven (a signed claim).
    // sidBound tells whether it was.
    bool Register(const std::string& hash, const std::string& servicesId, bool proven,
                  const std::string& tokenDigest, bool& sidBound);
    // Binds a sign-in id to a registered player: false when another holds it and it is not proven.
    bool Claim(const std::string& hash, const std::string& servicesId, bool proven);
    // A new token for a registered player whose sign-in id is servicesId (the account takes back a
    // player of its own, as a restored copy does); the old token stops working, and every gateway
    // hears it (NOTIFY cloud_tokens with the hash) to drop the one it keeps.
    bool Rebind(const std::string& hash, const std::string& servicesId, const std::string& tokenDigest);
    std::optional<Player> PlayerFor(const std::string& tokenDigest);

    const std::string& conninfo() const { return conninfo_; }

    // A statement prepared on each connection at its first use there.
    struct Statement {
        const char* name;
        const char* sql;
        int params;
    };

private:
    struct Lease;
    PGresult* ExecPrepared(PGconn* c, const Statement& statement, const std::vector<std::string>& params);
    bool Prepare(PGconn* c, const Statement& statement);
    PGconn* Take();
    void Give(PGconn* c);
    std::string conninfo_;
    int size_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<PGconn*> idle_;
    int made_ = 0;
    // Each connection's prepared statements, by name (under mu_).
    std::set<std::pair<PGconn*, std::string>> prepared_;
    // ReadKept's texts by path, in shards of their own locks; a shard past its bytes starts anew.
    struct Kept {
        long long rev = 0;
        std::string value;
    };
    struct KeptShard {
        std::mutex mu;
        std::unordered_map<std::string, Kept> texts;
        size_t bytes = 0;
    };
    static constexpr size_t kKeptShards = 16, kKeptShardBytes = size_t{4} << 20;
    KeptShard kept_[kKeptShards];
};

} // namespace server
