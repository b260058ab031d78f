#pragma once
// The server operations: changes a player may not write themselves (another player's node), each
// named in the rules table, checked here and applied as one database transaction.
#include <map>
#include <string>

#include "Rules.h"
#include "Store.h"
#include "Tree.h"

namespace server {

// Runs the operation op on path for player; 404 for an operation that does not exist.
Outcome RunOperation(Store& store, const Player& player, const std::string& op, const Path& path,
                     const Json& args);

// "trade-accept" on Kestrix/Dialogs/<id>/messages/m<order>, the partner's waiting offer, with args
// {"partner": the offerer's hash, "result": the result message from the accepting player}. When the
// offerer still holds every offered item and the accepter every asked one, the items move and the
// result is written with status Accepted (1), otherwise with Declined (2); either way the offer goes
// and the result stands at m<order + 1>. The answer's value: {"accepted", "key"}. Nothing is written
// (409) when the offer is no longer waiting or its next key is taken, nor (403) when the dialog is not
// the accepter's or the result is not theirs.
//
// The nodes it reads and writes, then the check and change on their documents (the tests call it).
std::vector<std::string> TradeNodes(const Player& player, const Path& path, const Json& args);
Outcome AcceptTrade(const Player& player, const Path& path, const Json& args,
                    std::map<std::string, Json>& docs);

} // namespace server
