/*
 * Builds a scene with one button per item kind, each opening the purchase card for that kind's
 * first catalogue item. The builder and OpenShowcaseCard both walk ItemKinds and count from 0, so
 * the number a button holds leads back to its kind.
 */
#include "items_ui/HWContextMenuShowcase.h"

#include <cctype>
#include <string>

#include "core/ItemKinds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenu.h"
#include "shell/GameController.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// The buttons' names, in the order of ItemKinds.
constexpr const char* kKindNames[] = {"PCCase",    "MotherBoard",   "CPU", "RAM",
                                      "VideoCard", "HDD",           "SSD", "PowerSupply",
                                      "Cooler",    "ThermalGrease", "OS",  "OSProgram"};

template <class T> std::string KindLabel() {
    std::string noun(ItemKind<T>::catalogueNoun);
    // toupper is undefined for a negative char, hence the cast to unsigned char first.
    if (!noun.empty()) noun[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(noun[0])));
    return noun;
}

void BuildShowcase(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* root = CreateUIObject("Showcase", canvas->gameObject());
    RectTransform::Of(root)->Stretch();
    AddImage(root, Color::RGBA8(236, 239, 244))->cornerRadius = 0;
    BuildLabel(root, "Title", "Item cards", "", 40, {0.5f, 1}, {0, -10}, {1200, 70});
    GameObject* grid = CreateUIObject("Kinds", root);
    RectTransform::Of(grid)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1500, 600});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {340, 110};
    layout->spacing = {30, 30};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Twelve buttons make three rows of four: 4 x 340 + 3 x 30 = 1450 wide and 3 x 110 + 2 x 30 =
    // 390 high, inside the 1500 by 600 grid.
    layout->constraintCount = 4;
    int index = 0;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        // kKindNames is read by position, so a kind added to ItemKinds needs its name at the same
        // place there, or this reads past the end.
        Button* b = CreateButton(grid, std::string(kKindNames[index]) + "Button", KindLabel<T>());
        // The index is copied into the listener, as the local variable is gone by the time of a
        // tap.
        b->onClick.AddListener([i = index] { OpenShowcaseCard(i); });
        ++index;
    });
}

} // namespace

bool OpenShowcaseCard(int kindIndex) {
    bool opened = false;
    int index = 0;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        // The count goes up for each kind, matching or not. A kindIndex outside the list matches
        // none and the result stays false.
        if (index++ != kindIndex) return;
        const auto& list = ItemKind<T>::Catalogue();
        if (list.empty()) return;
        const HWProduct<T> offer(list.front().factoryPrice, list.front());
        HWContextMenu(offer, [] { engine::Log::Write("[ITEM CARD] Showcase purchase pressed"); });
        opened = true;
    });
    return opened;
}

void RegisterItemCardShowcase(engine::Engine& engine, int buildIndex) {
    engine.scenes().Register(buildIndex, "ItemCardShowcase", BuildShowcase);
}

} // namespace pcw
