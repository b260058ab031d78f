// What the registration tells a new player: the reason a nickname is refused, the length limit as
// it is reached, and the way back from the avatars to the nickname.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "shell/LanguagesController.h"
#include "startup/Registration.h"
#include "tests/startup/StartUpTestSupport.h"

namespace pcw {
namespace {

using Refusal = Registration::Refusal;

// Checks how a refused nickname is explained to the player. The table test calls the nickname
// check directly, without a scene; the other tests start the loading scene with an empty store, so
// that the registration panel opens, and then type, tap and press keys as a player would. What
// they read back is the popup, the hint and the step on show. The typed text stays in the input
// field across refusals and step changes, so a test clears it before typing a new nickname.
const std::string kPanel = "Canvas/RegistrationPanel/Window/";
const std::string kNickname = kPanel + "NicknameStep/NicknameInputField";
const std::string kNext = kPanel + "NicknameStep/NextButton";
const std::string kHint = kPanel + "NicknameStep/Hint";
const std::string kPopup = "Canvas/PopupDialog";

TEST(NicknameRefusals, EachRefusalNamesItsReason) {
    struct Case {
        std::string nickname;
        Refusal refusal;
        std::string character;
    };
    // Blanks at either end share one refusal, and a tab inside is NotText. Of several characters
    // that cannot be drawn the first is reported, as the two Han characters show. Some literals
    // are split in two because a hex escape swallows following hex digits: \x8b right before b
    // would be read as one escape.
    const std::vector<Case> cases{
        {"a", Refusal::TooShort, ""},
        {"", Refusal::TooShort, ""},
        {"123456789012345678901", Refusal::TooLong, ""},
        {" ab", Refusal::BlankAtEnd, ""},
        {"ab\xc2\xa0", Refusal::BlankAtEnd, ""},
        {"a.b", Refusal::NotAllowedCharacter, "."},
        {"ab%", Refusal::NotAllowedCharacter, "%"},
        {"a#b", Refusal::NotAllowedCharacter, "#"},
        {"a\tb", Refusal::NotText, ""},
        {"\xff\xfe", Refusal::NotText, ""},
        {"ab\xf0\x9f\x98\x80", Refusal::NotDrawable, "\xf0\x9f\x98\x80"},   // an emoji
        {"\xe4\xb8\xad\xe6\x96\x87", Refusal::NotDrawable, "\xe4\xb8\xad"}, // two Han characters
        {"a\xe2\x80\x8b"
         "b",
         Refusal::NotDrawable, "\xe2\x80\x8b"}, // a zero-width space inside
        {"Max_01-x", Refusal::None, ""},
        {"\xc3\x9cnal \xc3\x87"
         "elik",
         Refusal::None, ""},                                             // Latin letters with marks
        {"\xce\x95\xce\xbb\xce\xad\xce\xbd\xce\xb7", Refusal::None, ""}, // Greek
        {"\xd0\x92\xd0\xbb\xd0\xb0\xd0\xb4", Refusal::None, ""},         // Cyrillic
        {"Nguy\xe1\xbb\x85n", Refusal::None, ""},                        // Vietnamese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.nickname + "\"");
        const Registration::Check check =
            Registration::CheckNickname(c.nickname, Registration::kDefaultNotAllowedSymbols);
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.character, c.character);
        // The yes-or-no check must agree with the detailed one: a nickname is allowed exactly when
        // its refusal is None.
        EXPECT_EQ(Registration::IsAllowedNickname(c.nickname, Registration::kDefaultNotAllowedSymbols),
                  c.refusal == Refusal::None);
    }
}

// Nothing is stored, so Start leads to the registration; the half second lets the panel open.
struct Registering : start_up_test::StartUpFixture {
    Registering() {
        Start();
        h.Advance(0.5);
    }
    bool Shown(const char* step) { return h.IsShown(kPanel + step); }
    // A language that is not among the shipped ones leaves the active preset as it was, and the
    // expected texts would then not match.
    void UseLanguage(engine::SystemLanguage language) {
        LanguagesController* languages = LanguagesController::GetInstance();
        ASSERT_NE(languages, nullptr);
        for (const LanguageConfig& config : LanguagesController::ShippedLanguages())
            if (config.language == language)
                LanguagesController::SetActiveLanguagePreset(languages->ReadPreset(config));
    }
    void Next() {
        ASSERT_TRUE(h.Tap(kNext));
        h.Advance(0.6);
    }
};

TEST_F(Registering, TheRefusalSaysWhyInTheLanguageInUse) {
    struct Case {
        engine::SystemLanguage language;
        const char* nickname;
        const char* reason;
    };
    using engine::SystemLanguage;
    // The language goes from English to German and Spanish and back while the panel stays open, so
    // the reason has to be looked up at the moment of the refusal.
    const Case cases[] = {
        {SystemLanguage::English, "ab?", "A nickname cannot contain \xe2\x80\x9c?\xe2\x80\x9d."},
        {SystemLanguage::German, "ab ",
         "Ein Spitzname darf nicht mit einem Leerzeichen beginnen oder enden."},
        {SystemLanguage::Spanish, "x", "Un apodo necesita al menos 2 caracteres."},
        {SystemLanguage::English, "ab\xf0\x9f\x8e\xae",
         "The game cannot show one of its characters (an emoji, for example). Please use letters, digits and "
         "common signs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        UseLanguage(c.language);
        // The refused nickname is still in the field and typing appends to it, so without this the
        // next case would test a joined text.
        h.Find(kNickname)->GetComponent<engine::InputField>()->SetText("");
        ASSERT_TRUE(h.Type(kNickname, c.nickname));
        ASSERT_TRUE(h.Tap(kNext));
        h.Advance(0.3);
        const LanguagePreset& preset = LanguagesController::ActiveLanguagePreset();
        EXPECT_EQ(h.TextOf(kPopup + "/Window/Title"), preset.GetValue("nickNameErrorPopupHeader"));
        EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
                  preset.GetValue("nickNameErrorPopupMain") + "\n" + c.reason);
        ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
        h.Advance(0.5);
        EXPECT_TRUE(Shown("NicknameStep"));
    }
}

TEST_F(Registering, TypingPastTwentyCharactersKeepsTwentyAndSaysTheLimitIsReached) {
    const std::string hint = h.TextOf(kHint);
    ASSERT_TRUE(h.Type(kNickname, "12345678901234567890"));
    EXPECT_EQ(h.TextOf(kHint), hint) << "twenty fit";
    // The twenty-first character is typed but dropped. The hint changes on this attempt, not on
    // reaching twenty, and a backspace down to nineteen brings the old hint back.
    ASSERT_TRUE(h.Type(kNickname, "X"));
    auto* field = h.Find(kNickname)->GetComponent<engine::InputField>();
    EXPECT_EQ(field->text(), "12345678901234567890");
    EXPECT_EQ(h.TextOf(kHint), "That is the limit: a nickname has at most 20 characters.");
    ASSERT_TRUE(h.Tap(kNickname));
    ASSERT_TRUE(h.Key("backspace"));
    EXPECT_EQ(field->text(), "1234567890123456789");
    EXPECT_EQ(h.TextOf(kHint), hint) << "the hint comes back below the limit";
}

TEST_F(Registering, TheAvatarStepGoesBackToTheNicknameByItsButtonOrTheBackKey) {
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.6);
    EXPECT_TRUE(Shown("NicknameStep")) << "the nickname step has no way back: the key does nothing";

    // The misspelt name is there to be corrected: the record at the end must hold First_try, so
    // the second pass through the step has to replace what the first one handed over.
    ASSERT_TRUE(h.Type(kNickname, "Fist_try"));
    Next();
    ASSERT_TRUE(Shown("AvatarStep"));
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.6);
    EXPECT_TRUE(Shown("NicknameStep"));
    EXPECT_FALSE(Shown("AvatarStep"));
    EXPECT_EQ(h.Find(kNickname)->GetComponent<engine::InputField>()->text(), "Fist_try") << "as typed";

    Next();
    ASSERT_TRUE(h.Tap(kPanel + "AvatarStep/BackButton"));
    h.Advance(0.6);
    ASSERT_TRUE(Shown("NicknameStep"));
    h.Find(kNickname)->GetComponent<engine::InputField>()->SetText(""); // as the player clears it
    ASSERT_TRUE(h.Type(kNickname, "First_try"));
    Next();
    ASSERT_TRUE(h.Tap(kPanel + "AvatarStep/Avatars/Avatar4"));
    ASSERT_TRUE(AdvanceUntilScene(1));
    const User* user = DataBaseController::localUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, "First_try");
    EXPECT_EQ(user->avatarId, 4);
}

} // namespace
} // namespace pcw
