/*
 * Carries out the acceptance of a trade offer between two players. RunOperation asks TradeNodes
 * which three documents are involved, the dialog and both users, and has the store pass them to
 * AcceptTrade, which checks them and edits them in place. Both functions read the offer through
 * ReadOffer, so the nodes asked for are the ones edited. Items move between inventories as lists
 * sorted by kind.
 */
#include "Operations.h"

#include <algorithm>
#include <charconv>

namespace server {

namespace {

// The thirteen lists of an inventory and of a bundle of item hashes.
constexpr const char* kKinds[] = {"pc",  "pcCase", "mb",   "cpu", "ram", "vc", "hdd",
                                  "ssd", "ps",     "cool", "tg",  "os",  "osP"};

Outcome Refused(int status, const char* why) {
    Outcome o;
    o.status = status;
    o.error = why;
    return o;
}

// A whole number written as the tree keys it ("7", "-1"; no sign of plus, no leading zeros).
bool WholeKey(std::string_view text, long long& out) {
    // The number must use up the whole text and print back the same: "07" reads as 7 but prints as
    // "7", so it is refused, as is "-0". A number too large fails in from_chars.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::to_string(out) == text;
}

using Lists = std::map<std::string, std::vector<Json>>; // kind -> entries

// A missing inventory counts as an empty one; any other value that is not an object is refused.
bool ReadInventory(const Json& value, Lists& out) {
    if (!value.is_null() && !value.is_object()) return false;
    for (const char* kind : kKinds)
        out[kind] = ListEntries(At(value, {kind}));
    return true;
}

Json InventoryJson(const Lists& lists) {
    Json out = Json::object();
    for (const auto& [kind, entries] : lists)
        out[kind] = Json(entries);
    return Normalised(out);
}

// Takes out, for each hash of the bundle, the first entry of its kind bearing it, into taken; false
// when one is missing (a hash listed twice needs two entries).
bool Withdraw(Lists& from, const Json& hashes, Lists& taken) {
    // Each match is erased at once, so a second listing of the same hash has to find another
    // entry. On false, the entries found so far have already left the list, so a caller that may
    // fail should pass copies.
    for (const char* kind : kKinds)
        for (const Json& hash : ListEntries(At(hashes, {kind}))) {
            auto& list = from[kind];
            auto it = std::find_if(list.begin(), list.end(), [&](const Json& item) {
                return item.is_object() && item.contains("hwHash") && item["hwHash"] == hash;
            });
            if (it == list.end()) return false;
            taken[kind].push_back(std::move(*it));
            list.erase(it);
        }
    return true;
}

// The entries are moved out but the lists in items keep their length, so items must be cleared
// before it is used again.
void Add(Lists& to, Lists& items) {
    for (auto& [kind, entries] : items)
        for (auto& item : entries)
            to[kind].push_back(std::move(item));
}

// For the path Kestrix/Dialogs/7/messages/m4, dialogNode is "Kestrix/Dialogs/7", key is "m4",
// nextKey is "m5", dialog is 7 and order is 4.
struct Offer {
    std::string dialogNode, key, nextKey;
    long long dialog = 0, order = 0;
    std::string partner;
};

// The offer's place and partner, from the path and the arguments; false when they cannot name one.
bool ReadOffer(const Player& player, const Path& path, const Json& args, Offer& offer) {
    if (path.size() != 5 || path[0] != "Kestrix" || path[1] != "Dialogs" || path[3] != "messages")
        return false;
    if (!WholeKey(path[2], offer.dialog) || path[4].size() < 2 || path[4][0] != 'm' ||
        !WholeKey(std::string_view(path[4]).substr(1), offer.order) || offer.order < 0)
        return false;
    if (!args.is_object() || !args.contains("partner") || !args["partner"].is_string()) return false;
    offer.partner = args["partner"].get<std::string>();
    // The partner's hash becomes part of a node path, so it must be a single path element. It must
    // also differ from the player's own, or giver and taker would be the same document.
    Path key;
    if (!SplitPath(offer.partner, key) || key.size() != 1 || offer.partner == player.hash) return false;
    offer.dialogNode = JoinPath(path, 3);
    offer.key = path[4];
    offer.nextKey = "m" + std::to_string(offer.order + 1);
    return true;
}

std::string UserNode(const std::string& hash) {
    return "Kestrix/Users/" + hash;
}

bool SentBy(const Json& message, const std::string& hash) {
    const Json sender = At(message, {"sender", "userHash"});
    return sender.is_string() && sender.get<std::string>() == hash;
}

} // namespace

// An empty list means that the request names no offer; RunOperation turns it into a 400.
std::vector<std::string> TradeNodes(const Player& player, const Path& path, const Json& args) {
    Offer offer;
    if (player.hash.empty() || !ReadOffer(player, path, args, offer)) return {};
    return {offer.dialogNode, UserNode(player.hash), UserNode(offer.partner)};
}

// The player is the taker and the partner, who made the offer, is the giver. Every refusal returns
// before the first PutAt, so a refused call changes no message and no inventory.
Outcome AcceptTrade(const Player& player, const Path& path, const Json& args,
                    std::map<std::string, Json>& docs) {
    Offer offer;
    if (player.hash.empty() || !ReadOffer(player, path, args, offer)) return Refused(400, "not an offer");
    // The world chat is everyone's dialog: an offer there has no one partner to answer it.
    if (offer.dialog == -1) return Refused(403, "no trades in the world chat");
    Json& dialog = docs[offer.dialogNode];
    Json& taker = docs[UserNode(player.hash)];
    Json& giver = docs[UserNode(offer.partner)];

    // Membership is read from the taker's own list of dialogs, not from the dialog.
    bool inDialog = false;
    for (const Json& ref : ListEntries(At(taker, {"dialogReferences", "dialogReference"})))
        inDialog = inDialog || (ref.is_object() && ref.contains("reference") &&
                                ref["reference"].is_number() && ref["reference"] == offer.dialog);
    if (!inDialog) return Refused(403, "not your dialog");

    const Json waiting = At(dialog, {"messages", offer.key});
    // Only a trade message from the partner with status 0 can be answered, so an offer cannot be
    // accepted twice.
    const Json status = At(waiting, {"trade", "status"});
    if (At(waiting, {"messageType"}) != 2 || !status.is_number() || status != 0 ||
        !SentBy(waiting, offer.partner))
        return Refused(409, "the offer is not waiting");
    // The answer to "m4" is written as "m5", so that key must be free or a message would be
    // overwritten.
    if (!At(dialog, {"messages", offer.nextKey}).is_null()) return Refused(409, "the next message is there");

    Json result = args.value("result", Json());
    if (!result.is_object() || !SentBy(result, player.hash) || result.value("messageType", Json()) != 2)
        return Refused(403, "the result is not yours");

    Lists giverItems, takerItems;
    if (!ReadInventory(At(giver, {"inventory"}), giverItems) ||
        !ReadInventory(At(taker, {"inventory"}), takerItems))
        return Refused(409, "an inventory cannot be read");
    // The terms come from the stored offer and not from the arguments, so the taker cannot change
    // them.
    const Json given = At(waiting, {"trade", "inItems"}), asked = At(waiting, {"trade", "outItems"});
    // Both checks on the inventories as read, then the exchange: the asked items first, then the offered.
    Lists probeGiver = giverItems, probeTaker = takerItems, ignored;
    // Run on copies, because Withdraw alters its lists even when it fails. Each side must already
    // own what it gives; items that would only arrive through this trade do not count.
    const bool accepted = Withdraw(probeGiver, given, ignored) && Withdraw(probeTaker, asked, ignored);
    if (accepted) {
        Lists moving;
        Withdraw(takerItems, asked, moving);
        // The asked items go to the end of the giver's lists. Withdraw takes the first match, so
        // the giver still hands over its own entries when both bundles name the same hash.
        Add(giverItems, moving);
        moving.clear();
        Withdraw(giverItems, given, moving);
        Add(takerItems, moving);
        PutAt(giver, {"inventory"}, 0, InventoryJson(giverItems));
        PutAt(taker, {"inventory"}, 0, InventoryJson(takerItems));
    }
    // The order and the whole trade field are set here, whatever the caller sent in them: status 1
    // when the items changed hands, 2 when some were missing.
    result["order"] = offer.order + 1;
    result["trade"] = Json{{"status", accepted ? 1 : 2}};
    // The offer is used up in both cases, and the answer takes the next key.
    PutAt(dialog, {"messages", offer.key}, 0, Json());
    PutAt(dialog, {"messages", offer.nextKey}, 0, Normalised(result));

    // Missing items are not a refusal: the call succeeds with accepted false, and the dialog shows
    // the result.
    Outcome out;
    out.value = Json{{"accepted", accepted}, {"key", offer.nextKey}};
    return out;
}

Outcome RunOperation(Store& store, const Player& player, const std::string& op, const Path& path,
                     const Json& args) {
    if (op == "trade-accept") {
        const auto nodes = TradeNodes(player, path, args);
        if (nodes.empty()) return Refused(400, "not an offer");
        return store.Checked(
            nodes, [&](std::map<std::string, Json>& docs) { return AcceptTrade(player, path, args, docs); });
    }
    return Refused(404, "no such operation");
}

} // namespace server
