/*
 * Builds the exchange panel and drives it. BuildPanel creates the widgets, stores them in the
 * controller and wires the taps and input events; Start then fills in the rates and balances.
 * Typing refreshes the previews, ending an edit corrects the inputs, and a button tap runs an
 * ExchangeCommand through the CommandRunner. A successful exchange closes the panel, and once
 * closing has begun, further taps are ignored.
 */
#include "economy/ExchangingController.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

const Color kDollar = Color::RGBA8(67, 160, 71);
const Color kBitcoin = Color::RGBA8(245, 124, 0);

// Writes nothing when the label is unset or gone, so callers need no test of their own.
void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

std::string FieldText(const Ref<InputField>& f) {
    const InputField* field = f.get();
    return field ? field->text() : std::string();
}

// Setting the text without notifying keeps onValueChanged from firing, so OnValueChanged and
// OnEndEdit can write fields without calling themselves again. Code that changes an input this way
// has to refresh the preview itself.
void SetField(const Ref<InputField>& f, const std::string& value) {
    if (InputField* field = f.get()) field->SetTextWithoutNotify(value);
}

// Reads the local user afresh on each call, so the panel holds no balance that could go stale.
// Without a user or currency it returns 0, and every typed amount then clamps to 0.
double Balance(bool bitcoin) {
    const User* user = DataBaseController::localUser();
    if (!user || !user->currency) return 0;
    return bitcoin ? user->currency->BTC() : user->currency->USD();
}

// The widgets of one direction, handed from BuildLine to BuildPanel, which copies them into the
// controller's references.
struct Line {
    InputField* input;
    InputField* output;
    Text* placeholder;
    Button* button;
};

