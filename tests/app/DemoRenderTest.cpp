// The demo scene, built headless and drawn offscreen as the window would show it.
#include <gtest/gtest.h>

#include <set>

#include "app/GameRegistry.h"
#include "app/frontend/Renderer.h"
#include "tests/support/Harness.h"

namespace {

TEST(DemoRenderTest, StartSceneDrawsAPicture) {
    testing_support::HarnessOptions o;
    o.startScene = pcw::kDemoScene;
    testing_support::Harness h(o);
    h.engine().SetScreenSize(960, 540);
    h.Frames(3);
    engine::DrawList frame;
    h.engine().BuildDrawList(frame);
    ASSERT_FALSE(frame.commands.empty());
    bool hasText = false;
    for (const auto& c : frame.commands)
        hasText |= c.kind == engine::DrawCommand::Kind::Text && !c.text.empty();
    EXPECT_TRUE(hasText);

    app::SurfacePtr s = app::RenderToSurface(frame);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 960);
    ASSERT_EQ(s->h, 540);
    // Panels, widgets and text make many colours; a failed draw is one flat fill.
    std::set<Uint32> colours;
    const auto* px = static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; y += 3)
        for (int x = 0; x < s->w; x += 3)
            colours.insert(px[y * (s->pitch / 4) + x]);
    EXPECT_GT(colours.size(), 20u);
}

} // namespace
