/*
 * Opens a debug panel that listens to one path of a separate cloud database and prints what
 * changes there. The database sits in the GameSession and is shared by the panels of that run,
 * while each panel holds its own root reference and one listener. Start must fetch the root before
 * AddListener can walk down from it. The debug setting is checked when the room is built, when the
 * button is tapped and when the panel starts.
 */
#include "room/TestDataBaseController.h"

#include "core/GameSession.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIBuilder.h"
#include "room/MainRoomHooks.h"
#include "shell/DebugSettings.h"
#include "shell/ModalPanel.h"

namespace pcw {
namespace {

using namespace engine;

constexpr const char* kTag = "[TEST DATABASE] ";
constexpr const char* kPanelName = "TestDataBasePanel";

struct TestDataBaseRun {
    std::shared_ptr<platform::CloudDatabase> db;
};

// The state hangs on the current session, so a new session starts with no database set.
TestDataBaseRun& Run() {
    return GameSession::Current().Part<TestDataBaseRun>();
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

// Builds the window and ties its buttons to the controller on the root. The handles to the field,
// status and output are filled in here, and later code reads them through Ref, so a missing widget
// is skipped.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, kPanelName, {1200, 820}, "Test database", "");
    // The panel is built under the clip name and then named after its template; the two constants
    // hold the same text.
    p.root->name = TestDataBaseController::kTemplate;
    auto* c = p.root->AddComponent<TestDataBaseController>();
    BuildLabel(p.window, "About",
               "A developer aid: a cloud client of its own on a separate test database (" +
                   std::string(TestDataBaseController::kFileName) + "). Listen to a path to see its changes.",
               "", 24, {0.5f, 1}, {-30, -112}, {1000, 64});

    InputField* path = CreateInputField(p.window, "PathInputField", "Path, such as Kestrix/Users");
    RectTransform::Of(path->gameObject())->Place({0, 1}, {0, 1}, {60, -190}, {560, 84});
    c->PathInputField = Ref<InputField>(path);
    Button* listen = BuildPanelButton(p.window, "AddListenerButton", "Listen", "", Color::RGBA8(67, 160, 71),
                                      {1, 1}, {-330, -190}, {220, 84});
    OnTap(listen, c, [](TestDataBaseController& self) { self.AddListener(); });
    Button* stop = BuildPanelButton(p.window, "RemoveListenerButton", "Stop", "", Color::RGBA8(96, 125, 139),
                                    {1, 1}, {-80, -190}, {220, 84});
    OnTap(stop, c, [](TestDataBaseController& self) { self.RemoveListener(); });

    c->Status = BuildLabel(p.window, "Status", "Not listening", "", 24, {0.5f, 1}, {0, -310}, {1100, 44},
                           TextAnchor::MiddleLeft, ui_style::kMuted);
    GameObject* box = CreateUIObject("OutputBox", p.window);
    RectTransform::Of(box)->Place({0.5f, 0}, {0.5f, 0}, {0, 50}, {1100, 400});
    AddImage(box, ui_style::kField)->cornerRadius = 12;
    Text* output = CreateText(box, "Output", "", 22, TextAnchor::UpperLeft, ui_style::kTextDark);
    RectTransform::Of(output->gameObject())->Stretch(16, 16, 16, 16);
    c->Output = Ref<Text>(output);

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-56, -56}, {72, 72});
    OnTap(close, c, [](TestDataBaseController& self) { self.ClosePanel(); });
    return p.root;
}

void BuildOpenButton(GameObject* canvas) {
    Button* b = CreateButton(canvas, TestDataBaseController::kOpenButton, "Test DB (debug)",
                             Color::RGBA8(183, 28, 28, 220));
    // Beside the room's other developer button, bottom left.
    RectTransform::Of(b->gameObject())->Place({0, 0}, {0, 0}, {186, 28}, {170, 56});
    if (GameObject* t = b->gameObject()->Find("Text")) t->GetComponent<Text>()->fontSize = 18;
    // The callback needs no owner: it captures nothing and calls a static method, which looks up
    // the canvas afresh.
    b->onClick.AddListener([] { TestDataBaseController::Open(); });
}

} // namespace

std::shared_ptr<platform::CloudDatabase> TestDataBaseController::TestDataBase() {
    TestDataBaseRun& run = Run();
    // The file is opened on the first call only. Later calls share the same client, so panels
    // opened one after another see the same tree.
    if (!run.db)
        run.db = platform::CloudDatabase::Create(
            platform::CloudTree::OpenFile(Engine::Current().device().DataFolder() / kFileName));
    return run.db;
}

