/*
 * Sells the player a bigger home room and drives the panel that pages through the room presets.
 * BuildPanel lays out one picture and one description per preset, named by its index, and ShowRoom
 * switches on the children whose name equals activeRoomId, so paging is a change of that number
 * followed by ShowRoom. Buy sends BuyRoomCommand through RunCommand; once it is done, the main
 * room is generated again and the panel closes. Start turns taps on 3D objects off for the panel's
 * object and Close turns them on again.
 */
#include "economy/RoomUpgrade.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {

// The room is tested before the money, so a player short of dollars who asks for a room already
// passed is not told about money.
CommandCheck BuyRoomCommand::Check(const User& user) const {
    if (!user.property || !user.currency) return CommandCheck::Gone();
    // Skipping ahead is allowed: a player in room 0 gets past this line with index 1 as well as
    // with index 2, while index 0 is refused.
    if (roomIndex_ <= user.property->roomId) return CommandCheck::Refuse("");
    if (!user.currency->CanWithdrawUSD(preset_.price)) return CommandCheck::Refuse(kNotEnoughMoney);
    return CommandCheck::Ok();
}

// Relies on Check having passed for this user: property and currency are used here without a test.
// Room and capacity are written together from the same preset, so the two stay in step.
void BuyRoomCommand::Execute(User& user) {
    user.currency->WithdrawUSD(preset_.price);
    user.property->roomId = roomIndex_;
    user.property->maxCapacityPC = preset_.pcCapacity;
}

