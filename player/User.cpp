/*
 * Builds a new player through the same ProcessNullFields that completes a loaded record, so both
 * get the same defaults.
 */
#include "player/User.h"

#include "core/EditorHelper.h"

namespace pcw {

User::User(std::string userName, int32_t avatarId)
    : userHash(EditorHelper::CreatePlayerHash()), userName(std::move(userName)), avatarId(avatarId) {
    ProcessNullFields(*this);
}

namespace {
template <class T> void Fill(std::optional<T>& part) {
    // Calling emplace on a present value would replace it, so the test protects stored data.
    if (!part) part.emplace();
}
} // namespace

User& ProcessNullFields(User& user) {
    Fill(user.orders);
    Fill(user.stats);
    Fill(user.property);
    Fill(user.currency);
    Fill(user.inventory);
    Fill(user.friends);
    Fill(user.dialogReferences);
    Fill(user.accountInfo);
    Fill(user.skills);
    Fill(user.ownShop);
    Fill(user.miningRoom);
    return user;
}

} // namespace pcw