// Affects panels that start afterwards; one already started keeps the root it took. Setting null
// makes the next TestDataBase call open the file again.
void TestDataBaseController::SetTestDataBase(std::shared_ptr<platform::CloudDatabase> db) {
    Run().db = std::move(db);
}

// Splits at each slash and trims blanks, giving up on the whole path at the first bad key.
// "Kestrix / Users" gives "Kestrix" and "Users".
std::vector<std::string> TestDataBaseController::PathKeys(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    // The test is <= so that the piece after a final slash is looked at too: for "a/" the second
    // pass starts at 2, equal to the size, and yields an empty key that must pass the same check.
    // An empty text likewise yields one empty key.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string key = text.substr(start, end - start);
        // Blanks around a key are typing, not part of it.
        const size_t first = key.find_first_not_of(' ');
        // For " Users " the first letter is at 1 and the last at 5, so 5 - 1 + 1 = 5 characters
        // are kept. A key of blanks alone becomes empty.
        key = first == std::string::npos ? "" : key.substr(first, key.find_last_not_of(' ') - first + 1);
        if (!platform::IsValidCloudKey(key)) return {};
        keys.push_back(std::move(key));
        start = end + 1;
    }
    return keys;
}

void TestDataBaseController::Start() {
    // The template can be instantiated without going through Open, so the setting is checked here
    // too, before the database is touched or its file opened.
    if (!DebugSettings::Enabled()) {
        engine::Log::Write(std::string(kTag) +
                           "The test database panel is a developer aid; it needs the debug setting");
        Destroy(gameObject());
        return;
    }
    root_ = TestDataBase()->Root();
}

void TestDataBaseController::AddListener() {
    InputField* field = PathInputField.get();
    const std::string typed = field ? field->text() : "";
    const std::vector<std::string> keys = PathKeys(typed);
    // A bad path returns before RemoveListener, so a listener already running goes on.
    if (keys.empty()) {
        SetText(Status, "Not a path: \"" + Excerpt(typed, 60) + "\"");
        return;
    }
    // The old listener goes first, as listener_ holds a single handle. This also writes "Not
    // listening" to the status, which the lines below replace.
    RemoveListener();
    platform::DatabaseReference node = root_;
    for (const std::string& key : keys)
        node = node.Child(key);
    // The callback holds a Ref and not this, so a change that arrives after the panel is gone
    // finds an empty handle and is dropped. Output is appended to, so text from an earlier path
    // stays in front.
    Ref<TestDataBaseController> self(this);
    listener_ = node.AddValueChangedListener(Ref<Object>(this), [self](const platform::DataSnapshot& change) {
        if (TestDataBaseController* c = self.get())
            if (Text* out = c->Output.get()) out->text += change.GetRawJsonValue() + "; ";
    });
    listening_ = true;
    SetText(Status, "Listening to " + node.PathText());
    engine::Log::Write(std::string(kTag) + "Listening to " + Excerpt(node.PathText(), 120));
}

void TestDataBaseController::RemoveListener() {
    listener_.Remove();
    // The flag guards only the status text: stopping when nothing is heard leaves the last
    // message, such as a "Not a path" one, in place.
    if (!listening_) return;
    listening_ = false;
    SetText(Status, "Not listening");
}

void TestDataBaseController::ClosePanel() {
    // Listening ends before the hide clip starts, so the panel is not kept listening while it
    // fades.
    RemoveListener();
    HidePanel(gameObject(), std::string(kPanelName) + "Hide");
}

void TestDataBaseController::Open() {
    if (!DebugSettings::Enabled()) return;
    Engine& e = Engine::Current();
    if (GameObject* canvas = e.Find("Canvas")) e.templates().Instantiate(kTemplate, canvas);
}

void TestDataBaseController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kPanelName);
    e.templates().Register(kTemplate, [](GameObject* parent) { return BuildPanel(parent); });
    MainRoomHooks::AddBuildStep("testDataBase", [](const MainRoomParts& parts) {
        // The setting is read at every room build and not at registration, so a change of it shows
        // up with the next build.
        if (DebugSettings::Enabled() && parts.canvas) BuildOpenButton(parts.canvas);
    });
}

} // namespace pcw
