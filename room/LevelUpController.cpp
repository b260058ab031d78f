/*
 * Builds the level-up panel and its confetti as templates and drives the copies made from them.
 * Start reads the user's current level, takes the one before it for the old badge and the rewards,
 * then spawns a ConfettiPack that moves its own pieces every frame. The confetti hangs under the
 * camera target and not under the panel, so both Close and OnDestroy remove it through HideFX.
 * RegisterTemplates has to run before the panel or the confetti can be instantiated.
 */
#include "room/LevelUpController.h"

#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// Colour and name come from the same level. A missing badge, image or text is skipped, so the rest
// of the panel still fills.
void ShowLevel(GameObject* badge, const UserLevel& level) {
    if (!badge) return;
    if (auto* image = badge->GetComponent<Image>())
        image->color = GameController::UserLevelColor(level.levelOrder);
    if (GameObject* name = badge->Find("LevelName"))
        if (auto* text = name->GetComponent<Text>()) text->text = level.name;
}

// x is the offset from the window's centre: badges 300 wide at -210 and 210 leave a gap of 120,
// room for the arrow's 100.
GameObject* LevelBadge(GameObject* parent, const char* name, float x) {
    GameObject* badge = CreateUIObject(name, parent);
    RectTransform::Of(badge)->Place({0.5f, 1}, {0.5f, 1}, {x, -120}, {300, 130});
    AddImage(badge, GameController::kDefaultColor)->cornerRadius = 24;
    Text* t = CreateText(badge, "LevelName", "", 34, TextAnchor::MiddleCenter, ui_style::kTextLight);
    t->bold = true;
    RectTransform::Of(t->gameObject())->Stretch(8, 8, 8, 8);
    return badge;
}

// Boxes 240 wide at -260, 0 and 260 leave 20 between them. They stand 150 above the window's
// bottom and reach 270, just under the rewards title at 290.
Text* Reward(GameObject* parent, const char* name, const std::string& label, const std::string& key,
             float x) {
    GameObject* box = CreateUIObject(name, parent);
    RectTransform::Of(box)->Place({0.5f, 0}, {0.5f, 0}, {x, 150}, {240, 120});
    AddImage(box, ui_style::kField)->cornerRadius = 18;
    BuildLabel(box, "Label", label, key, 22, {0.5f, 1}, {0, -10}, {220, 36}, TextAnchor::MiddleCenter,
               ui_style::kMuted);
    // The 0 stays on show when Start finds no record to read a reward from.
    Text* value = BuildLabel(box, "Value", "0", "", 34, {0.5f, 0}, {0, 14}, {220, 50});
    value->bold = true;
    return value;
}

// Sets only the layout and fixed texts and hands the widgets to the controller; the player's
// levels and amounts come later, in Start.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, LevelUpController::kTemplate, {900, 640}, "Level up!",
                                   LanguageKey("levelUpTitle"));
    auto* c = p.root->AddComponent<LevelUpController>();
    c->OldLevel = LevelBadge(p.window, "OldLevel", -210);
    c->NewLevel = LevelBadge(p.window, "NewLevel", 210);
    BuildLabel(p.window, "Arrow", "\xE2\x86\x92", "", 60, {0.5f, 1}, {0, -120}, {100, 130});
    BuildLabel(p.window, "RewardsTitle", "Rewards", LanguageKey("levelUpRewards"), 28, {0.5f, 0}, {0, 290},
               {600, 44}, TextAnchor::MiddleCenter, ui_style::kMuted);
    c->REPValue = Reward(p.window, "REP", "Reputation", LanguageKey("infoPanelReputation"), -260);
    c->USDValue = Reward(p.window, "USD", "Dollars", LanguageKey("infoPanelDollars"), 0);
    c->BTCValue = Reward(p.window, "BTC", "Bitcoin", LanguageKey("infoPanelBitcoin"), 260);
    Button* close = BuildPanelButton(p.window, "CloseButton", "Great!", LanguageKey("levelUpClose"),
                                     ui_style::kAccent, {0.5f, 0}, {0, 30}, {320, 90});
    OnTap(close, c, [](LevelUpController& self) { self.Close(); });
    return p.root;
}

// BuildConfetti deals these out in turn by i % 6, so its 48 pieces get eight of each colour.
constexpr Color kConfettiColors[] = {
    Color::RGBA8(229, 57, 53),  Color::RGBA8(255, 193, 7),  Color::RGBA8(67, 160, 71),
    Color::RGBA8(30, 136, 229), Color::RGBA8(142, 36, 170), Color::RGBA8(0, 188, 212),
};

