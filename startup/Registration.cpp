/*
 * Runs a two-step sign-up panel: a nickname is checked, an avatar is picked, and the resulting
 * User goes to a callback. SetNickname creates registratingUser, SelectAvatar completes it and
 * calls Close, and the hide clip's event leads to FinishRegistration, which hands the record over.
 * Whether registratingUser holds a value also tells the two steps apart, and BackToNickname
 * empties it again. The nickname rules work on code points, not bytes, so CodePoints decodes the
 * text first and Utf8 encodes single characters back. BuildRegistrationPanel and
 * RegisterRegistrationClips share object paths, which have to match.
 */
#include "startup/Registration.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"
#include "platform/CloudDatabase.h"
#include "shell/BackKey.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/PopupDialog.h"

namespace pcw {

namespace {

using namespace engine;

// The code points of a UTF-8 text; none when the text is not UTF-8.
std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    // Decodes one character a round: the lead byte gives its high bits and the number of bytes
    // that follow, each of which adds six bits. For C3 A9 the lead gives 3 with one byte to
    // follow, and 3 shifted by six plus 0x29 makes 0xE9. An empty text gives an empty list, which
    // is not the same as no result.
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
            // A byte from 0x80 to 0xBF cannot start a character, and F8 and above start none in
            // UTF-8.
            return std::nullopt;
        }
        // The last following byte sits at i + extra and has to lie inside the text; without this
        // test a text cut off in mid-character would be read past its end.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of following bytes and holds the smallest value that
        // needs that length. C0 AF decodes to 0x2F, below the 0x80 for one following byte, so it
        // is refused; otherwise a slash could be written in a second way.
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

constexpr Color kLimitColor = Color::RGBA8(211, 47, 47);

// Covers the ASCII controls, DEL with the C1 controls, and the Unicode line and paragraph
// separators, which would break a one-line name.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Blanks, the visible and the invisible ones.
std::string Utf8(char32_t c) {
    // The reverse of CodePoints for one character: 0xE9 becomes C3 A9. The value is not checked
    // here, because the callers pass only characters that CodePoints has already accepted.
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Includes characters with no width, such as 0x200B and 0xFEFF, since a name that begins or ends
// with one looks the same as the name without it.
bool IsBlank(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

} // namespace

bool Registration::NicknameCharacterIsDrawable(char32_t c) {
    // Ranges the font covers whole (checked against the font itself by the window's tests).
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kDrawable[] = {
        {0x20, 0x7E},     // ASCII
        {0xA0, 0x24F},    // Latin-1 and Latin Extended A and B
        {0x386, 0x38A},   // Greek with accents
        {0x38C, 0x38C},   //
        {0x38E, 0x3A1},   // Greek
        {0x3A3, 0x3CE},   //
        {0x400, 0x45F},   // Cyrillic
        {0x1E00, 0x1EF9}, // Latin Extended Additional (to the last Vietnamese letter)
    };
    // Both ends of a range belong to it, and what falls between ranges is refused: 0x3A3 is
    // accepted, 0x3A2 is not, and neither is the euro sign, 0x20AC.
    for (const Range& r : kDrawable)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

Registration::Check Registration::CheckNickname(std::string_view nickname,
                                                std::string_view notAllowedSymbols) {
    // The order of the tests decides which reason the player sees, as the first failure is
    // returned. Decoding comes first because the length counts characters: a name of 20 Cyrillic
    // letters takes 40 bytes and still fits.
    const auto characters = CodePoints(nickname);
    if (!characters) return {Refusal::NotText, {}};
    // A setting that is not valid UTF-8 counts as an empty list; the cloud key symbols are refused
    // all the same.
    const auto refused = CodePoints(notAllowedSymbols).value_or(std::vector<char32_t>{});
    const auto size = static_cast<int>(characters->size());
    if (size < kMinLength) return {Refusal::TooShort, {}};
    if (size > kMaxLength) return {Refusal::TooLong, {}};
    // front() and back() need at least one character, which the minimum length tested above
    // guarantees.
    if (IsBlank(characters->front()) || IsBlank(characters->back())) return {Refusal::BlankAtEnd, {}};
    for (char32_t c : *characters) {
        if (IsControl(c)) return {Refusal::NotText, {}};
        // The test for ASCII has to come before the cast to char, which would cut a larger code
        // point down to a byte that might match a symbol by chance: 0x123 would turn into 0x23,
        // the number sign.
        bool notAllowed = c < 0x80 && kCloudKeySymbols.find(static_cast<char>(c)) != std::string_view::npos;
        for (char32_t r : refused)
            notAllowed = notAllowed || c == r;
        // The character goes back with the reason so that RefusalText can name it: "Ann#" passes
        // the length and blank tests and is refused here with "#".
        if (notAllowed) return {Refusal::NotAllowedCharacter, Utf8(c)};
        if (!NicknameCharacterIsDrawable(c)) return {Refusal::NotDrawable, Utf8(c)};
    }
    // The last word: the nickname must work as a key of the nickname search node.
    if (!platform::IsValidCloudKey(nickname)) return {Refusal::NotText, {}};
    return {};
}

bool Registration::IsAllowedNickname(std::string_view nickname, std::string_view notAllowedSymbols) {
    return CheckNickname(nickname, notAllowedSymbols).refusal == Refusal::None;
}

std::string Registration::RefusalText(const Check& check) {
    const char* key = nullptr;
    switch (check.refusal) {
    case Refusal::None:
        return {};
    case Refusal::TooShort:
        key = LanguageKey("nickNameTooShort");
        break;
    case Refusal::TooLong:
        key = LanguageKey("nickNameTooLong");
        break;
    case Refusal::BlankAtEnd:
        key = LanguageKey("nickNameBlankAtEnd");
        break;
    case Refusal::NotAllowedCharacter:
        key = LanguageKey("nickNameNotAllowedCharacter");
        break;
    case Refusal::NotDrawable:
        key = LanguageKey("nickNameNotDrawable");
        break;
    case Refusal::NotText:
        key = LanguageKey("nickNameNotText");
        break;
    }
    std::string text = LanguagesController::ActiveLanguagePreset().GetValue(key);
    // Only the first {0} is replaced. For reasons that carry no character the replacement is
    // empty, so the placeholder would simply vanish from the text.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, check.character);
    return text;
}

bool Registration::isAllowedNickname(const std::string& nickname) const {
    return IsAllowedNickname(nickname, notAllowedSymbolsInNickName);
}

void Registration::StartRegistration(std::function<void(User)> onEnd) {
    onEndRegistration = std::move(onEnd);
}

void Registration::SetNickname() {
    // A record that already exists means the avatar step has been reached or is fading in, so a
    // second tap on the next button is ignored.
    if (closing_ || registratingUser) return;
    InputField* field = NicknameInputField.get();
    const std::string nickname = field ? field->text() : std::string();
    const Check check = CheckNickname(nickname, notAllowedSymbolsInNickName);
    if (check.refusal != Refusal::None) {
        engine::Log::Write("[REGISTRATION] Nickname refused: \"" + engine::Excerpt(nickname, 40) + "\"");
        const LanguagePreset& preset = LanguagesController::ActiveLanguagePreset();
        PopupDialog::ShowDialog(preset.GetValue("nickNameErrorPopupHeader"),
                                preset.GetValue("nickNameErrorPopupMain") + "\n" + RefusalText(check));
        return;
    }
    // The 0 is a provisional avatar that SelectAvatar overwrites. From here on the panel counts as
    // being in the avatar step.
    registratingUser.emplace(nickname, 0);
    if (auto* anim = GetComponent<engine::Animation>(); !anim || !anim->Play(kNextStepClip)) {
        // Without its clip the panel still moves on.
        if (GameObject* step = gameObject()->Find("Window/NicknameStep")) step->SetActive(false);
        if (GameObject* step = gameObject()->Find("Window/AvatarStep")) step->SetActive(true);
    }
}

void Registration::SelectAvatar(int index) {
    if (closing_ || !registratingUser) return;
    // The index is stored as it comes, without a range check; the panel's own buttons pass 0 to
    // kAvatarCount - 1. Close then sets closing_, so a tap on another avatar during the hide clip
    // changes nothing.
    registratingUser->avatarId = index;
    Close();
}

void Registration::BackToNickname() {
    if (closing_ || !registratingUser) return;
    // Dropping the record is what lets SetNickname run again. The input field is not touched, so
    // the text typed before is still there.
    registratingUser.reset();
    if (auto* anim = GetComponent<engine::Animation>(); !anim || !anim->Play(kPreviousStepClip)) {
        if (GameObject* step = gameObject()->Find("Window/AvatarStep")) step->SetActive(false);
        if (GameObject* step = gameObject()->Find("Window/NicknameStep")) step->SetActive(true);
    }
}

void Registration::OnNicknameChanged(const std::string& text) {
    const auto characters = CodePoints(text);
    if (!characters) return;
    const int size = static_cast<int>(characters->size());
    InputField* field = NicknameInputField.get();
    // The cut is made on code points and encoded again, so no character is split in the middle as
    // a cut by bytes could do.
    if (size > kMaxLength && field) {
        std::string kept;
        for (int i = 0; i < kMaxLength; ++i)
            kept += Utf8((*characters)[static_cast<size_t>(i)]);
        field->SetTextWithoutNotify(kept);
    }
    const bool atLimit = size >= kMaxLength;
    // The limit hint starts only when a character too many arrives, and then stays while the field
    // is full. Reaching 20 from 19 shows nothing; a 21st character is cut and shows the hint; a
    // later change that leaves 20 keeps it; 19 brings the normal hint back. size is still the
    // count before the cut.
    const bool showLimit = size > kMaxLength || (limitShown_ && atLimit);
    if (showLimit == limitShown_) return;
    limitShown_ = showLimit;
    GameObject* hint = gameObject()->Find("Window/NicknameStep/Hint");
    if (!hint) return;
    // The key is changed along with the text, so that a later translation of the hint yields the
    // message now in force.
    if (auto* translator = hint->GetComponent<LanguageTranslator>()) {
        translator->key =
            showLimit ? LanguageKey("registrationNicknameLimit") : LanguageKey("registrationNicknameHint");
        translator->Translate();
    }
    if (auto* t = hint->GetComponent<Text>()) t->color = showLimit ? kLimitColor : ui_style::kMuted;
}

void Registration::Close() {
    if (closing_) return;
    closing_ = true;
    auto* anim = GetComponent<engine::Animation>();
    // The record is normally handed over by the event in the hide clip. If the clip cannot play,
    // that event will not come, so the panel finishes at once.
    if (!anim || !anim->Play(kHideClip)) FinishRegistration();
}

void Registration::FinishRegistration() {
    // Close and the clip's event both lead here, so the flag makes sure the callback runs at most
    // once. Without a record there is nothing to hand over and the panel stays.
    if (finished_ || !registratingUser) return;
    finished_ = true;
    // The record moves into a local first, so the hand-over does not depend on the panel's field
    // once the panel is being destroyed.
    User user = std::move(*registratingUser);
    registratingUser.reset();
    // The panel goes first: the callback may start a scene load.
    engine::Destroy(gameObject());
    // With no callback set by now the record is dropped, so StartRegistration has to be called
    // before the player finishes.
    if (onEndRegistration) onEndRegistration(std::move(user));
}

bool Registration::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Other events are reported as not handled, by returning false.
    if (event.function != kFinishEvent) return false;
    FinishRegistration();
    return true;
}

void RegistrationNextButtonRolling::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const float dt = static_cast<float>(Engine::Current().time().deltaTime);
    // The remainder keeps the angle from growing for as long as the panel is open, which would
    // cost float precision. At 45 degrees a second a turn takes 8 seconds; 359.5 plus 0.9 gives
    // 0.4.
    rt->rotation = std::fmod(rt->rotation + dt * speed, 360.0f);
}

// ---- the panel -------------------------------------------------------------------------------------------

namespace {

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, const std::string& key,
               float size, float y, float height, bool bold, Color color = ui_style::kTextDark) {
    Text* label = CreateText(parent, name, text, size, TextAnchor::MiddleCenter, color);
    label->bold = bold;
    // A label takes no taps, so it cannot block a control that lies beneath it.
    label->raycastTarget = false;
    RectTransform::Of(label->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {860, height});
    AddTranslator(label, key);
    return label;
}

} // namespace

