/*
 * Holds the player record of the current run and ties it to the device store, the cloud, the
 * catalogue and a network clock. Start sets these up in a fixed order: the player hash comes
 * before the remote cloud client opened with it, and the clock chain comes last. Loading reads the
 * stored text, sets a faulty text aside, completes the record and puts it in through SetLocalUser,
 * which saves it again. The state belongs to the game session, so the static methods work without
 * a hub object, while ticking and reloading the clock need a live one.
 */
#include "player/DataBaseController.h"

#include "core/CatalogueCache.h"

#include <cctype>

#include "core/CatalogueCache.h"
#include "core/GameSession.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "core/Mining.h"
#include "core/PCLot.h"
#include "core/TimeUtility.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/Ads.h"
#include "platform/GameServices.h"
#include "platform/Http.h"
#include "platform/Push.h"
#include "platform/RemoteCloud.h"
#include "platform/TimeService.h"
#include "player/DeveloperAids.h"
#include "player/SaveNotice.h"
#include "player/User.h"

namespace pcw {

// What is saved must read back.
static_assert(DataBaseController::kMaxRecordBytes == JSON::kDefaultMaxBytes);

namespace {

constexpr std::string_view kLogTag = "[DATABASE] ";
constexpr std::string_view kClockTag = "[NETWORK TIME] ";
// A right answer takes 19 characters, so this small limit still leaves room for white space around
// it.
constexpr std::size_t kMaxTimeBody = 256;

// Mining reads the skill and the bitcoin of the record that the hub holds.
class HubMiningContext final : public MiningContext {
public:
    // The record is looked up at each call and not kept, since a load can replace it. Without a
    // record or skills the skill counts as 0.
    float GetMiningSkill() const override {
        const User* u = DataBaseController::localUser();
        return u && u->skills ? u->skills->GetSkillAmount(SkillType::Mining) : 0.0f;
    }
    double GetBitcoin() const override {
        const User* u = DataBaseController::localUser();
        return u && u->currency ? u->currency->BTC() : 0.0;
    }
    // Without a record the amount is dropped. With one, the BTC accessor rounds it down to its
    // step: 0.123456 is stored as 0.12345.
    void SetBitcoin(double value) override {
        User* u = DataBaseController::localUser();
        if (u && u->currency) u->currency->BTC(value);
    }
};

// Own-shop listings read the level of the record's own shop.
class HubOwnShopContext final : public OwnShopContext {
public:
    int32_t GetShopLevel() const override {
        const User* u = DataBaseController::localUser();
        return u && u->ownShop ? u->ownShop->parameters.shopLevel : 1;
    }
};

struct RunState {
    std::optional<User> user;
    std::string userHash;
    std::string dataBaseURL;
    std::shared_ptr<platform::CloudDatabase> cloud;
    platform::DatabaseReference reference;
    std::shared_ptr<platform::HttpClient> http;
    // Used by the clock alone: the device clock service when no address is set, otherwise the same
    // object as http.
    std::shared_ptr<platform::HttpClient> timeClient;
    // Tried in order until one gives a readable date.
    std::vector<std::string> timeAddresses;
    std::shared_ptr<platform::GameServices> gameServices;
    std::shared_ptr<platform::PushMessaging> push;
    DateTime networkDateTime;
    engine::Ref<DataBaseController> tickerHub; // the hub whose routine ticks the clock
    engine::Ref<DataBaseController> clockHub;  // the hub that runs the reload chain
    // Set when the stored text gave no record at all, and cleared by the next load that gives one.
    bool userUnreadable = false;
    bool userPartlyUnreadable = false;
    std::function<void()> onUnreadableUser;
    // Size of the last text made from the record, even one too large to be stored; the next save
    // sizes its buffer by it.
    std::size_t lastSaveBytes = 0;
    bool storeFailing = false; // as the hub last saw the store
};

// Fetched from the current session at each call and not kept in a static, so that two sessions do
// not share a record or a clock.
RunState& State() {
    return GameSession::Current().Part<RunState>();
}

// One object serves the whole process, because it holds nothing itself and asks for the current
// record at each call.
HubMiningContext& MiningContextOfHub() {
    static HubMiningContext context;
    return context;
}

HubOwnShopContext& ShopContextOfHub() {
    static HubOwnShopContext context;
    return context;
}

void Log(std::string_view tag, const std::string& text) {
    engine::Log::Write(std::string(tag) + text);
}

bool HasStore() {
    return engine::Engine::HasCurrent();
}

double RealNow() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().time().realtimeSinceStartup : 0.0;
}

// The text stays under its own key, and the copy outlives a new record saved over that key. The
// flag is set before the hook is called, so the hook already sees it.
void KeepUnreadableRecord(const std::string& text) {
    RunState& s = State();
    engine::Engine::Current().store().SetString(DataBaseController::kUnreadableUserKey, text);
    s.userUnreadable = true;
    Log(kLogTag, "The stored player record (" + std::to_string(text.size()) +
                     " bytes) cannot be read; it is left in place and a copy is kept under \"" +
                     std::string(DataBaseController::kUnreadableUserKey) + "\"");
    if (s.onUnreadableUser) s.onUnreadableUser();
}

// The original text goes aside before the record read from it replaces it.
void KeepPartlyUnreadableRecord(const std::string& text, std::size_t faults) {
    engine::Engine::Current().store().SetString(DataBaseController::kPartlyUnreadableUserKey, text);
    State().userPartlyUnreadable = true;
    Log(kLogTag, "The stored player record (" + std::to_string(text.size()) + " bytes) read only in part (" +
                     std::to_string(faults) + " faults); its text is kept under \"" +
                     std::string(DataBaseController::kPartlyUnreadableUserKey) + "\"");
}

// The range must lie inside the text; the caller tests the length first. The cast is needed
// because isdigit is undefined for negative char values.
bool AllDigits(std::string_view text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// Expects digits already tested by AllDigits, and is given four at most, so the int cannot
// overflow. The text 2024 builds up as 2, 20, 202, 2024.
int Number(std::string_view text, std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

} // namespace

// ---- settings ------------------------------------------------------------------------------------------

DataBaseSettings DataBaseSettings::FromEnvironment(const engine::Device::Environment& environment) {
    DataBaseSettings settings;
    if (!environment) return settings;
    // The one address is listed twice, so a failed request is tried once more before the load
    // gives up.
    if (auto url = environment("PCW_TIME_SERVICE_URL"); url && !url->empty())
        settings.timeServiceAddresses = {*url, *url};
    if (auto url = environment("PCW_CLOUD_URL"); url && !url->empty()) settings.DataBaseURL = *url;
    // Only the exact text 1 turns debugging on, and the developer hash is not even read without
    // it.
    if (auto debug = environment("PCW_DEBUG"); debug && *debug == "1") {
        settings.debug = true;
        if (auto hash = environment("PCW_DEV_USER_HASH")) settings.tempUserHash = *hash;
    }
    return settings;
}

// ---- hub start -----------------------------------------------------------------------------------------

void DataBaseController::Start() {
    RunState& s = State();
    engine::Engine& e = engine::Engine::Current();
    engine::KeyValueStore& store = e.store();

    // 1. Ads.
    ads().Initialize(settings.adAccountId);

    // 2. Game services.
    if (services.gameServices) s.gameServices = services.gameServices;
    // The accessor makes the local service when none was given, so there is always one to
    // activate.
    gameServices().Activate();

    // 3. The player hash. The developer override is a debug aid only.
    if (settings.debug && !settings.tempUserHash.empty()) {
        // SetUserHash also writes the override to the store, where a later start finds it as the
        // player hash.
        SetUserHash(settings.tempUserHash);
        Log(kLogTag, "Developer player hash in use");
    } else if (store.HasKey(kUserHashKey)) {
        s.userHash = store.GetString(kUserHashKey);
        settings.tempUserHash = s.userHash;
    }

    // 4. The cloud client and its root. A second hub keeps the client in use: a second client of the
    // same file would be a second tree.
    s.dataBaseURL = settings.DataBaseURL;
    // A client passed in wins, then one already in use. Failing both, an HTTP address opens the
    // remote cloud and any other setting a file in the data folder.
    if (services.cloud) {
        s.cloud = services.cloud;
    } else if (!s.cloud && platform::IsHttpAddress(settings.DataBaseURL)) {
        s.cloud = platform::RemoteCloud::ConnectGame(settings.DataBaseURL, s.userHash, store);
    } else if (!s.cloud) {
        s.cloud = platform::CloudDatabase::Create(
            platform::CloudTree::OpenFileOnFirstUse(e.device().DataFolder() / "cloud.db"));
    }
    // GetReference and GetUserReference build on this root, so it must be taken again whenever the
    // client may have changed.
    s.reference = s.cloud->Root();

    // 5. Push messages are only logged; the token itself never reaches the log.
    if (services.push) s.push = services.push;
    push().OnTokenReceived([](const std::string&) { engine::Log::Write("Received Registration Token: "); });
    push().OnMessageReceived([](const std::string& from) {
        engine::Log::Write("Received a new message from: " + engine::Excerpt(from, 80));
    });

    // 6. The catalogue, rebuilt from scratch.
    if (settings.hardwareController) {
        std::optional<std::string> catalogue = settings.hardwareController();
        LoadHWDBFromJson(catalogue ? std::string_view(*catalogue) : std::string_view());
    } else {
        LoadHWDBFromAssetsThroughCache(GameSession::Of(e).Part<CatalogueCachePlace>().file);
    }

    // What mining and the own shop read of the player comes from the record held here.
    MiningContext::SetCurrent(&MiningContextOfHub());
    OwnShopContext::SetCurrent(&ShopContextOfHub());

    // 7. The network clock; one chain per run, on the first hub.
    if (services.http) s.http = services.http;
    if (settings.timeServiceAddresses.empty()) {
        // The embedded service stands in for the network client, so loading, parsing and ticking
        // follow the same path with or without an address.
        s.timeClient = std::make_shared<platform::DeviceClockTimeService>();
        s.timeAddresses = {platform::DeviceClockTimeService::kAddress,
                           platform::DeviceClockTimeService::kAddress};
    } else {
        if (!s.http) s.http = std::make_shared<platform::CurlHttpClient>();
        s.timeClient = s.http;
        s.timeAddresses = settings.timeServiceAddresses;
    }
    if (DataBaseController* running = s.clockHub.get();
        running && running != this && !running->gameObject()->pendingDestroy())
        return;
    // Reached by the first hub, or by a later one when the earlier hub is gone or being destroyed.
    // A second live hub has returned above with its services set up, since two chains would each
    // load the time.
    s.clockHub = this;
    NetworkTimeLoader();
}

// ---- the record ----------------------------------------------------------------------------------------

User* DataBaseController::localUser() {
    // No engine, no run: rules called on their own see no player.
    GameSession* session = GameSession::Find();
    if (!session) return nullptr;
    RunState& s = session->Part<RunState>();
    // This points into the session's state. Look the record up again instead of keeping the
    // pointer, since SetLocalUser puts another record in the same place.
    return s.user ? &*s.user : nullptr;
}

void DataBaseController::SetLocalUser(User user) {
    RunState& s = State();
    s.user = std::move(user);
    // A record brings its own hash, which becomes the hash of the run and is stored before the
    // record itself. A record with an empty hash leaves the current one alone.
    if (!s.user->userHash.empty() && s.user->userHash != s.userHash) SetUserHash(s.user->userHash);
    SaveLocalUser();
}

void DataBaseController::SaveLocalUser() {
    RunState& s = State();
    if (!s.user) {
        Log(kLogTag, "No player record to save");
        return;
    }
    if (!HasStore() || DeveloperAids::RunInMemory()) return;
    // Megabytes at scale: written into the block of an earlier save (or one of about its size) and
    // handed over whole, so the game thread neither regrows nor copies it.
    engine::KeyValueStore& store = engine::Engine::Current().store();
    // The last size plus a sixteenth and 4096 bytes for growth: after a save of 1,600,000 bytes
    // this asks for 1,704,096, and before any save for 4096.
    const std::size_t want = s.lastSaveBytes + s.lastSaveBytes / 16 + 4096;
    std::string buffer = store.SpareText();
    if (buffer.capacity() < want) {
        // The small block is given up before the larger one is reserved, so that its text is not
        // copied and the two need not exist together.
        buffer = std::string();
        buffer.reserve(want);
    }
    std::string text = DeveloperAids::SavedText(*s.user, std::move(buffer));
    s.lastSaveBytes = text.size();
    // Tested before the store is touched, because LoadLocalUser reads with the same limit and the
    // last good save must not be replaced by a text over it.
    if (text.size() > kMaxRecordBytes) {
        SaveNotice::Failed("The player record is " + std::to_string(text.size()) + " bytes, over the " +
                           std::to_string(kMaxRecordBytes) +
                           " that can be read back; it is not saved and the last save is kept");
        return;
    }
    store.PutString(kUserKey, std::move(text));
    // The store writes on its own thread: while it cannot, the save has not worked (see Update).
    if (!store.SavesFailing()) SaveNotice::Worked();
}

void DataBaseController::Update() {
    if (!HasStore()) return;
    engine::KeyValueStore& store = engine::Engine::Current().store();
    RunState& s = State();
    // Goes on only when the store's state differs from the one last seen, so a store that keeps
    // failing brings one notice and not one each frame.
    if (store.SavesFailing() == s.storeFailing) return;
    std::string why;
    // The store writes on its own thread, so its state may have changed since the test above. The
    // answer that came with the reason is the one kept.
    s.storeFailing = store.SavesFailing(&why);
    if (s.storeFailing)
        SaveNotice::Failed("The store cannot write (" + why +
                           "); the record stays in memory and is saved when it can be");
    else
        SaveNotice::Worked();
}

// False means no engine, no stored record, or a text that gives no record; the last case also sets
// userUnreadable and calls the hook.
bool DataBaseController::LoadLocalUser() {
    RunState& s = State();
    if (!HasStore()) return false;
    engine::KeyValueStore& store = engine::Engine::Current().store();
    if (!store.HasKey(kUserKey)) {
        Log(kLogTag, "No player record stored on this device");
        return false;
    }
    const std::string text = store.GetString(kUserKey);
    // Parsed once: the reader refuses what is not a record (null, a number, a cut-off text), and its
    // error lines mask the player hash.
    JSON::ReadReport report;
    std::optional<User> user = JSON::From<User>(text, report, kMaxRecordBytes);
    s.userPartlyUnreadable = false;
    if (!user) {
        KeepUnreadableRecord(text);
        return false;
    }
    s.userUnreadable = false;
    if (report.faults > 0) KeepPartlyUnreadableRecord(text, report.faults);
    // Must come before the record is put in: stats is used below without a null test.
    ProcessNullFields(*user);
    SetLocalUser(std::move(*user));
    // The local record has been moved away, so the level is fixed on the one the hub now holds.
    s.user->stats->FixUserLevel();
    return true;
}

bool DataBaseController::userUnreadable() {
    return State().userUnreadable;
}

bool DataBaseController::userPartlyUnreadable() {
    return State().userPartlyUnreadable;
}

// Hears only of loads that come after it is set; a second hook replaces the first.
void DataBaseController::OnUnreadableUser(std::function<void()> hook) {
    State().onUnreadableUser = std::move(hook);
}

// ---- identity and the cloud ----------------------------------------------------------------------------

const std::string& DataBaseController::userHash() {
    return State().userHash;
}

// The player id is read from the service field and not through gameServices(), so no service is
// made just for this; without one the id is empty.
void DataBaseController::SetUserHash(const std::string& hash) {
    RunState& s = State();
    s.userHash = hash;
    if (HasStore()) engine::Engine::Current().store().SetString(kUserHashKey, hash);
    // A player made during the run gets their gateway token now, not at the next start.
    if (s.cloud)
        platform::RemoteCloud::OnPlayerHash(*s.cloud, hash, s.gameServices ? s.gameServices->PlayerId() : "");
}

platform::DatabaseReference DataBaseController::GetReference() {
    return State().reference;
}

platform::DatabaseReference DataBaseController::GetUserReference() {
    // The hash is read at each call, so a reference taken before SetUserHash still leads to the
    // earlier player.
    return State().reference.Child("Kestrix").Child("Users").Child(State().userHash);
}

std::shared_ptr<platform::CloudDatabase> DataBaseController::defaultInstance() {
    return State().cloud;
}

platform::AdsService& DataBaseController::ads() {
    return platform::Ads::Current();
}

// Made on first use, so a caller ahead of Start gets the local service; Start then puts in the one
// it was given, if any.
platform::GameServices& DataBaseController::gameServices() {
    RunState& s = State();
    if (!s.gameServices) s.gameServices = std::make_shared<platform::LocalGameServices>();
    return *s.gameServices;
}

platform::PushMessaging& DataBaseController::push() {
    RunState& s = State();
    if (!s.push) s.push = std::make_shared<platform::PushMessaging>();
    return *s.push;
}

void DataBaseController::LoadHWDB(const HWPattern& pattern) {
    // The qualified name picks the free function; without it the method would call itself.
    pcw::LoadHWDB(pattern);
}

// ---- the network clock ---------------------------------------------------------------------------------

DateTime DataBaseController::GetNetworkDateTime() {
    return State().networkDateTime;
}

bool DataBaseController::TimeHandlerStarted() {
    // The reference empties when its hub is destroyed, and another hub may then start ticking.
    return static_cast<bool>(State().tickerHub);
}

// Takes a text such as 2024-03-05-14-07-09, with white space around it allowed. The length is
// tested first, so the fixed positions below lie inside the text. Only the shape is tested here:
// month 13 gets past these tests, and the numbers go on to FromParts.
std::optional<DateTime> DataBaseController::ParseNetworkTime(std::string_view body) {
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
        body.remove_prefix(1);
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.remove_suffix(1);
    // yyyy-MM-dd-HH-mm-ss
    if (body.size() != 19) return std::nullopt;
    for (std::size_t dash : {4u, 7u, 10u, 13u, 16u})
        if (body[dash] != '-') return std::nullopt;
    if (!AllDigits(body, 0, 4) || !AllDigits(body, 5, 2) || !AllDigits(body, 8, 2) ||
        !AllDigits(body, 11, 2) || !AllDigits(body, 14, 2) || !AllDigits(body, 17, 2))
        return std::nullopt;
    return DateTime::FromParts(Number(body, 0, 4), Number(body, 5, 2), Number(body, 8, 2),
                               Number(body, 11, 2), Number(body, 14, 2), Number(body, 17, 2));
}

// Each way to the end calls one of the two callbacks, if it was given: onComplete at the first
// readable answer, onFailed when there is no service or the last address has failed.
engine::Routine DataBaseController::LoadNetworkTime(std::function<void()> onComplete,
                                                    std::function<void()> onFailed) {
    // Client and addresses are copied before the first wait, since another hub's Start may replace
    // them while this routine sleeps.
    const std::shared_ptr<platform::HttpClient> client = State().timeClient;
    const std::vector<std::string> addresses = State().timeAddresses;
    if (!client || addresses.empty()) {
        Log(kClockTag, "No time service: the database hub has not started");
        if (onFailed) onFailed();
        co_return;
    }
    for (const std::string& address : addresses) {
        platform::Request<platform::HttpResponse> request =
            client->Get(address, kTimeRequestTimeout, kMaxTimeBody);
        // A client that never answers must not hold the chain for good. The awaitable is named: GCC 12
        // destroys a temporary awaitable's captures twice, which would free the request's state.
        const double deadline = RealNow() + kTimeRequestTimeout + 5.0;
        // The deadline lies five seconds past the limit given to the client, so a client that
        // keeps its limit ends with its own error before this wait gives up.
        engine::WaitUntil answeredOrLate(
            [request, deadline] { return request.IsDone() || RealNow() >= deadline; });
        co_await answeredOrLate;
        // This also covers a request still pending at the deadline: the next address is tried, and
        // a late answer is no longer looked at.
        if (!request.IsCompleted()) {
            Log(kClockTag,
                engine::Excerpt(address, 120) + ": " +
                    (request.IsDone() ? engine::Excerpt(request.error(), 200) : std::string("no answer")));
            continue;
        }
        const std::string& body = request.value()->body;
        std::optional<DateTime> time = ParseNetworkTime(body);
        if (!time) {
            Log(kClockTag, engine::Excerpt(address, 120) + ": the answer is not a date (\"" +
                               engine::Excerpt(body, 40) + "\")");
            continue;
        }
        // Written here because TimeHandler returns at once when a ticker already runs; that ticker
        // then counts on from this new value.
        State().networkDateTime = *time;
        if (DataBaseController* hub = Instance())
            hub->StartRoutine(hub->TimeHandler(*time));
        else
            Log(kClockTag, "No database hub to tick the clock on");
        if (onComplete) onComplete();
        co_return;
    }
    if (onFailed) onFailed();
}

// One link of the reload chain: load, wait for the delay, load again. Success and failure lead to
// the same next step, so a failed load does not end the chain. The hub is held by a Ref, and the
// chain stops when the hub is destroyed.
void DataBaseController::NetworkTimeLoader() {
    engine::Ref<DataBaseController> self(this);
    auto next = [self] {
        TimeUtility::Delay(
            kNetworkTimeReloadDelay,
            [self] {
                if (DataBaseController* hub = self.get()) hub->NetworkTimeLoader();
            },
            engine::Ref<engine::Object>(self));
    };
    StartRoutine(LoadNetworkTime(next, next));
}

engine::Routine DataBaseController::TimeHandler(DateTime dateTime) {
    RunState& s = State();
    // Tested before anything is written, so a second call leaves both the clock and the ticking
    // hub as they are.
    if (TimeHandlerStarted()) co_return;
    s.tickerHub = this;
    s.networkDateTime = dateTime;
    for (;;) {
        // A later load may have moved the clock; count on from whatever it holds now.
        State().networkDateTime = State().networkDateTime.AddSeconds(1);
        // Each pass adds one whole second however long the wait really took; the reloads bring the
        // clock back to the time of the service.
        co_await engine::WaitRealSeconds(1);
    }
}

// Prefers the live hub that runs the clock chain, then an enabled hub kept across scenes, then the
// first enabled hub found. Null without an engine or such a hub.
DataBaseController* DataBaseController::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    if (DataBaseController* hub = State().clockHub.get(); hub && !hub->gameObject()->pendingDestroy())
        return hub;
    engine::Engine& e = engine::Engine::Current();
    DataBaseController* first = nullptr;
    for (engine::GameObject* o : e.FindAllWithTag(kTag)) {
        // The mark for destruction may sit on the root alone, so both objects are tested.
        if (o->pendingDestroy() || o->root()->pendingDestroy()) continue;
        auto* hub = o->GetComponent<DataBaseController>();
        if (!hub || !hub->isActiveAndEnabled()) continue;
        if (e.IsKeptAcrossScenes(o->root())) return hub;
        // Only a fallback: the search goes on, because a kept hub further down the list is
        // preferred.
        if (!first) first = hub;
    }
    return first;
}

engine::GameObject* CreateDataBaseHub(DataBaseSettings settings, DataBaseServices services) {
    auto* object = engine::GameObject::Create(std::string(DataBaseController::kTag));
    object->tag = std::string(DataBaseController::kTag);
    object->AddComponent<engine::KeepAcrossScenes>();
    auto* hub = object->AddComponent<DataBaseController>();
    // Start reads the settings and services, so both must be in place before the hub starts.
    hub->settings = std::move(settings);
    hub->services = std::move(services);
    return object;
}

} // namespace pcw
