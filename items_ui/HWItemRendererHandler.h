#pragma once
// The 3D view of an item card (template "HWItemRenderer"): a holder "Plane" whose children are the
// model groups, one per category, each holding that category's models (all hidden until one is
// chosen), and a camera that draws into a texture of its own, which the card shows in its raw image.
// The view is a scene object of its own, never inside the card, and sees only its own boxes.
//
// The models are built from boxes when first shown, so a card pays only for the model it shows.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/world/Math3D.h"
#include "engine/world/RenderTexture.h"

namespace engine {
class Engine;
}

namespace pcw {

struct HWIconCameraRenderOptions {
    std::string category;           // a group name
    engine::Vector3 cameraPosition; // relative to the camera's parent
};

class HWItemRendererHandler : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "HWItemRenderer";
    // The models of each group the catalogue's icon numbers count through.
    static constexpr int kModelsPerGroup = 8;
    // The groups, as the card names them.
    static constexpr std::array<const char*, 9> kGroups{"BodyTypes", "MB",  "CPU", "VideoCards", "RAM",
                                                        "HDD",       "SSD", "PS",  "Cooler"};

    engine::Ref<engine::GameObject> Plane;
    engine::Ref<engine::GameObject> Camera;
    std::vector<HWIconCameraRenderOptions> cameraOptions;

    // Shows the model at that position of the group (the first, logged, when there is none there).
    void Render(const std::string& itemType, int iconIndex);
    // Shows the model of that name in the group (the first, logged, when there is none of the name).
    void Render(const std::string& itemType, const std::string& iconPath);
    // The camera to the group's spot, the first entry for it; without one it stays where it is.
    void SetUpCamera(const std::string& itemType);

    // The picture the camera draws into.
    std::shared_ptr<engine::RenderTexture> texture() const;
    // The model shown now (null before Render, or when the group is missing).
    engine::GameObject* shownModel() const { return shown_.get(); }

    static void RegisterTemplates(engine::Engine& engine);

private:
    engine::GameObject* ShowGroup(const std::string& itemType);
    void Show(engine::GameObject* model);
    engine::Ref<engine::GameObject> shown_;
};

// Builds a model's boxes the first time its object becomes active.
class HWItemModel : public engine::Behaviour {
public:
    std::function<void(engine::GameObject&)> build;
    void OnEnable() override;
};

} // namespace pcw