// The names of the window, the two steps and the hint are looked up by path in Registration and in
// the clips, so renaming or moving one of these objects means changing those paths too.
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
    // The listeners capture this reference and test it before each call, so they do nothing once
    // the panel is gone.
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
    // One past the limit reaches the panel, which keeps the 20 and says the limit is reached.
    field->characterLimit = Registration::kMaxLength + 1;
    field->onValueChanged.AddListener(registration, [self](const std::string& text) {
        if (Registration* r = self.get()) r->OnNicknameChanged(text);
    });
    if (field->textComponent) field->textComponent->fontSize = 38;
    AddTranslator(field, "registrationNicknamePlaceholder");
    registration->NicknameInputField = Ref<InputField>(field);

    Button* next = CreateButton(nickStep, "NextButton", "\u2192");
    RectTransform::Of(next->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {340, -265}, {110, 110});
    // Half of the 110 side makes the button a circle, so its outline does not appear to change
    // while it turns.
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
    // Sized to fit the grid exactly: six cells of 130 and five gaps of 22 are 890 wide, and two
    // cells and one gap are 282 high. A different kAvatarCount may need another number of rows
    // here.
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
    Button* back = CreateButton(avatarStep, "BackButton", "\u2190 Back", Color::RGBA8(96, 125, 139));
    RectTransform::Of(back->gameObject())->Place({0, 1}, {0, 1}, {24, -24}, {180, 72});
    if (auto* image = back->gameObject()->GetComponent<Image>()) image->cornerRadius = 18;
    if (GameObject* label = back->gameObject()->Find("Text")) {
        auto* text = label->GetComponent<Text>();
        text->bold = true;
        AddTranslator(text, "registrationBack");
    }
    back->onClick.AddListener(registration, [self] {
        if (Registration* r = self.get()) r->BackToNickname();
    });
    BackKey::Add(avatarStep, back);
    // The panel opens on the nickname; the next-step clip, or SetNickname itself when that clip
    // cannot play, switches this step on.
    avatarStep->SetActive(false);
    return panel;
}

