#pragma once
// JSON text written and passed on without building a tree: the hot replies of the gateway.
#include <string>
#include <string_view>

namespace server {

// s as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view s);

// The database's JSON text as the gateway answers it: the spaces between tokens dropped, and a whole
// number too long for 64 bits (the database prints every number in full) written as the double it
// reads as, since the game's reader takes no longer integer. The text must be valid JSON.
void AppendCompactJson(std::string& out, std::string_view text);

} // namespace server
