/*
 * Fills an item card and runs it until it closes. The GenerateHWContextMenu overloads share one
 * order: create the renderer if the kind has one, fill the common parts and specification rows,
 * choose between rendered picture and flat icon, then start the row animation. Start runs the
 * session's hook and holds other taps; SubmitButton, SubmitAndClose and Close all do nothing once
 * closing_ is set. The renderer is a scene object outside the card, so OnDestroy has to remove it
 * separately.
 */
#include "items_ui/HWContextMenuController.h"

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWItemRendererHandler.h"
#include "items_ui/MenuQuantityController.h"
#include "room/GameSettingsController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// Lives in the session, not in a card, so one hook serves each card that starts while it is set.
struct CardHooks {
    HWContextMenuController::Action onOpen;
};

// Gives null when the object, the child or its text is missing, so callers need a single test.
Text* TextAt(GameObject* o, const char* child) {
    GameObject* c = o ? o->Find(child) : nullptr;
    return c ? c->GetComponent<Text>() : nullptr;
}

// The maker logo shows for hardware whose maker has a drawn logo.
std::string LogoPath(const std::string& maker) {
    return "Sprites/Inventory/Manufacturers/" + maker;
}

} // namespace

// Replaces the previous hook; passing an empty action removes it.
void HWContextMenuController::OnOpen(Action onOpen) {
    GameSession::Current().Part<CardHooks>().onOpen = std::move(onOpen);
}

const HWContextMenuController::Action& HWContextMenuController::onOpen() {
    return GameSession::Current().Part<CardHooks>().onOpen;
}

MenuQuantityController* HWContextMenuController::quantityBox() const {
    GameObject* q = gameObject()->Find(std::string(kPanel) + "/Quantity");
    return q ? q->GetComponent<MenuQuantityController>() : nullptr;
}

// Null when energy saving kept the renderer from being made or when it has been destroyed.
// ShowPicture takes null as the sign to use the flat icon.
HWItemRendererHandler* HWContextMenuController::renderer() const {
    GameObject* v = HWItemRendererInstance.get();
    return v ? v->GetComponent<HWItemRendererHandler>() : nullptr;
}

void HWContextMenuController::InstantiateRenderer() {
    // Leaving the reference empty is enough to switch the card to its flat icon.
    if (GameSettingsController::activeGameSettings().energySaving) return;
    // A scene object of its own: never inside the card's panel, so the UI does not lay it out.
    GameObject* view = Engine::Current().templates().Instantiate(HWItemRenderer, nullptr);
    if (!view) return;
    HWItemRendererInstance = view;
}

void HWContextMenuController::DestroyRenderer() {
    // The view may already be gone, in which case only the reference is cleared.
    if (GameObject* v = HWItemRendererInstance.get()) engine::Destroy(v);
    HWItemRendererInstance.reset();
}