void RegisterRegistrationClips(AnimationClips& clips) {
    clips.Register(MakeShowClip(Registration::kShowClip, 0.3f));

    AnimationClip next;
    next.name = Registration::kNextStepClip;
    next.length = 0.5f;
    // The steps change over one after the other: the nickname fades out by 0.25 s, at that moment
    // it is switched off and the avatars are switched on, and these fade in until 0.5 s.
    next.Add(AnimProperty::Alpha, {{0, {1, 0, 0}}, {0.25f, {0, 0, 0}}}, "Window/NicknameStep");
    next.Add(AnimProperty::Active, {{0, {1, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}},
             "Window/NicknameStep");
    next.Add(AnimProperty::Active, {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {1, 0, 0}}},
             "Window/AvatarStep");
    // Alpha is held at 0 for the first half, so the avatar step is still invisible at the moment
    // it becomes active and does not flash up.
    next.Add(AnimProperty::Alpha,
             {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}, {0.5f, {1, 0, 0}}},
             "Window/AvatarStep");
    clips.Register(std::move(next));

    AnimationClip previous;
    previous.name = Registration::kPreviousStepClip;
    previous.length = 0.5f;
    // The same timing with the two steps exchanged; a change to one clip's timing belongs in the
    // other as well.
    previous.Add(AnimProperty::Alpha, {{0, {1, 0, 0}}, {0.25f, {0, 0, 0}}}, "Window/AvatarStep");
    previous.Add(AnimProperty::Active, {{0, {1, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}},
                 "Window/AvatarStep");
    previous.Add(AnimProperty::Active, {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {1, 0, 0}}},
                 "Window/NicknameStep");
    previous.Add(AnimProperty::Alpha,
                 {{0, {0, 0, 0}, Interpolation::Constant}, {0.25f, {0, 0, 0}}, {0.5f, {1, 0, 0}}},
                 "Window/NicknameStep");
    clips.Register(std::move(previous));

    // This clip carries kFinishEvent, which OnAnimationEvent waits for; without it a played hide
    // clip would leave the record undelivered.
    clips.Register(MakeHideClip(Registration::kHideClip, 0.3f, Registration::kFinishEvent));
}

} // namespace pcw
