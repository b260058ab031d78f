#pragma once
// Who may read, write or add to which path: one table of path patterns, the first match decides.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

struct Player {
    std::string hash;       // the key of the player's node under Kestrix/Users
    std::string servicesId; // the sign-in id, the key of the player's account copies
};

enum class Access {
    Nobody,
    Anyone,   // any signed-in player
    Owner,    // the player whose hash the pattern's $hash names
    Services, // the player whose sign-in id the pattern's $sid names
    Author,   // any signed-in player, writing a value whose sender is themselves, or removing
    TestArea, // anyone, only when the gateway runs with its test area open
};

struct Rule {
    const char* pattern; // keys separated by '/'; "*" one key, "$hash"/"$sid" one key bound, "**" the rest
    Access read;
    Access write;
    Access add; // a server-side increment
    // The server operations (space-separated) any signed-in player may call on the path; each
    // operation checks the rest itself, in its own transaction.
    const char* calls = "";
};

const std::vector<Rule>& Rules();

enum class Action { Read, Write, Add, Call };

// The rule that covers path (the first whose pattern matches it or a node above it), or none.
const Rule* RuleFor(const std::vector<std::string>& path);

// May the player do this at path? value is what a write would store (null for a removal), or for a
// call the operation's name.
bool Allowed(const Player& player, Action action, const std::vector<std::string>& path,
             const nlohmann::json& value, bool testArea);

// Splits "/a/b" or "a/b" into keys; false for an empty key or one that cannot be a key.
bool SplitPath(std::string_view text, std::vector<std::string>& out);

} // namespace server
