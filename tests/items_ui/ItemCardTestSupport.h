#pragma once
// A scene with what the item card needs (the canvas, the template registry, the colour tables and
// the English texts) and the shipped catalogue, so cards open for real items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/HWPattern.h"
#include "core/ItemKinds.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWContextMenuController.h"
#include "shell/GameController.h"
#include "shell/LanguagesController.h"
#include "shell/PrefabsController.h"
#include "tests/support/Harness.h"

namespace item_card_test {

constexpr int kScene = 60;
const std::string kCard = "Canvas/HWContextMenu";
const std::string kPanel = kCard + "/HWContextMenuPanel/";

inline void BuildCardScene(engine::Scene&) {
    pcw::CreateGameController();
    pcw::CreatePrefabsController();
    pcw::CreateLanguagesController();
    engine::CreateCanvas("Canvas");
}

struct CardFixture : ::testing::Test {
    CardFixture() {
        h.engine().device().SetLanguage(engine::SystemLanguage::English);
        EXPECT_TRUE(pcw::LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json"));
        h.engine().scenes().Register(kScene, "Card", BuildCardScene);
        h.engine().LoadScene(kScene);
        h.Frames(2);
    }

    // The newest card (the last under the canvas); null when none is open.
    pcw::HWContextMenuController* Card() {
        engine::GameObject* canvas = h.engine().Find("Canvas");
        pcw::HWContextMenuController* last = nullptr;
        for (const auto& child : canvas->children())
            if (auto* c = child->GetComponent<pcw::HWContextMenuController>(); c && !child->pendingDestroy())
                last = c;
        return last;
    }
    int OpenCards() {
        int n = 0;
        for (const auto& child : h.engine().Find("Canvas")->children())
            n += child->GetComponent<pcw::HWContextMenuController>() && !child->pendingDestroy();
        return n;
    }
    // The first catalogue item of a kind.
    template <class T> static T First() { return pcw::ItemKind<T>::Catalogue().front(); }

    testing_support::Harness h;
    engine::Engine::CurrentScope scope{h.engine()};
};

} // namespace item_card_test
