// A camera that draws into a texture: it sees only the boxes under its own root, the main view
// leaves those out, it is never the main camera, and its picture is made again only on a change.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/Camera.h"
#include "engine/world/MeshBox.h"
#include "engine/world/RenderTexture.h"
#include "engine/world/World3D.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;

size_t Polygons(const DrawList& list) {
    size_t n = 0;
    for (const auto& c : list.commands)
        n += c.kind == DrawCommand::Kind::Polygon;
    return n;
}

TEST(RenderTextureTest, ATargetCameraDrawsOnlyItsOwnRootAndTheMainViewTheRest) {
    testing_support::HarnessOptions o;
    o.registerGame = false;
    testing_support::Harness h(o);
    auto use = h.Use();
    h.engine().scenes().Register(5, "Two views", [](Scene&) {
        GameObject* room = GameObject::Create("RoomBox");
        room->transform.localPosition = {0, 0, 8};
        room->AddComponent<MeshBox>()->size = {3, 3, 1};
        GameObject* mainCam = GameObject::Create("Main Camera");
        mainCam->tag = "MainCamera";
        mainCam->AddComponent<Camera>();

        GameObject* view = GameObject::Create("View");
        GameObject* item = GameObject::Create("ItemBox", view);
        item->transform.localPosition = {0, 0, 3};
        item->AddComponent<MeshBox>();
        GameObject* cam = GameObject::Create("ViewCamera", view);
        cam->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(200, 100);

        Canvas* canvas = CreateCanvas("Canvas");
        GameObject* raw = CreateUIObject("Raw", canvas->gameObject());
        RectTransform::Of(raw)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        raw->AddComponent<RawImage>()->renderTexture = cam->GetComponent<Camera>()->targetTexture;
    });
    h.engine().LoadScene(5);
    h.Frames(1);
    Camera* target = h.engine().Find("View/ViewCamera")->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), h.engine().Find("Main Camera")->GetComponent<Camera>());
    EXPECT_EQ(target->pixelWidth(), 200);

    const DrawList& frame = h.Draw();
    const auto picture = target->targetTexture->picture();
    // Both cameras look down the same line at both boxes; each draws one face of its own box.
    EXPECT_EQ(Polygons(*picture), 1u);
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(Polygons(frame), 1u) << "the room's box only";
    const DrawCommand* shown = nullptr;
    for (const auto& c : frame.commands)
        if (c.kind == DrawCommand::Kind::Texture) shown = &c;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->picture, picture);
    EXPECT_EQ(shown->pictureId, target->targetTexture->id());

    const uint64_t version = target->targetTexture->version();
    h.Frames(1);
    h.Draw();
    EXPECT_EQ(target->targetTexture->version(), version) << "nothing moved";
    h.engine().Find("View/ItemBox")->transform.localPosition = {0.2f, 0, 3};
    h.Draw();
    EXPECT_EQ(target->targetTexture->version(), version + 1);
}

} // namespace