GameObject* BuildConfetti(GameObject* parent) {
    GameObject* pack = GameObject::Create(LevelUpController::kConfettiTemplate, parent);
    auto* fx = pack->AddComponent<ConfettiPack>();
    Random& random = Random::Shared();
    for (int i = 0; i < 48; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), pack);
        // Heights are spread over the whole range from bottom to top, so the fall looks already
        // under way in the first frame.
        piece->transform.localPosition = {random.Float(-2.6f, 2.6f), random.Float(fx->bottom, fx->top),
                                          random.Float(-1.6f, 1.6f)};
        piece->transform.SetLocalEulerAngles({random.Float(0, 360), random.Float(0, 360), 0});
        auto* mesh = piece->AddComponent<MeshBox>();
        mesh->size = {0.07f, 0.045f, 0.008f};
        mesh->materials = {Material::Solid(kConfettiColors[i % std::size(kConfettiColors)])};
        // The three vectors grow together: index i must mean the same piece in each, as Update
        // reads them side by side.
        fx->pieces.emplace_back(piece);
        fx->fallSpeeds.push_back(random.Float(0.6f, 1.3f));
        fx->spinSpeeds.push_back(random.Float(90, 240));
    }
    return pack;
}

} // namespace

// The record already holds the new level at this point, so the completed one comes from prevLevel,
// and the rewards shown are the completed level's. The amounts are only displayed here; no balance
// changes. Without a record the confetti still appears.
void LevelUpController::Start() {
    User* user = DataBaseController::localUser();
    if (user && user->stats) {
        const UserLevel& now = user->stats->userLevel;
        const UserLevel before = now.prevLevel();
        ShowLevel(OldLevel.get(), before);
        ShowLevel(NewLevel.get(), now);
        if (Text* t = REPValue.get()) t->text = FixedText(before.rewardRep, 0);
        if (Text* t = USDValue.get()) t->text = FixedText(before.rewardUSD, 2);
        // Five decimals, because a reward such as 0.0005 would round to zero at the two used for
        // dollars.
        if (Text* t = BTCValue.get()) t->text = FixedText(before.rewardBTC, 5);
    }
    SpawnFX();
}

// Removes an earlier pack first, so repeated calls leave one. Without a camera target
// InstantiatedFX stays empty, which HideFX accepts.
void LevelUpController::SpawnFX() {
    HideFX();
    GameObject* target = engine::Engine::Current().Find("Camera Target");
    if (!target) return;
    InstantiatedFX = engine::Engine::Current().templates().Instantiate(ConfettiPackPrefab, target);
}

// The Ref is reset after the destroy, so OnDestroy can call this again after Close without
// destroying the pack twice.
void LevelUpController::HideFX() {
    if (GameObject* fx = InstantiatedFX.get()) engine::Destroy(fx);
    InstantiatedFX.reset();
}

void LevelUpController::Close() {
    // A second tap while the hide clip plays would start it again; the flag is not cleared, since
    // the panel goes at the clip's end.
    if (closing_) return;
    closing_ = true;
    HideFX();
    HidePanel(gameObject(), kHideClip);
}

void ConfettiPack::Update() {
    const float dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject* piece = pieces[i].get();
        // A piece that is gone is skipped and not erased, which keeps the indexes of the speed
        // vectors in step.
        if (!piece) continue;
        Vector3 p = piece->transform.localPosition;
        p.y -= fallSpeeds[i] * dt;
        // Adds the full range and does not set y to top, so the overshoot is kept: with 0 and 3.6,
        // y -0.1 becomes 3.5. Pieces therefore keep their spacing and do not gather at the top.
        if (p.y < bottom) p.y += top - bottom;
        piece->transform.localPosition = p;
        Vector3 e = piece->transform.localEulerAngles();
        e.x += spinSpeeds[i] * dt;
        // The turn about y runs at half the rate of x: 200 degrees per second about x means 100
        // about y.
        e.y += spinSpeeds[i] * 0.5f * dt;
        piece->transform.SetLocalEulerAngles(e);
    }
}

void LevelUpController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "LevelUpPanel", 0.35f, 0.25f);
    PrefabsController::Register(e, kTemplate, BuildPanel);
    // The confetti goes straight into the engine's templates, because SpawnFX instantiates it from
    // there by name.
    e.templates().Register(kConfettiTemplate, BuildConfetti);
}

} // namespace pcw
