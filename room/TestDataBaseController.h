#pragma once
// The developer's test-database panel (template "TestDataBasePanel", developer aids only): it points
// a cloud client of its own at a separate test database and keeps that database's root; its buttons
// add or remove a change listener on the path typed into its field, and each change appends the
// node's JSON text and "; " to the panel's text. The game's own cloud client is never touched.
// The room shows a button for it when the debug setting is on.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "platform/CloudDatabase.h"

namespace engine {
class Engine;
class InputField;
class Text;
} // namespace engine

namespace pcw {

class TestDataBaseController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "TestDataBasePanel";
    static constexpr const char* kOpenButton = "DebugTestDataBaseButton";
    // The test database of a run with none set: a cloud tree in this file of the data folder.
    static constexpr const char* kFileName = "cloud-test.db";

    engine::Ref<engine::InputField> PathInputField;
    engine::Ref<engine::Text> Output; // the changes heard, each "<json>; "
    engine::Ref<engine::Text> Status; // what the last tap did

    void Start() override;
    // Listens for changes of the node at the typed path (replacing a listener already set).
    void AddListener();
    void RemoveListener();
    void ClosePanel();

    // The test database of the run (made on first use); tests put their own in.
    static std::shared_ptr<platform::CloudDatabase> TestDataBase();
    static void SetTestDataBase(std::shared_ptr<platform::CloudDatabase> db);
    // The child keys of a typed path ("Kestrix/Users"); empty when it names no node.
    static std::vector<std::string> PathKeys(const std::string& text);

    static void Open();
    static void RegisterTemplates(engine::Engine& engine);

private:
    platform::DatabaseReference root_;
    platform::ListenerHandle listener_;
    bool listening_ = false;
};

} // namespace pcw