// One direction: what is given, an arrow, what is received, and the button.
Line BuildLine(GameObject* window, const char* name, const std::string& title, const std::string& key,
               const char* inputName, const char* outputName, Color from, Color to, float y) {
    GameObject* row = CreateUIObject(name, window);
    RectTransform::Of(row)->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {1000, 190});
    AddImage(row, ui_style::kField)->cornerRadius = 20;
    Text* caption = BuildLabel(row, "Title", title, key, 26, {0, 1}, {30, -36}, {600, 44},
                               TextAnchor::MiddleLeft, ui_style::kMuted);
    caption->bold = true;
    Line line{};
    line.input = CreateInputField(row, inputName, "0", InputField::ContentType::DecimalNumber);
    RectTransform::Of(line.input->gameObject())->Place({0, 0}, {0, 0}, {30, 30}, {330, 84});
    if (auto* bg = line.input->GetComponent<Image>()) {
        bg->color = ui_style::kTextLight;
        bg->cornerRadius = 14;
    }
    line.input->characterLimit = 12;
    Text* arrow = BuildLabel(row, "Arrow", "\xE2\x86\x92", "", 44, {0, 0}, {390, 30}, {70, 84});
    arrow->color = from;
    line.output = CreateInputField(row, outputName, "", InputField::ContentType::DecimalNumber);
    // The output is an input field only for its look and placeholder; its text comes from
    // OnValueChanged, and BuildPanel adds no listeners to it.
    line.output->readOnly = true;
    RectTransform::Of(line.output->gameObject())->Place({0, 0}, {0, 0}, {480, 30}, {260, 84});
    if (auto* bg = line.output->GetComponent<Image>()) {
        bg->color = ui_style::kTextLight;
        bg->cornerRadius = 14;
    }
    // The cast is unchecked and relies on CreateInputField making the placeholder a Text. It takes
    // the received currency's colour, as the button does.
    line.placeholder = static_cast<Text*>(line.output->placeholder.get());
    if (line.placeholder) line.placeholder->color = to;
    line.button = BuildPanelButton(row, "ExchangeButton", "Exchange", LanguageKey("exchangeButton"), to,
                                   {1, 0}, {-30, 30}, {200, 84});
    return line;
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, ExchangingController::kTemplate, {1100, 760}, "Exchange",
                                   LanguageKey("exchangeTitle"));
    auto* c = p.root->AddComponent<ExchangingController>();

    GameObject* balances = CreateUIObject("Balances", p.window);
    RectTransform::Of(balances)->Place({0.5f, 1}, {0.5f, 1}, {0, -130}, {1000, 60});
    BuildLabel(balances, "USDLabel", "Dollars", LanguageKey("exchangeDollars"), 24, {0, 0.5f}, {30, 0},
               {160, 50}, TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* usd = BuildLabel(balances, "USDBalance", "", "", 30, {0, 0.5f}, {190, 0}, {300, 50},
                           TextAnchor::MiddleLeft, kDollar);
    usd->bold = true;
    c->USDBalance = usd;
    BuildLabel(balances, "BTCLabel", "Bitcoin", LanguageKey("exchangeBitcoin"), 24, {0.5f, 0.5f}, {20, 0},
               {160, 50}, TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* btc = BuildLabel(balances, "BTCBalance", "", "", 30, {0.5f, 0.5f}, {250, 0}, {300, 50},
                           TextAnchor::MiddleLeft, kBitcoin);
    btc->bold = true;
    c->BTCBalance = btc;

    // Each row is 190 high, so the first runs from -180 to -370 and the second, at -400, leaves a
    // gap of 30. Names and colours swap sides between the two calls, because the first of each
    // pair belongs to the currency given.
    Line toBTC = BuildLine(p.window, "USDToBTC", "Dollars to bitcoin", LanguageKey("exchangeUSDToBTC"),
                           "USDToBTC_USD", "USDToBTC_BTC", kDollar, kBitcoin, -180);
    Line toUSD = BuildLine(p.window, "BTCToUSD", "Bitcoin to dollars", LanguageKey("exchangeBTCToUSD"),
                           "BTCToUSD_BTC", "BTCToUSD_USD", kBitcoin, kDollar, -400);
    // The controller reaches the widgets only through these references. SetText and SetField skip
    // an unset one silently, so a missed assignment shows up as a blank field and not as a crash.
    c->USDToBTC_USD = toBTC.input;
    c->USDToBTC_BTC = toBTC.output;
    c->USDToBTC_BTC_PlaceHolder = toBTC.placeholder;
    c->USDToBTC_ExchangeButton = toBTC.button;
    c->BTCToUSD_BTC = toUSD.input;
    c->BTCToUSD_USD = toUSD.output;
    c->BTCToUSD_USD_PlaceHolder = toUSD.placeholder;
    c->BTCToUSD_ExchangeButton = toUSD.button;

    GameObject* rates = CreateUIObject("Rates", p.window);
    RectTransform::Of(rates)->Place({0.5f, 0}, {0.5f, 0}, {0, 50}, {1000, 60});
    BuildLabel(rates, "RateLabel", "Rate", LanguageKey("exchangeRate"), 24, {0, 0.5f}, {30, 0}, {160, 50},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* rateUSD = BuildLabel(rates, "ExchangeRate_USDToBTC", "", "", 26, {0, 0.5f}, {190, 0}, {360, 50},
                               TextAnchor::MiddleLeft);
    c->ExchangeRate_USDToBTC = rateUSD;
    Text* rateBTC = BuildLabel(rates, "ExchangeRate_BTCToUSD", "", "", 26, {0, 0.5f}, {600, 0}, {360, 50},
                               TextAnchor::MiddleLeft);
    c->ExchangeRate_BTCToUSD = rateBTC;

    OnTap(toBTC.button, c, [](ExchangingController& self) { self.ExchangeUSDToBTC(); });
    OnTap(toUSD.button, c, [](ExchangingController& self) { self.ExchangeBTCToUSD(); });
    // Only the two inputs are listened to. Each handler holds a Ref and tests it, so an event that
    // arrives after the controller is gone does nothing.
    for (InputField* f : {toBTC.input, toUSD.input}) {
        Ref<ExchangingController> ref(c);
        f->onValueChanged.AddListener(c, [ref](const std::string&) {
            if (auto* self = ref.get()) self->OnValueChanged();
        });
        f->onEndEdit.AddListener(c, [ref](const std::string&) {
            if (auto* self = ref.get()) self->OnEndEdit();
        });
    }
    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](ExchangingController& self) { self.Close(); });
    return p.root;
}

} // namespace

