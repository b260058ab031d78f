#pragma once
// The assembly messages: every check result that is not a plain success waits in one first-in
// first-out queue (the run's) and is shown one at a time in the panel "BuildingExceptionPanel"
// under "Canvas"; closing it shows the next. The panel holds one child per kind, named after the
// kind, with its fixed text and the value fields "Value1" / "Value2" that the task's arguments fill.
//
//   BuildingExceptionPanel{BuildingTask(BuildingException::InstallComponentBeforeContinuing).SetError()};
#include <string>
#include <vector>

#include "core/BuildingTask.h"
#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class BuildingExceptionPanel {
public:
    static constexpr const char* kTemplate = "BuildingExceptionPanel";
    static constexpr const char* kHideClip = "BuildingExceptionPanelHide";

    // Queues the task; shows it when it is the only one.
    explicit BuildingExceptionPanel(const BuildingTask& buildingTask);

    // Waiting messages, oldest (the one on screen) first. Lives for the run.
    static std::vector<BuildingTask>& exceptionsQuery();
    // A copy of the panel under "Canvas", showing the first task; the task stays queued.
    static void InstantiateExceptionFromQuery();

    // Which argument fills a kind's value fields: its index in args, -1 for none.
    struct ValueFields {
        int value1 = -1;
        int value2 = -1;
    };
    static ValueFields FieldsOf(BuildingException kind);

    static void RegisterTemplates(engine::Engine& engine);
};

class BuildingExceptionPanelController : public engine::Behaviour {
public:
    BuildingException currentBuildingException = BuildingException::None;
    engine::Ref<engine::GameObject> ExceptionsPanel;
    engine::Ref<engine::GameObject> ErrorIndicator;
    engine::Ref<engine::GameObject> ErrorMainText;
    engine::Ref<engine::GameObject> WarningIndicator;
    engine::Ref<engine::GameObject> WarningMainText;

    void GenerateExceptionUI(const BuildingTask& buildingTask);
    // Hides this panel and shows the next message; a second call does nothing.
    void Close();

private:
    bool closing_ = false;
};

} // namespace pcw
