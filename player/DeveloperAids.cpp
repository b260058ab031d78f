/*
 * Each session holds a set of item hashes and a flag. KeepOutOfSave fills the set, and SavedText
 * drops the matching inventory items before the record becomes JSON. SavedText does not look at
 * the flag, so a caller about to save must ask RunInMemory itself.
 */
#include "player/DeveloperAids.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/GameSession.h"
#include "core/ItemKinds.h"
#include "core/JSON.h"
#include "core/PCParts.h"
#include "engine/Log.h"
#include "player/User.h"

namespace pcw {
namespace {

struct DeveloperAidsRun {
    std::unordered_set<std::string> leftOut; // hwHashes of what aids added
    bool inMemory = false;
};

DeveloperAidsRun& Run() {
    return GameSession::Current().Part<DeveloperAidsRun>();
}

} // namespace

void DeveloperAids::KeepOutOfSave(const PC& pc) {
    DeveloperAidsRun& run = Run();
    auto leaveOut = [&](const std::string& hash) {
        // An empty hash in the set would drop every item without a hash from the save.
        if (!hash.empty()) run.leftOut.insert(hash);
    };
    leaveOut(pc.hwHash);
    ForEachPart(pc, PartOrder::Stored, [&](const auto& part) { leaveOut(part.hwHash); });
}

void DeveloperAids::KeepRunInMemory(const std::string& why) {
    DeveloperAidsRun& run = Run();
    // Only the first reason is logged; later calls change nothing.
    if (run.inMemory) return;
    run.inMemory = true;
    engine::Log::Write("[DEVELOPER AIDS] " + why + ": the rest of this run is not saved");
}

bool DeveloperAids::RunInMemory() {
    return Run().inMemory;
}

namespace {

// The record without the items an aid added; null when it leaves nothing out.
std::optional<User> WithoutAids(const User& user, const DeveloperAidsRun& run) {
    if (run.leftOut.empty() || !user.inventory) return std::nullopt;
    User saved = user;
    ForEachKind<OwnedKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        // Matching is by hash alone, duplicates included: with "a" left out, a list a, b, a is
        // saved as b.
        std::erase_if(ItemKind<T>::ListIn(*saved.inventory),
                      [&](const T& item) { return run.leftOut.count(item.hwHash) != 0; });
    });
    return saved;
}

} // namespace

std::string DeveloperAids::SavedText(const User& user) {
    const std::optional<User> saved = WithoutAids(user, Run());
    // Both branches are const lvalues, so choosing the unfiltered record copies nothing.
    return JSON::To(saved ? *saved : user);
}

std::string DeveloperAids::SavedText(const User& user, std::string buffer) {
    const std::optional<User> saved = WithoutAids(user, Run());
    return JSON::To(saved ? *saved : user, std::move(buffer));
}

} // namespace pcw