void ExchangingController::Start() {
    // Paired with EnableRayCasts in Close, which passes the same object; a new way of closing the
    // panel has to go through Close to undo this.
    RayCastController::DisableRayCasts(gameObject());
    // While an output is empty its placeholder shows what one unit buys: 0.00010 bitcoin or
    // 9000.00 dollars at the default rates.
    SetText(USDToBTC_BTC_PlaceHolder, FixedText(rates.USDToBTC, 5));
    SetText(BTCToUSD_USD_PlaceHolder, FixedText(rates.BTCToUSD, 2));
    SetText(ExchangeRate_USDToBTC, "$1 = " + FixedText(rates.USDToBTC, 5) + " BTC");
    // The cast drops any fraction of the rate, so 9000 reads "1 BTC = $9000", without the decimals
    // of the placeholder.
    SetText(ExchangeRate_BTCToUSD, "1 BTC = $" + std::to_string(static_cast<long long>(rates.BTCToUSD)));
    ShowBalances();
}

void ExchangingController::ShowBalances() {
    SetText(USDBalance, "$" + Grouped(FixedText(Balance(false), 2)));
    SetText(BTCBalance, FixedText(Balance(true), 5));
}

// Recomputes both outputs whichever input changed, since the event does not say which one it was.
// The input itself is left alone while typing: with a balance of $50.55, typing 80 previews
// 0.00505 bitcoin and the field still reads 80 until editing ends.
void ExchangingController::OnValueChanged() {
    SetField(USDToBTC_BTC, exchange::OutputText(ExchangeDirection::USDToBTC, FieldText(USDToBTC_USD),
                                                Balance(false), rates));
    SetField(BTCToUSD_USD, exchange::OutputText(ExchangeDirection::BTCToUSD, FieldText(BTCToUSD_BTC),
                                                Balance(true), rates));
}

// Replaces each input with the amount that would really be given, so 80 typed against a balance of
// $50 becomes 50.00. Text that is not a number becomes zero, and an empty field stays empty.
void ExchangingController::OnEndEdit() {
    SetField(USDToBTC_USD, exchange::ClampedInputText(ExchangeDirection::USDToBTC, FieldText(USDToBTC_USD),
                                                      Balance(false)));
    SetField(BTCToUSD_BTC,
             exchange::ClampedInputText(ExchangeDirection::BTCToUSD, FieldText(BTCToUSD_BTC), Balance(true)));
    // The inputs were rewritten without notification, so the previews are refreshed by hand.
    OnValueChanged();
}

void ExchangingController::Exchange(ExchangeDirection direction) {
    // The panel can still be on screen while its hide clip plays, and a second tap then must not
    // exchange again.
    if (closing_) return;
    const bool toBTC = direction == ExchangeDirection::USDToBTC;
    const std::string input = FieldText(toBTC ? USDToBTC_USD : BTCToUSD_BTC);
    // Text without a number becomes NaN, which the command refuses, so an empty field leads to the
    // same dialog as an empty balance.
    const double typed = exchange::ParseAmount(input).value_or(NAN);
    // The command gets the raw typed amount and clamps it itself, so the result does not depend on
    // OnEndEdit having run before the tap.
    ExchangeCommand command(direction, typed, rates);
    // Its own titled dialog instead of the error popup.
    const CommandResult result = CommandRunner::Current().Run(command);
    if (result.status == CommandStatus::Refused) {
        PopupDialog::ShowDialog(LanguageTranslator::TranslateByKey("exchangeInsufficientTitle"),
                                LanguageTranslator::TranslateByKey("exchangeInsufficientFunds"));
        return;
    }
    // An outcome that is neither refused nor done leaves the panel open with its inputs untouched.
    if (!result.done()) return;
    engine::Log::Write(std::string("[EXCHANGE] ") + (toBTC ? "USD to BTC" : "BTC to USD"));
    ShowBalances();
    // With both inputs empty, OnValueChanged clears both outputs too.
    SetField(USDToBTC_USD, "");
    SetField(BTCToUSD_BTC, "");
    OnValueChanged();
    Close();
}

void ExchangingController::Close() {
    if (closing_) return;
    // Set before anything else so that a repeated call cannot enable the ray casts or start the
    // hide clip twice.
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// The clips are registered under the template's name, and Close asks for kHideClip, which is that
// name followed by "Hide"; keep the two constants in step.
void ExchangingController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
