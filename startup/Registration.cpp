#include "startup/Registration.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"
#include "platform/CloudDatabase.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/PopupDialog.h"

namespace pcw {

namespace {

using namespace engine;

// The code points of a UTF-8 text; none when the text is not UTF-8.
std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Blanks, the visible and the invisible ones.
bool IsBlank(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

} // namespace

bool Registration::IsAllowedNickname(std::string_view nickname, std::string_view notAllowedSymbols) {
    const auto characters = CodePoints(nickname);
    if (!characters) return false;
    const auto refused = CodePoints(notAllowedSymbols).value_or(std::vector<char32_t>{});
    const auto size = static_cast<int>(characters->size());
    if (size < kMinLength || size > kMaxLength) return false;
    if (IsBlank(characters->front()) || IsBlank(characters->back())) return false;
    for (char32_t c : *characters) {
        if (IsControl(c)) return false;
        if (c < 0x80 && kCloudKeySymbols.find(static_cast<char>(c)) != std::string_view::npos) return false;
        for (char32_t r : refused)
            if (c == r) return false;
    }
    // The last word: the nickname must work as a key of the nickname search node.
    return platform::IsValidCloudKey(nickname);
}

bool Registration::isAllowedNickname(const std::string& nickname) const {
    return IsAllowedNickname(nickname, notAllowedSymbolsInNickName);
}

void Registration::StartRegistration(std::function<void(User)> onEnd) {
    onEndRegistration = std::move(onEnd);
}

void Registration::SetNickname() {
    if (closing_ || registratingUser) return;
    InputField* field = NicknameInputField.get();
    const std::string nickname = field ? field->text() : std::string();
    if (!isAllowedNickname(nickname)) {
        engine::Log::Write("[REGISTRATION] Nickname refused: \"" + engine::Excerpt(nickname, 40) + "\"");
        const LanguagePreset& preset = LanguagesController::ActiveLanguagePreset();
        PopupDialog::ShowDialog(preset.GetValue("nickNameErrorPopupHeader"),
                                preset.GetValue("nickNameErrorPopupMain"));
        return;
    }
    registratingUser.emplace(nickname, 0);
    if (auto* anim = GetComponent<engine::Animation>(); !anim || !anim->Play(kNextStepClip)) {
        // Without its clip the panel still moves on.
        if (GameObject* step = gameObject()->Find("Window/NicknameStep")) step->SetActive(false);
        if (GameObject* step = gameObject()->Find("Window/AvatarStep")) step->SetActive(true);
    }
}

void Registration::SelectAvatar(int index) {
    if (closing_ || !registratingUser) return;
    registratingUser->avatarId = index;
    Close();
}

void Registration::Close() {
    if (closing_) return;
    closing_ = true;
    auto* anim = GetComponent<engine::Animation>();
    if (!anim || !anim->Play(kHideClip)) FinishRegistration();
}

void Registration::FinishRegistration() {
    if (finished_ || !registratingUser) return;
    finished_ = true;
    User user = std::move(*registratingUser);
    registratingUser.reset();
    // The panel goes first: the callback may start a scene load.
    engine::Destroy(gameObject());
    if (onEndRegistration) onEndRegistration(std::move(user));
}

bool Registration::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.function != kFinishEvent) return false;
    FinishRegistration();
    return true;
}

void RegistrationNextButtonRolling::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const float dt = static_cast<float>(Engine::Current().time().deltaTime);
    rt->rotation = std::fmod(rt->rotation + dt * speed, 360.0f);
}

// ---- the panel -------------------------------------------------------------------------------------------

namespace {

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, const std::string& key,
               float size, float y, float height, bool bold, Color color = ui_style::kTextDark) {
    Text* label = CreateText(parent, name, text, size, TextAnchor::MiddleCenter, color);
    label->bold = bold;
    label->raycastTarget = false;
    RectTransform::Of(label->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {860, height});
    AddTranslator(label, key);
    return label;
}

} // namespace