namespace {

using namespace engine;

const char* const kDescriptions[] = {LanguageKey("roomDescription0"), LanguageKey("roomDescription1"),
                                     LanguageKey("roomDescription2"), LanguageKey("roomDescription3")};
// Runs parallel to kDescriptions: BuildPanel bounds its index by the size of that array and uses
// it for both, so a key added there needs a text here.
const char* const kDescriptionTexts[] = {
    "A corner of a flat: a desk and room for two PCs.",
    "A spare bedroom with shelves for four PCs.",
    "A garage workshop that holds six PCs.",
    "A real studio with space for eight PCs.",
};
const Color kWalls[] = {Color::RGBA8(176, 190, 197), Color::RGBA8(144, 202, 249), Color::RGBA8(165, 214, 167),
                        Color::RGBA8(206, 147, 216)};

// The room drawn flat: a wall, a floor and one case per place.
GameObject* Picture(GameObject* parent, int index, const RoomPreset& preset) {
    GameObject* o = CreateUIObject(std::to_string(index), parent);
    RectTransform::Of(o)->Stretch();
    GameObject* wall = CreateUIObject("Wall", o);
    RectTransform::Of(wall)->Stretch(0, 0, 0, 0);
    // The wall colours wrap around, so any number of presets can be drawn: index 5 takes colour 5
    // % 4 = 1.
    AddImage(wall, kWalls[static_cast<size_t>(index) % std::size(kWalls)])->cornerRadius = 20;
    GameObject* floor = CreateUIObject("Floor", o);
    RectTransform::Of(floor)->Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {600, 150});
    AddImage(floor, Color::RGBA8(141, 110, 99))->cornerRadius = 20;
    // A negative capacity counts as no places, and the test in the next line then avoids a
    // division by zero.
    const int n = std::max(preset.pcCapacity, 0);
    // Up to four places stand 120 apart; from five on they move closer to keep the row within 540.
    // For 8 places the step is 540 / 8 = 67.5, and case and light widths shrink with it.
    const float step = n > 0 ? std::min(120.f, 540.f / static_cast<float>(n)) : 0;
    for (int i = 0; i < n; ++i) {
        GameObject* pc = CreateUIObject("PC" + std::to_string(i), o);
        // Centres the row on the floor. With n = 4 and a step of 120, the first case stands at (0
        // - 1.5) * 120 = -180 and the last at +180.
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * step;
        RectTransform::Of(pc)->Place({0.5f, 0}, {0.5f, 0}, {x, 110}, {step * 0.6f, 120});
        AddImage(pc, Color::RGBA8(38, 50, 56))->cornerRadius = 8;
        GameObject* light = CreateUIObject("Light", pc);
        RectTransform::Of(light)->Place({0.5f, 1}, {0.5f, 1}, {0, -18}, {step * 0.3f, 10});
        AddImage(light, Color::RGBA8(0, 230, 118))->cornerRadius = 5;
    }
    Text* places = BuildLabel(o, "Capacity", std::to_string(n) + " PC", "", 34, {0.5f, 1}, {0, -50},
                              {500, 60}, TextAnchor::MiddleCenter, ui_style::kTextDark);
    places->bold = true;
    return o;
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, UpgradeRoomController::kTemplate, {1300, 800}, "Upgrade room",
                                   LanguageKey("roomUpgradeTitle"));
    auto* c = p.root->AddComponent<UpgradeRoomController>();
    // Set before the loops below, which make one picture and one description for each entry.
    // Presets changed later would have no matching children.
    c->presets = GameController::RoomPresets();

    GameObject* show = CreateUIObject("Showcase", p.window);
    RectTransform::Of(show)->Place({0, 0.5f}, {0, 0.5f}, {40, -20}, {760, 620});
    AddImage(show, ui_style::kField)->cornerRadius = 20;
    GameObject* image = CreateUIObject("RoomImage", show);
    RectTransform::Of(image)->Stretch(80, 30, 80, 30);
    image->AddComponent<Animation>();
    for (size_t i = 0; i < c->presets.size(); ++i)
        Picture(image, static_cast<int>(i), c->presets[i]);
    c->roomImage = image;
    Button* left = BuildPanelButton(show, "PreviousButton", "\xE2\x97\x80", "", Color::RGBA8(38, 50, 56, 220),
                                    {0, 0.5f}, {40, 0}, {64, 120});
    Button* right = BuildPanelButton(show, "NextButton", "\xE2\x96\xB6", "", Color::RGBA8(38, 50, 56, 220),
                                     {1, 0.5f}, {-40, 0}, {64, 120});
    OnTap(left, c, [](UpgradeRoomController& self) { self.PreviousRoom(); });
    OnTap(right, c, [](UpgradeRoomController& self) { self.NextRoom(); });

    GameObject* details = CreateUIObject("Details", p.window);
    RectTransform::Of(details)->Place({1, 0.5f}, {1, 0.5f}, {-40, -20}, {420, 620});
    GameObject* descriptions = CreateUIObject("RoomDescriptions", details);
    RectTransform::Of(descriptions)->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {420, 360});
    for (size_t i = 0; i < c->presets.size(); ++i) {
        // Presets beyond the last description reuse it: with four texts, a fifth preset (i = 4)
        // takes text 3. The label is still named "4", so ShowRoom finds it.
        const size_t k = std::min(i, std::size(kDescriptions) - 1);
        Text* t = BuildLabel(descriptions, std::to_string(i), kDescriptionTexts[k], "", 30, {0.5f, 0.5f},
                             {0, 0}, {400, 340}, TextAnchor::UpperLeft);
        AddTranslator(t, kDescriptions[k]);
    }
    c->RoomDescriptions = descriptions;

    Button* buy = BuildPanelButton(details, "BuyButton", "", "", Color::RGBA8(67, 160, 71), {0.5f, 0},
                                   {0, 70}, {380, 100});
    // Lies on the same button as the price label. ShowRoom shows one or the other and looks both
    // up by name, so the names must stay as they are.
    GameObject* done = CreateUIObject("Done", buy->gameObject());
    RectTransform::Of(done)->Stretch();
    BuildLabel(done, "Label", "Done", LanguageKey("roomUpgradeDone"), 32, {0.5f, 0.5f}, {0, 0}, {360, 90},
               TextAnchor::MiddleCenter, ui_style::kTextLight)
        ->bold = true;
    GameObject* spinner = CreateUIObject("LoadingCircle", buy->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 28;
    OnTap(buy, c, [](UpgradeRoomController& self) { self.Buy(); });
    c->buyButton = buy;

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](UpgradeRoomController& self) { self.Close(); });
    return p.root;
}

void SetChildrenShown(GameObject* o, bool on) {
    for (int k = 0; k < o->childCount(); ++k)
        o->Child(k)->SetActive(on);
}

} // namespace

// A missing user or property counts as room 0, and an id past the presets becomes the last one: 5
// with four presets gives 3. The inner max keeps the upper bound at 0 for an empty list, as
// std::clamp needs bounds in order.
int UpgradeRoomController::PlayerRoom() const {
    const User* user = DataBaseController::localUser();
    const int id = user && user->property ? user->property->roomId : 0;
    return std::clamp(id, 0, std::max(static_cast<int>(presets.size()) - 1, 0));
}

void UpgradeRoomController::Start() {
    RayCastController::DisableRayCasts(gameObject());
    const int n = static_cast<int>(presets.size());
    // Opens on the next room to buy. With four presets a player in room 1 sees room 2, and one in
    // room 3 stays on 3, which is then shown as done.
    activeRoomId = n > 0 ? std::clamp(PlayerRoom() + 1, 0, n - 1) : 0;
    started_ = true;
    ShowRoom();
}

