#pragma once
// The tree as the gateway keeps it: JSON values, lists kept as objects keyed 0..n-1, an empty
// object is no value. The tree is split into nodes, one database document each.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

using Json = nlohmann::json;
using Path = std::vector<std::string>;

// Lists become objects keyed "0".."n-1"; empty objects and nulls inside go.
Json Normalised(const Json& value);
// The value at keys below doc (null when absent).
Json At(const Json& doc, const Path& keys, size_t from = 0);
// Puts value at keys below doc (null removes), dropping objects left empty.
void PutAt(Json& doc, const Path& keys, size_t from, const Json& value);

// A list as the tree keeps it (an object keyed 0..n-1), in order; an array reads the same, anything
// else as empty.
std::vector<Json> ListEntries(const Json& list);

// How many keys name a node's document: Kestrix/Users/<hash>, PlayerSaves/<id>, ...
size_t NodeDepth(const Path& path);
std::string JoinPath(const Path& path, size_t count = static_cast<size_t>(-1));
bool IsPrefix(const Path& a, const Path& b);
// The sum as the store keeps numbers: whole sums of whole numbers stay exact.
bool AddTo(Json& value, double delta);

} // namespace server
