/*
 * Decides whether a player may read, write, add to or call an operation on a path, by walking one
 * ordered table of patterns. SplitPath turns request text into keys; Allowed and RuleFor hand
 * those keys to MatchRule, pattern by pattern, and stop at the first that covers them. The keys
 * the pattern bound then go to Grants, which compares them with the player. A path that no pattern
 * covers, the root included, is refused.
 */
#include "Rules.h"

namespace server {

const std::vector<Rule>& Rules() {
    using A = Access;
    // Narrow patterns before the wide ones that contain them.
    static const std::vector<Rule> rules = {
        {"Kestrix/Users/$hash/**", A::Anyone, A::Owner, A::Owner},
        {"Kestrix/UserNames/*", A::Anyone, A::Nobody, A::Nobody},
        {"Kestrix/Dialogs/freeId", A::Anyone, A::Nobody, A::Anyone},
        {"Kestrix/Dialogs/*/messages/*", A::Anyone, A::Author, A::Nobody, "trade-accept"},
        {"Kestrix/Dialogs/*", A::Anyone, A::Nobody, A::Nobody},
        {"CompaniesHandler/**", A::Anyone, A::Nobody, A::Nobody},
        {"CompaniesDialogsSystem/*/*", A::Anyone, A::Author, A::Nobody},
        {"CompaniesDialogsSystem/*", A::Anyone, A::Nobody, A::Nobody},
        {"CompaniesInventoriesSystem/*/**", A::Anyone, A::Nobody, A::Nobody},
        {"PlayerSaves/$sid/**", A::Services, A::Services, A::Nobody},
        {"Tests/**", A::TestArea, A::TestArea, A::TestArea},
    };
    return rules;
}

namespace {

// The bound keys mean something only when ok is true: a failed match may leave one filled.
struct Match {
    bool ok = false;
    std::string hash, sid; // the keys bound by $hash and $sid
};

// Does the pattern cover path (path at or below what the pattern names)?
Match MatchRule(std::string_view pattern, const std::vector<std::string>& path) {
    Match m;
    size_t at = 0, from = 0;
    while (from <= pattern.size()) {
        const size_t slash = pattern.find('/', from);
        const std::string_view part =
            pattern.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (part == "**") {
            m.ok = true;
            return m;
        }
        if (at == path.size()) return m; // the path is above the pattern
        const std::string& key = path[at++];
        if (part == "$hash")
            m.hash = key;
        else if (part == "$sid")
            m.sid = key;
        else if (part != "*" && part != key)
            return m;
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    // A pattern without "**" covers its node and everything under it.
    m.ok = true;
    return m;
}

// Is name one of the space-separated names of list?
bool Lists(std::string_view list, std::string_view name) {
    // An empty list, the default of a rule without operations, names nothing.
    while (!list.empty()) {
        const size_t space = list.find(' ');
        if (list.substr(0, space) == name) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

bool Grants(Access access, const Player& player, const Match& m, Action action, const nlohmann::json& value,
            bool testArea) {
    switch (access) {
    case Access::Nobody:
        return false;
    case Access::Anyone:
        return true;
    case Access::Owner:
        // A pattern without $hash leaves m.hash empty, so a player with no hash would otherwise
        // equal it.
        return !player.hash.empty() && m.hash == player.hash;
    case Access::Services:
        return !player.servicesId.empty() && m.sid == player.servicesId;
    case Access::Author: {
        // Reads and adds have no sender to compare, so a rule giving them this access refuses
        // them.
        if (action != Action::Write) return false;
        if (value.is_null()) return true;
        const auto sender = value.find("sender");
        if (!value.is_object() || sender == value.end() || !sender->is_object()) return false;
        const auto hash = sender->find("userHash");
        return hash != sender->end() && hash->is_string() && *hash == player.hash;
    }
    case Access::TestArea:
        return testArea;
    }
    return false;
}

bool IsKey(std::string_view key) {
    if (key.empty() || key.size() > 768) return false;
    for (char ch : key) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would fail the
        // control-character test without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '.' || ch == '$' || ch == '#' || ch == '[' || ch == ']')
            return false;
    }
    return true;
}

} // namespace

const Rule* RuleFor(const std::vector<std::string>& path) {
    for (const auto& r : Rules())
        if (MatchRule(r.pattern, path).ok) return &r;
    return nullptr;
}

bool Allowed(const Player& player, Action action, const std::vector<std::string>& path,
             const nlohmann::json& value, bool testArea) {
    for (const auto& r : Rules()) {
        const Match m = MatchRule(r.pattern, path);
        if (!m.ok) continue;
        // The type is tested before get_ref, which throws on a value that is not a string. A
        // refusal here is final: no later, wider rule is tried.
        if (action == Action::Call)
            return !player.hash.empty() && value.is_string() &&
                   !value.get_ref<const std::string&>().empty() && Lists(r.calls, value.get<std::string>());
        const Access a = action == Action::Read ? r.read : action == Action::Write ? r.write : r.add;
        return Grants(a, player, m, action, value, testArea);
    }
    return false;
}

// One leading slash is dropped, and "" or "/" gives the root as no keys. "a//b" and "a/" fail on
// their empty key, leaving the keys before it in out.
bool SplitPath(std::string_view text, std::vector<std::string>& out) {
    out.clear();
    if (!text.empty() && text.front() == '/') text.remove_prefix(1);
    if (text.empty()) return true;
    size_t from = 0;
    for (;;) {
        const size_t slash = text.find('/', from);
        const std::string_view key =
            text.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (!IsKey(key)) return false;
        out.emplace_back(key);
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

} // namespace server