// Fills what all item kinds share. The caller builds the rows, and a null purpose means the kind
// has no purpose line. Missing widgets are skipped one by one.
template <class T>
void HWContextMenuController::Fill(const T& item, const HWSpecificationsList& rows, const char* purpose) {
    if (Image* icon = HWIcon.get()) {
        icon->SetSprite(item.iconSprite());
        // An item without a drawn icon (an empty grease, broken data) shows a blank, not a tile.
        icon->color = icon->sprite.placeholder ? Color{1, 1, 1, 0} : Color{1, 1, 1, 1};
    }
    const Color rarity = item.rarityColor();
    if (Image* header = HeaderPanel.get()) header->color = rarity;
    if (Image* fade = FadePanel.get()) fade->color = rarity.WithAlpha(0.22f);
    if (Text* header = HeaderText.get()) header->text = HeaderTextOf(item);
    if (Image* wear = WearScale.get()) wear->SetFillAmount(WearFillOf(item));
    // One fill is requested per star, which is what makes indexing fills with i valid below.
    const std::vector<float> fills = StarFills(item.rating, static_cast<int>(Stars.size()));
    for (size_t i = 0; i < Stars.size(); ++i)
        if (Image* star = Stars[i].get()) star->SetFillAmount(fills[i]);
    if (Image* logo = ManufacturerLogo.get()) {
        // Decided at compile time: kinds without a manufacturer field still compile and simply
        // hide the logo.
        if constexpr (requires { item.manufacturer; }) {
            logo->SetSprite(LogoPath(item.manufacturer));
            // An empty maker is tested as well, since its path would be just the folder.
            logo->gameObject()->SetActive(!logo->sprite.placeholder && !item.manufacturer.empty());
        } else {
            logo->gameObject()->SetActive(false);
        }
    }

    GameObject* list = HWSpecifications.get();
    // Cleared even when there is no list object, so the animation cannot run over rows from an
    // earlier fill.
    hwSpecifications.clear();
    if (!list) return;
    // The pointers are collected first because destroying a child changes the list being walked.
    // Immediate destruction keeps old lines from standing beside the new ones.
    std::vector<GameObject*> old;
    for (const auto& child : list->children())
        old.push_back(child.get());
    for (GameObject* o : old)
        DestroyImmediate(o);
    auto& templates = Engine::Current().templates();
    // The pcw:: is needed because inside the class the plain name means the row template used in
    // the loop.
    for (const pcw::HWSpecification& row : rows.GetSpecificationsList()) {
        GameObject* o = templates.Instantiate(HWSpecification, list);
        if (!o) continue;
        if (Text* k = TextAt(o, "Key")) k->text = row.key;
        if (Text* v = TextAt(o, "Value")) v->text = row.value;
        hwSpecifications.emplace_back(o);
    }
    if (purpose) {
        if (GameObject* o = templates.Instantiate(HWPurpose, list)) {
            if (Text* k = TextAt(o, "Key")) k->text = "Purpose";
            // Only the child named after the purpose is switched on; its siblings stay as the
            // template has them.
            if (GameObject* p = o->Find(purpose)) p->SetActive(true);
            hwSpecifications.emplace_back(o);
        }
    }
}

namespace {
// The results double as child names in the purpose template, so they must match it exactly. A
// value outside the enum falls back to "Games".
const char* PurposeName(Purpose p) {
    switch (p) {
    case Purpose::Games:
        return "Games";
    case Purpose::Work:
        return "Work";
    case Purpose::Mining:
        return "Mining";
    }
    return "Games";
}
} // namespace

// Swaps the flat icon for the renderer's texture. When nothing was rendered only the raw picture
// is hidden, and the icon keeps the state it had.
void HWContextMenuController::ShowPictureDone(bool rendered) {
    if (rendered) {
        if (Image* icon = HWIcon.get()) icon->gameObject()->SetActive(false);
        if (RawImage* raw = RawIcon.get()) {
            raw->gameObject()->SetActive(true);
            HWItemRendererHandler* view = renderer();
            raw->renderTexture = view ? view->texture() : nullptr;
        }
    } else if (RawImage* raw = RawIcon.get()) {
        raw->gameObject()->SetActive(false);
    }
}

// Render comes before ShowPictureDone, which reads the texture from the same view.
void HWContextMenuController::ShowPicture(const std::string& itemType, int iconIndex) {
    HWItemRendererHandler* view = renderer();
    if (view) view->Render(itemType, iconIndex);
    ShowPictureDone(view != nullptr);
}

// For kinds whose picture is chosen by a name instead of a bare index.
void HWContextMenuController::ShowPicture(const std::string& itemType, const std::string& iconPath) {
    HWItemRendererHandler* view = renderer();
    if (view) view->Render(itemType, iconPath);
    ShowPictureDone(view != nullptr);
}

