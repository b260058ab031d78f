#pragma once
// The persistence hub: the one player record of the run and its save, the cloud root and the
// player's own node, the catalogue load at start and the network clock. It lives on the object tagged
// "DataBase", made by CreateDataBaseHub in the loading scene and kept across scene loads; its state
// belongs to the run (the session of the engine in use), so every feature reaches it without a handle.
//
// The hub object must be made before the loader of its scene, so the hub starts first.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "platform/CloudDatabase.h"

namespace platform {
class AdsService;
class GameServices;
class HttpClient;
class PushMessaging;
} // namespace platform

namespace pcw {

struct User;
struct HWPattern;

struct DataBaseSettings {
    // The application's ad account (given to the ads service at start).
    std::string adAccountId = "pcw-local";
    // The cloud database's address: "local" for the embedded tree, or the gateway's http(s) address
    // (PCW_CLOUD_URL, or --cloud URL).
    std::string DataBaseURL = "local";
    // The time service, asked in order until one answers. Empty: the embedded service, which answers
    // from the device clock without any network (asked twice, like a list of two addresses).
    std::vector<std::string> timeServiceAddresses;
    // Developer aids (the player-hash override) work only with this on.
    bool debug = false;
    // Developer override of the player hash; honoured only with `debug`.
    std::string tempUserHash;
    // The catalogue document's text; unset: the game's own asset.
    std::function<std::optional<std::string>()> hardwareController;

    // The settings of a normal run, from the environment: PCW_TIME_SERVICE_URL (one address, asked
    // twice), PCW_CLOUD_URL, PCW_DEBUG=1 and, with it, PCW_DEV_USER_HASH.
    static DataBaseSettings
    FromEnvironment(const engine::Device::Environment& environment = engine::Device::ProcessEnvironment());
};

// Services handed to the hub; each one left empty gets its default at start: the cloud tree in the
// file "cloud.db" of the data folder, libcurl, the local game-services profile and a push client that
// never receives anything. A second hub of the run keeps the services already in use unless it is
// given its own. The ads service is the engine's (platform::Ads::Of).
struct DataBaseServices {
    std::shared_ptr<platform::CloudDatabase> cloud;
    std::shared_ptr<platform::HttpClient> http;
    std::shared_ptr<platform::GameServices> gameServices;
    std::shared_ptr<platform::PushMessaging> push;
};

class DataBaseController : public engine::Behaviour {
public:
    static constexpr std::string_view kTag = "DataBase";
    static constexpr std::string_view kUserKey = "User";
    static constexpr std::string_view kUserHashKey = "UserHash";
    // Where an unreadable "User" text is kept, so it is never lost.
    static constexpr std::string_view kUnreadableUserKey = "UserUnreadable";
    // Where a "User" text that read only in part (a member kept at its first value, an entry
    // dropped) is kept before the record read from it is saved over it.
    static constexpr std::string_view kPartlyUnreadableUserKey = "UserPartlyUnreadable";
    // The longest "User" text that is read back (the JSON reader's cap); a longer record is not saved.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{64} << 20;
    // Game seconds from the end of one network time load to the next.
    static constexpr float kNetworkTimeReloadDelay = 45.0f;
    // Real seconds a time request may take.
    static constexpr double kTimeRequestTimeout = 10.0;

    DataBaseSettings settings;
    DataBaseServices services;

    // The hub start: ads, game services, the player hash, the cloud root, the push handlers, the
    // catalogue, then the network clock (only the first hub of the run runs the clock).
    void Start() override;
    // Watches the store: while it cannot write (a full disk, a read-only file) the record stays in use
    // in memory and the store keeps trying; the player is told when that starts and when it ends
    // (SaveNotice).
    void Update() override;

    // ---- the player record ----
    // Null until loading has put a record in.
    static User* localUser();
    // Keeps the record, makes its hash the hub's hash, and saves it at once.
    static void SetLocalUser(User user);
    // Writes the whole record, general JSON form, under "User". Nothing when there is no record. A
    // record longer than kMaxRecordBytes could never be read back: it is not written, the save
    // before it stays, and the player is told (SaveNotice).
    static void SaveLocalUser();
    // Reads "User", fills absent sub-records, puts the record in (saving it) and corrects its level.
    // False when there is no text or it cannot be read; an unreadable text is kept under
    // kUnreadableUserKey, reported, never overwritten here, and the record in use stays. A text
    // that reads only in part is kept under kPartlyUnreadableUserKey before the save.
    static bool LoadLocalUser();
    // The last LoadLocalUser met an unreadable record.
    static bool userUnreadable();
    // The last LoadLocalUser read the record only in part; its text is kept under
    // kPartlyUnreadableUserKey (the loader tells the player).
    static bool userPartlyUnreadable();
    // Called when LoadLocalUser meets an unreadable record (the loader shows its popup there).
    static void OnUnreadableUser(std::function<void()> hook);

    // ---- identity and the cloud ----
    // The key of the player's own cloud node; empty until a record or "UserHash" gives one.
    static const std::string& userHash();
    // Sets the hub's hash and stores it under "UserHash".
    static void SetUserHash(const std::string& hash);
    static platform::DatabaseReference GetReference();
    // "Kestrix"/"Users"/<userHash>.
    static platform::DatabaseReference GetUserReference();
    static std::shared_ptr<platform::CloudDatabase> defaultInstance();
    // The services in use (their defaults before the first hub start); the ads service is the
    // running engine's.
    static platform::AdsService& ads();
    static platform::GameServices& gameServices();
    static platform::PushMessaging& push();

    // Rebuilds the catalogue lists from a catalogue document.
    static void LoadHWDB(const HWPattern& pattern);

    // ---- the network clock ----
    // The smallest date-time until a load succeeded.
    static DateTime GetNetworkDateTime();
    // The one ticker of the run runs.
    static bool TimeHandlerStarted();
    // Loads the network date once from the time service; onComplete runs after a successful load,
    // onFailed when every address failed (a request error, no answer in time, or a body that is not
    // "yyyy-MM-dd-HH-mm-ss"). Run it on a behaviour: hub->StartRoutine(LoadNetworkTime(...)).
    static engine::Routine LoadNetworkTime(std::function<void()> onComplete,
                                           std::function<void()> onFailed = {});
    // One load, then the next one kNetworkTimeReloadDelay later, whether it succeeded or not.
    void NetworkTimeLoader();
    // The ticker: one second per real second from dateTime; ends at once when one already runs.
    engine::Routine TimeHandler(DateTime dateTime);
    // "yyyy-MM-dd-HH-mm-ss" (surrounding white space allowed); none for anything else.
    static std::optional<DateTime> ParseNetworkTime(std::string_view body);

    // The serving hub: the one kept across scenes, else the first of the scene; null when none.
    static DataBaseController* Instance();
};

// Makes the hub object (a root of the current scene, named and tagged "DataBase", kept across scene
// loads; a copy brought by a later load of the scene removes itself).
engine::GameObject* CreateDataBaseHub(DataBaseSettings settings = DataBaseSettings::FromEnvironment(),
                                      DataBaseServices services = {});

} // namespace pcw