GameObject* BuildRegistrationPanel(GameObject* parent) {
    Engine::BuildScope scope;
    GameObject* panel = CreateUIObject("RegistrationPanel", parent);
    RectTransform::Of(panel)->Stretch();
    AddImage(panel, ui_style::kShade)->cornerRadius = 0;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    auto* registration = panel->AddComponent<Registration>();
    auto* anim = panel->AddComponent<engine::Animation>();
    anim->clip = Registration::kShowClip;
    Ref<Registration> self(registration);

    GameObject* window = CreateUIObject("Window", panel);
    RectTransform::Of(window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -95}, {960, 600});
    AddImage(window, ui_style::kPanel)->cornerRadius = 24;

    // Step one: the nickname.
    GameObject* nickStep = CreateUIObject("NicknameStep", window);
    RectTransform::Of(nickStep)->Stretch();
    nickStep->AddComponent<CanvasGroup>();
    AddLabel(nickStep, "Title", "Welcome to the workshop!", LanguageKey("registrationTitle"), 50, -70, 80,
             true);
    AddLabel(nickStep, "Prompt", "Choose your nickname", LanguageKey("registrationNicknamePrompt"), 34, -170,
             60, false);
    InputField* field = CreateInputField(nickStep, "NicknameInputField", "Nickname");
    RectTransform::Of(field->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {-70, -270}, {620, 100});
    field->characterLimit = Registration::kMaxLength;
    if (field->textComponent) field->textComponent->fontSize = 38;
    AddTranslator(field, "registrationNicknamePlaceholder");
    registration->NicknameInputField = Ref<InputField>(field);

    Button* next = CreateButton(nickStep, "NextButton", "\u2192");
    RectTransform::Of(next->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {340, -265}, {110, 110});
    if (auto* image = next->gameObject()->GetComponent<Image>()) image->cornerRadius = 55;
    if (GameObject* label = next->gameObject()->Find("Text")) label->GetComponent<Text>()->fontSize = 56;
    next->gameObject()->AddComponent<RegistrationNextButtonRolling>();
    next->onClick.AddListener(registration, [self] {
        if (Registration* r = self.get()) r->SetNickname();
    });
    AddLabel(nickStep, "Hint",
             "2 to 20 characters, without symbols such as . / @ # and without a blank at either end.",
             LanguageKey("registrationNicknameHint"), 26, -420, 90, false, ui_style::kMuted);

    // Step two: the avatar.
    GameObject* avatarStep = CreateUIObject("AvatarStep", window);
    RectTransform::Of(avatarStep)->Stretch();
    avatarStep->AddComponent<CanvasGroup>();
    AddLabel(avatarStep, "Prompt", "Pick your avatar", LanguageKey("registrationAvatarPrompt"), 46, -60, 80,
             true);
    GameObject* avatars = CreateUIObject("Avatars", avatarStep);
    // Two rows of six.
    constexpr int kColumns = 6;
    constexpr float kCell = 130, kGap = 22;
    RectTransform::Of(avatars)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50},
                                      {kColumns * kCell + (kColumns - 1) * kGap, 2 * kCell + kGap});
    auto* grid = avatars->AddComponent<GridLayoutGroup>();
    grid->cellSize = {kCell, kCell};
    grid->spacing = {kGap, kGap};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = kColumns;
    for (int i = 0; i < Registration::kAvatarCount; ++i) {
        GameObject* avatar = CreateUIObject("Avatar" + std::to_string(i), avatars);
        Image* picture =
            AddImage(avatar, Color::RGBA8(255, 255, 255), "Sprites/Avatars/" + std::to_string(i));
        picture->cornerRadius = 20;
        auto* button = avatar->AddComponent<Button>();
        button->onClick.AddListener(registration, [self, i] {
            if (Registration* r = self.get()) r->SelectAvatar(i);
        });
    }
    avatarStep->SetActive(false);
    return panel;
}

void RegisterRegistrationClips(AnimationClips& clips) {
    clips.Register(MakeShowClip(Registration::kShowClip, 0.3f));

    AnimationClip next;
    next.name = Registration::kNextStepClip;
    next.length = 0.5f;
    next.Add(AnimProperty::Alpha, {{0, {1, 0, 0}}, {0.25f, {0, 0, 0}}}, "Window/NicknameStep");
    next.Add(AnimProperty::Active, {{0, {1, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}},
             "Window/NicknameStep");
    next.Add(AnimProperty::Active, {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {1, 0, 0}}},
             "Window/AvatarStep");
    next.Add(AnimProperty::Alpha,
             {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}, {0.5f, {1, 0, 0}}},
             "Window/AvatarStep");
    clips.Register(std::move(next));

    clips.Register(MakeHideClip(Registration::kHideClip, 0.3f, Registration::kFinishEvent));
}

} // namespace pcw