// Nothing is drawn until Start has chosen the room. After that, enabling the panel again refreshes
// the price and button from the user's present state.
void UpgradeRoomController::OnEnable() {
    if (started_) ShowRoom();
}

// The one place that brings the panel in line with activeRoomId, so it must follow each change of
// that number. It also sets the button from the user's data, which is why Buy calls it after a
// failed purchase.
void UpgradeRoomController::ShowRoom() {
    const int n = static_cast<int>(presets.size());
    if (activeRoomId < 0 || activeRoomId >= n) return;
    const RoomPreset& preset = presets[static_cast<size_t>(activeRoomId)];
    const std::string name = std::to_string(activeRoomId);
    if (GameObject* d = RoomDescriptions.get())
        for (int k = 0; k < d->childCount(); ++k)
            d->Child(k)->SetActive(d->Child(k)->name == name);
    if (Button* b = buyButton.get()) {
        GameObject* o = b->gameObject();
        GameObject* label = o->Find("Text");
        if (Text* t = label ? label->GetComponent<Text>() : nullptr)
            t->text = "$" + Grouped(FixedText(preset.price, 2));
        const User* user = DataBaseController::localUser();
        const int own = user && user->property ? user->property->roomId : 0;
        const bool offered = own < activeRoomId;
        // The blanket switch has to come first, since the next two lines correct it: "Done" shows
        // exactly when the room is not offered, and the spinner stays hidden either way.
        SetChildrenShown(o, offered);
        if (GameObject* done = o->Find("Done")) done->SetActive(!offered);
        if (GameObject* spin = o->Find("LoadingCircle")) spin->SetActive(false);
        b->interactable = offered;
    }
    if (GameObject* image = roomImage.get()) {
        for (int k = 0; k < image->childCount(); ++k)
            image->Child(k)->SetActive(image->Child(k)->name == name);
        if (auto* anim = image->GetComponent<Animation>()) {
            // Stopped first, so that a bounce still running from the page before does not carry on
            // into this one.
            anim->Stop();
            anim->Play(kBounceClip);
        }
    }
}

void UpgradeRoomController::NextRoom() {
    // Paging ends at the last room instead of wrapping. When the clamp leaves the number
    // unchanged, the early return also spares the picture a pointless bounce.
    const int next = std::clamp(activeRoomId + 1, 0, std::max(static_cast<int>(presets.size()) - 1, 0));
    if (next == activeRoomId) return;
    activeRoomId = next;
    ShowRoom();
}

void UpgradeRoomController::PreviousRoom() {
    const int prev = std::clamp(activeRoomId - 1, 0, std::max(static_cast<int>(presets.size()) - 1, 0));
    if (prev == activeRoomId) return;
    activeRoomId = prev;
    ShowRoom();
}

void UpgradeRoomController::Buy() {
    Button* b = buyButton.get();
    if (closing_ || !b || !b->interactable) return;
    if (activeRoomId < 0 || activeRoomId >= static_cast<int>(presets.size())) return;
    b->interactable = false; // pressed once
    const CommandResult result =
        RunCommand(BuyRoomCommand(activeRoomId, presets[static_cast<size_t>(activeRoomId)]));
    // ShowRoom works out interactable again, which undoes the lock set above while the room is
    // still on offer.
    if (!result.done()) {
        ShowRoom();
        return;
    }
    engine::Log::Write("[ROOM UPGRADE] Room " + std::to_string(activeRoomId));
    // Comes after the command, because only then does the user's property hold the new room and
    // capacity.
    if (MainController* room = MainController::Find()) room->GenerateRoom();
    Close();
}

// The flag lets the body run once, so a second tap on the close button, or a tap while the panel
// hides after a purchase, changes nothing.
void UpgradeRoomController::Close() {
    if (closing_) return;
    closing_ = true;
    HidePanel(gameObject(), kHideClip);
    RayCastController::EnableRayCasts(gameObject());
}

void UpgradeRoomController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    RegisterPanelClips(clips, kTemplate);
    AnimationClip bounce(kBounceClip, 0.3f);
    // The picture starts at 92% of its size, overshoots to 103% at 0.18 s and settles at full size
    // at 0.3 s, the clip's length.
    bounce.Add(AnimProperty::Scale, {{0, {0.92f, 0.92f, 1}}, {0.18f, {1.03f, 1.03f, 1}}, {0.3f, {1, 1, 1}}});
    clips.Register(std::move(bounce));
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
