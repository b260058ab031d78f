/*
 * Keeps two flags in the game session: failing follows the last save, told remembers that the
 * player was informed. The teller runs only when told changes, so three failures and then a
 * success give two messages. Without a session a failure is still logged, but nothing is
 * remembered.
 */
#include "player/SaveNotice.h"

#include <utility>

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace pcw {

namespace {
struct NoticeState {
    SaveNotice::Teller teller;
    bool failing = false;
    bool told = false;
};
} // namespace

void SaveNotice::SetTeller(engine::Engine& engine, Teller teller) {
    GameSession::Of(engine).Part<NoticeState>().teller = std::move(teller);
}

void SaveNotice::Failed(const std::string& why, const std::string& languageKey) {
    engine::Log::Write("[SAVE] " + why);
    GameSession* session = GameSession::Find();
    if (!session) return;
    NoticeState& s = session->Part<NoticeState>();
    s.failing = true;
    if (s.told || !s.teller) return;
    // Set before the call, so a save failing inside the teller does not call it again.
    s.told = true;
    // A copy: the teller may replace itself.
    const Teller tell = s.teller;
    tell(languageKey);
}

void SaveNotice::Worked() {
    GameSession* session = GameSession::Find();
    if (!session) return;
    NoticeState& s = session->Part<NoticeState>();
    if (s.failing) engine::Log::Write("[SAVE] saving works again");
    s.failing = false;
    if (!s.told) return;
    s.told = false;
    if (!s.teller) return;
    const Teller tell = s.teller;
    tell(kSaveWorksAgainKey);
}

bool SaveNotice::failing() {
    GameSession* session = GameSession::Find();
    return session && session->Part<NoticeState>().failing;
}

} // namespace pcw