void HWContextMenuController::GenerateHWContextMenu(const PCCase& item) {
    // Must come before ShowPicture, which would otherwise find no renderer and fall back to the
    // icon.
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("BodyTypes", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const MotherBoard& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), PurposeName(item.purpose));
    ShowPicture("MB", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const CPU& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), PurposeName(item.purpose));
    // Index and maker together name the picture: index 3 and maker "X" give "3_X".
    ShowPicture("CPU", std::to_string(item.iconIndex) + "_" + item.manufacturer);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const VideoCard& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), PurposeName(item.purpose));
    // This maker has pictures of its own, so index 2 becomes "2_SANTA"; for the others the index
    // alone decides.
    if (item.manufacturer == "SANTA")
        ShowPicture("VideoCards", std::to_string(item.iconIndex) + "_SANTA");
    else
        ShowPicture("VideoCards", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const RAM& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("RAM", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const HDD& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("HDD", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const SSD& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("SSD", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const PowerSupply& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("PS", item.iconIndex);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const Cooler& item) {
    InstantiateRenderer();
    Fill(item, SpecificationRows(item), nullptr);
    ShowPicture("Cooler", item.iconIndex);
    StartSpecificationLinesAnimation();
}
// Grease, like the two software kinds below, creates no renderer and shows its flat icon.
void HWContextMenuController::GenerateHWContextMenu(const ThermalGrease& item) {
    Fill(item, SpecificationRows(item), nullptr);
    ShowPictureDone(false);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const OS& item) {
    Fill(item, SpecificationRows(item), nullptr);
    ShowPictureDone(false);
    StartSpecificationLinesAnimation();
}
void HWContextMenuController::GenerateHWContextMenu(const OSProgram& item) {
    Fill(item, SpecificationRows(item), nullptr);
    ShowPictureDone(false);
    StartSpecificationLinesAnimation();
}

// Makes the rows transparent at once, or they would be visible during the delay before the first
// one fades in.
void HWContextMenuController::StartSpecificationLinesAnimation() {
    for (auto& row : hwSpecifications)
        if (GameObject* o = row.get())
            if (auto* group = o->GetComponent<CanvasGroup>()) group->alpha = 0;
    // A refill while the last animation is running must stop it, or two routines would play over
    // the same rows.
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(FadeRows());
}

Routine HWContextMenuController::FadeRows() {
    co_await WaitSeconds(specificationLinesStartAnimationDelay);
    for (size_t i = 0; i < hwSpecifications.size(); ++i) {
        if (GameObject* o = hwSpecifications[i].get())
            if (auto* anim = o->GetComponent<engine::Animation>()) anim->Play(kRowClip);
        co_await WaitSeconds(specificationLinesAnimationDelay);
    }
}

void HWContextMenuController::Start() {
    // The tutorial's hook first, then the card's own hold on taps.
    if (const Action& hook = onOpen()) {
        // Runs a copy, because the hook may call OnOpen and replace the stored function while it
        // is still executing.
        Action run = hook;
        run();
    }
    RayCastController::DisableRayCasts(gameObject());
}

// Runs the action and leaves the card open; SubmitAndClose is the variant that also closes it.
void HWContextMenuController::SubmitButton() {
    if (closing_) return;
    if (!submitButtonAction) return;
    // Stays alive until the method returns, so it spans the whole run of the action.
    MenuQuantityController::Pressed pressed(quantityBox());
    Action action = submitButtonAction; // the action may close or replace this card
    action();
}

void HWContextMenuController::SubmitAndClose() {
    if (closing_) return;
    // The action may destroy this card, so the reference is tested before Close is called. If the
    // action merely closed it, closing_ turns the second Close into nothing.
    Ref<HWContextMenuController> self(this);
    SubmitButton();
    if (self) Close();
}

// Gives back the hold on taps taken in Start, once only. The renderer is left alone here, so the
// picture is not removed before the hide clip plays.
void HWContextMenuController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

void HWContextMenuController::OnDestroy() {
    DestroyRenderer();
}

} // namespace pcw
