/*
 * Runs the dark net market panel: it builds the template, pages through the offers, sells the
 * shown one and follows its delivery. Paging and the delivery view both go through GenerateItem,
 * which stores the price, rarity and hash that the labels, extras and Buy read afterwards. Setting
 * shipping_ switches from browsing to a delivery, which a routine counts down from the times on
 * the saved record, so a reopened panel picks it up again. Update only eases colours and the
 * progress bar, and shows the first offer when an empty market fills.
 */
#include "shops/DarkNetController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameDateTime.h"
#include "core/MemorySize.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/Math3D.h"
#include "items_ui/HWContextMenu.h"
#include "player/User.h"
#include "room/RoomMenus.h"
#include "shell/AdsController.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/Notifications.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"
#include "shops/DarkNetCommands.h"
#include "shops/DarkNetInfo.h"
#include "shops/LocalShop.h"
#include "software/ScreenBuild.h"

namespace pcw {
namespace {

using namespace engine;
using screen_build::Box;
using screen_build::Label;
using screen_build::Place;

constexpr Color kDark = Color::RGBA8(38, 50, 56);
constexpr Color kTrack = Color::RGBA8(224, 227, 231);
constexpr Color kBuy = Color::RGBA8(67, 160, 71);
constexpr Color kExtra = Color::RGBA8(58, 123, 213);
// The stage's tint is the fade colour at this strength, so the item stays readable over it.
constexpr float kFadeAlpha = 0.28f;
// The three columns of the window: the part, the stage, the purchase.
constexpr Vec2 kColumn{380, 600};
// Side columns 380 wide at 520 from the centre span 330 to 710. The 560 wide stage ends at 280 and
// the window at 750, which leaves gaps of 50 and 40.
constexpr float kColumnX = 520;
// Moves the columns down to make room for the title: 140 units stay free above them and 60 below
// in the 800 high window.
constexpr float kColumnY = -40;
// Width of the contents of a side column: 25 units stay free on each side of its 380.
constexpr float kInner = 330;

GameObject* Column(GameObject* window, const std::string& name, float x, Vec2 size = kColumn) {
    GameObject* o = Box(window, name, ui_style::kField, 20);
    Place(o, {0.5f, 0.5f}, {x, kColumnY}, size);
    return o;
}

// A text whose translator follows a new key; the English text stands until the language has it.
void SetTranslated(Text* text, const std::string& english, const char* key) {
    if (!text) return;
    text->text = english;
    if (auto* tr = text->GetComponent<LanguageTranslator>()) {
        tr->key = key;
        tr->Translate();
    }
}

// Gives null for a null button or one without a child named "Text", so callers test the result.
Text* ButtonText(Button* b) {
    GameObject* t = b ? b->gameObject()->Find("Text") : nullptr;
    return t ? t->GetComponent<Text>() : nullptr;
}

// A captioned bar: a muted caption above a track whose fill the controller sets.
Image* Bar(GameObject* parent, const std::string& name, const std::string& caption, const char* key, float y,
           Color fill) {
    GameObject* row = CreateUIObject(name, parent);
    Place(row, {0.5f, 1}, {0, y}, {kInner, 80});
    Label(row, "Caption", caption, key, 24, {0, 1}, {0, 0}, {kInner, 32}, ui_style::kMuted,
          TextAnchor::MiddleLeft);
    GameObject* track = Box(row, "Track", kTrack, 10);
    Place(track, {0.5f, 0}, {0, 18}, {kInner, 20});
    GameObject* bar = Box(track, "Fill", fill, 10);
    // The fill covers the whole track; how much of it shows is set by fillAmount, not by its
    // width.
    RectTransform::Of(bar)->Stretch();
    Image* image = bar->GetComponent<Image>();
    image->fillAmount = 0;
    image->raycastTarget = false;
    return image;
}

Button* PanelButton(GameObject* parent, const std::string& name, const std::string& label, const char* key,
                    Color color, Vec2 position, Vec2 size) {
    return BuildPanelButton(parent, name, label, key, color, {0.5f, 1}, position, size);
}

// Builds the window and stores in the controller's fields each part it drives later. The left,
// shipping and result columns are placed on the same spot, so only one of them should be active at
// a time.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, DarkNetController::kTemplate, {1500, 800}, "Dark net",
                                   LanguageKey("darkNetTitle"));
    p.title->color = kDark;
    // Start looks for this handler on the same object, so it has to sit on the root beside the
    // controller.
    p.root->AddComponent<DarkNetHandler>();
    auto* c = p.root->AddComponent<DarkNetController>();

    // The stage in the middle: the item on a tint of its rarity, the arrows at its sides.
    GameObject* stage = Column(p.window, "Stage", 0, {560, kColumn.y});
    // The alpha given here lasts, since Update blends only red, green and blue.
    GameObject* fade = Box(stage, "FadeColor", c->MetaColor.WithAlpha(kFadeAlpha), 24);
    RectTransform::Of(fade)->Stretch();
    fade->GetComponent<Image>()->raycastTarget = false;
    c->FadeColor = fade->GetComponent<Image>();
    GameObject* icon = Box(stage, "HWIcon", ui_style::kPanel, 20);
    Place(icon, {0.5f, 1}, {0, -70}, {320, 320});
    // The appearance clip animates alpha and scale, so the icon gets a canvas group and an
    // animation. It does not play by itself because GenerateItem starts it for each item.
    icon->AddComponent<CanvasGroup>();
    icon->AddComponent<Animation>()->playAutomatically = false;
    c->HWIcon = icon->GetComponent<Image>();
    Text* header = Label(stage, "HWHeader", "", nullptr, 34, {0.5f, 0}, {0, 140}, {500, 56}, kDark,
                         TextAnchor::MiddleCenter, true);
    c->HWHeader = header;
    GameObject* indicator = Box(stage, "Indicator", kDark, 6);
    Place(indicator, {0.5f, 0}, {0, 96}, {160, 12});
    c->Indicator = indicator->GetComponent<Image>();
    Button* previous = BuildPanelButton(stage, "PreviousButton", "\xE2\x97\x80", "", kDark.WithAlpha(0.86f),
                                        {0, 0.5f}, {20, 70}, {64, 120});
    Button* next = BuildPanelButton(stage, "NextButton", "\xE2\x96\xB6", "", kDark.WithAlpha(0.86f),
                                    {1, 0.5f}, {-20, 70}, {64, 120});
    OnTap(previous, c, [](DarkNetController& self) { self.OnPreviousArrow(); });
    OnTap(next, c, [](DarkNetController& self) { self.OnNextArrow(); });
    c->PreviousButton = previous->gameObject();
    c->NextButton = next->gameObject();

    GameObject* empty = CreateUIObject("EmptyPanel", stage);
    RectTransform::Of(empty)->Stretch(30, 200, 30, 200);
    Label(empty, "MainText", "No offers right now", LanguageKey("darkNetEmpty"), 34, {0.5f, 0.5f}, {0, 40},
          {480, 56}, kDark, TextAnchor::MiddleCenter, true);
    Label(empty, "Text", "New offers come in every few seconds.", LanguageKey("darkNetEmptyHint"), 26,
          {0.5f, 0.5f}, {0, -30}, {480, 80}, ui_style::kMuted)
        ->wrap = true;
    // Hidden until GenerateItem meets an empty bundle.
    empty->SetActive(false);
    c->EmptyPanel = empty;

    // Left: what the part is like.
    GameObject* left = Column(p.window, "LeftPanel", -kColumnX);
    Label(left, "Caption", "The part", LanguageKey("darkNetPartCaption"), 30, {0.5f, 1}, {0, -30},
          {kInner, 48}, kDark, TextAnchor::MiddleLeft, true);
    c->RatingProgressImage =
        Bar(left, "Rating", "Rating", LanguageKey("darkNetRating"), -100, Color::RGBA8(255, 193, 7));
    c->WearProgressImage =
        Bar(left, "Wear", "Condition", LanguageKey("darkNetCondition"), -200, Color::RGBA8(76, 175, 80));
    Label(left, "Note", "Rare parts at a fraction of the price. Not every parcel arrives.",
          LanguageKey("darkNetNote"), 24, {0.5f, 1}, {0, -310}, {kInner, 120}, ui_style::kMuted,
          TextAnchor::UpperLeft)
        ->wrap = true;
    Button* overview = PanelButton(left, "OverviewButton", "Details", LanguageKey("darkNetDetails"), kDark,
                                   {0, -496}, {kInner, 84});
    OnTap(overview, c, [](DarkNetController& self) { self.Overview(); });
    c->OverviewButton = overview;
    c->LeftPanel = left;

    // The delivery takes the left column's place while it runs, and its result after it.
    GameObject* shipping = Column(p.window, "ShippingPanel", -kColumnX);
    c->ShippingState = Label(shipping, "ShippingState", "On its way", LanguageKey("darkNetOnItsWay"), 30,
                             {0.5f, 1}, {0, -40}, {kInner, 48}, kDark, TextAnchor::MiddleCenter, true);
    Label(shipping, "Caption", "Time left", LanguageKey("darkNetTimeLeft"), 24, {0.5f, 1}, {0, -170},
          {kInner, 36}, ui_style::kMuted);
    c->ShippingTimeLeft = Label(shipping, "ShippingTimeLeft", "00:00", nullptr, 72, {0.5f, 1}, {0, -210},
                                {kInner, 90}, kDark, TextAnchor::MiddleCenter, true);
    GameObject* track = Box(shipping, "ShippingTrack", kTrack, 12);
    Place(track, {0.5f, 1}, {0, -330}, {kInner, 24});
    GameObject* progress = Box(track, "ShippingProgress", kExtra, 12);
    RectTransform::Of(progress)->Stretch();
    c->ShippingProgress = progress->GetComponent<Image>();
    c->ShippingProgress->fillAmount = 0;
    Label(shipping, "Hint", "The outcome was decided at the purchase.", LanguageKey("darkNetShippingHint"),
          24, {0.5f, 1}, {0, -420}, {kInner, 100}, ui_style::kMuted)
        ->wrap = true;
    shipping->SetActive(false);
    c->ShippingPanel = shipping;

    GameObject* result = Column(p.window, "ShippingResultPanel", -kColumnX);
    c->ShippingResultStatus = Label(result, "ShippingResultStatus", "", nullptr, 56, {0.5f, 0.5f}, {0, 60},
                                    {kInner, 80}, kDark, TextAnchor::MiddleCenter, true);
    // The translator is attached now so that EndDelivery can switch the label between success and
    // failure by changing its key.
    AddTranslator(c->ShippingResultStatus.get(), LanguageKey("darkNetSuccess"));
    Label(result, "Hint", "Close the market to see the offers again.", LanguageKey("darkNetResultHint"), 24,
          {0.5f, 0.5f}, {0, -40}, {kInner, 100}, ui_style::kMuted)
        ->wrap = true;
    result->SetActive(false);
    c->ShippingResultPanel = result;

    // Right: the extras and the purchase.
    GameObject* right = Column(p.window, "RightPanel", kColumnX);
    Label(right, "Caption", "Extras", LanguageKey("darkNetExtras"), 30, {0.5f, 1}, {0, -30}, {kInner, 48},
          kDark, TextAnchor::MiddleLeft, true);
    Button* faster = PanelButton(right, "FasterShippingButton", "Faster shipping",
                                 LanguageKey("darkNetFaster"), kExtra, {0, -100}, {kInner, 84});
    OnTap(faster, c, [](DarkNetController& self) { self.FasterShipping(); });
    c->FasterShippingButton = faster;
    Button* chance = PanelButton(right, "HigherChanceButton", "Higher chance (ad)",
                                 LanguageKey("darkNetHigherChance"), kExtra, {0, -200}, {kInner, 84});
    OnTap(chance, c, [](DarkNetController& self) { self.HigherChance(); });
    c->HigherChanceButton = chance;
    Label(right, "ShippingCaption", "Shipping", LanguageKey("darkNetShipping"), 26, {0.5f, 1}, {-55, -320},
          {220, 40}, ui_style::kMuted, TextAnchor::MiddleLeft);
    c->ShippingTime =
        Label(right, "ShippingTime", DarkNetController::ShippingClockText(c->DestinationTime), nullptr, 30,
              {0.5f, 1}, {105, -320}, {120, 40}, kDark, TextAnchor::MiddleRight, true);
    // Built without a label: RefreshBuyText writes the price and chance once an offer is shown.
    Button* buy = PanelButton(right, "BuyButton", "", "", kBuy, {0, -470}, {kInner, 110});
    if (Text* t = ButtonText(buy)) {
        t->fontSize = 34;
        c->BuyText = t;
    }
    OnTap(buy, c, [](DarkNetController& self) { self.Buy(); });
    c->BuyButton = buy;
    c->RightPanel = right;

    // Sits on the window, not in a column, so it stays in reach when the columns are swapped for
    // the delivery.
    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](DarkNetController& self) { self.Close(); });
    return p.root;
}

// The item of a one-item bundle, by kind in paging order; fn(item) for the first one found.
template <class Fn> bool WithItem(const ItemStack& bundle, Fn&& fn) {
    // For an empty bundle fn is not called and the result is false, which GenerateItem takes as
    // "no offer".
    bool found = false;
    ForEachKind<ShopKinds>([&](auto kind) {
        const auto& list = ItemKind<KindType<decltype(kind)>>::ListIn(bundle);
        if (found || list.empty()) return;
        found = true;
        fn(list.front());
    });
    return found;
}

// Keeps the alpha of the first colour, so the stage tint stays as faint as it was built.
Color Blend(Color from, Color to, float share) {
    return {engine::Lerp(from.r, to.r, share), engine::Lerp(from.g, to.g, share),
            engine::Lerp(from.b, to.b, share), from.a};
}

} // namespace

// Share of the factory price that is asked. It falls together with Chance: 0.5 goes with 40 %,
// 0.15 with 5 %. Other rarities give 0, among them the one GenerateItem sets when there is no
// offer.
float DarkNetController::PriceFactor(Rarity rarity) {
    switch (rarity) {
    case Rarity::UnReal:
        return 0.5f;
    case Rarity::Exclusive:
        return 0.3f;
    case Rarity::Santa:
        return 0.2f;
    case Rarity::Innovation:
        return 0.15f;
    default:
        return 0;
    }
}

// Percent of parcels that arrive, before the ad extra; DecideDelivery compares a roll of 0 to 99
// with it, so 0 never arrives.
int DarkNetController::Chance(Rarity rarity) {
    switch (rarity) {
    case Rarity::UnReal:
        return 40;
    case Rarity::Exclusive:
        return 20;
    case Rarity::Santa:
        return 10;
    case Rarity::Innovation:
        return 5;
    default:
        return 0;
    }
}

// Adds half the chance, but at least 5 points: 40 becomes 60 and 10 becomes 15. For 5 the integer
// half is 2, raised to 5, which gives 10.
int DarkNetController::ChanceWithAd(int chance) {
    return chance + std::clamp(chance / 2, 5, 100);
}

// The faster extra is a tenth of the full factory price, not of the reduced one. An Exclusive part
// with a factory price of 1000 costs 300, or 400 with faster shipping.
float DarkNetController::Cost(float factoryPrice, Rarity rarity, bool faster) {
    float cost = factoryPrice * PriceFactor(rarity);
    if (faster) cost += 0.1f * factoryPrice;
    return cost;
}

std::string DarkNetController::OfferText(float cost, int chance) {
    return "$" + GeneralFloatText(cost) + " | " + std::to_string(chance) + "%";
}

// Minutes are not wrapped into hours: 125.9 seconds gives "02:05" and 3725 gives "62:05". Negative
// times show as "00:00".
std::string DarkNetController::ShippingClockText(double seconds) {
    const long long total = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
    return text;
}

// Turns elapsed time into whole-based time left and a bar share. With 90.5 seconds of shipping and
// 30 elapsed, 60 are left and the progress is 30 / 90.5, about 0.33. A negative elapsed time, as
// after a clock set back, counts as 0, and one past the end leaves 0.
DarkNetController::Countdown DarkNetController::ShippingCountdown(float shippingSeconds, double elapsed) {
    const double whole = std::max(0.0, std::trunc(static_cast<double>(shippingSeconds)));
    const double passed = std::clamp(elapsed, 0.0, std::max(0.0, static_cast<double>(shippingSeconds)));
    Countdown c;
    c.left = std::clamp(whole - passed, 0.0, whole);
    // Without a shipping time the delivery counts as complete, which also avoids dividing by zero.
    c.progress = shippingSeconds > 0 ? static_cast<float>(passed / shippingSeconds) : 1.0f;
    return c;
}

float DarkNetController::FrameShare(float perFrame, double dt) {
    const float p = std::clamp(perFrame, 0.0f, 1.0f);
    if (p >= 1.0f) return 1.0f;
    if (dt <= 0) return 0.0f;
    return 1.0f - static_cast<float>(std::pow(1.0 - static_cast<double>(p), dt * 60.0));
}

// Numbers the offers through all kinds in ShopKinds order and returns a bundle with a copy of the
// one asked for. With 2 offers in the first kind and 3 in the second, index 3 is the second offer
// of the second kind. An index outside the market gives an empty bundle, which the arrows use to
// test for a neighbour.
ItemStack DarkNetController::GetItemByIndex(int index) const {
    ItemStack bundle;
    if (index < 0) return bundle;
    const ItemStack& offers = DarkNetHandler::localDarkNetInfo().availableItems;
    int at = index;
    ForEachKind<ShopKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        const std::vector<T>& list = ItemKind<T>::ListIn(offers);
        if (at < 0) return;
        if (at < static_cast<int>(list.size())) {
            ItemKind<T>::ListIn(bundle).push_back(list[static_cast<size_t>(at)]);
            // A negative position marks the item as found and makes the remaining kinds return at
            // once.
            at = -1;
            return;
        }
        at -= static_cast<int>(list.size());
    });
    return bundle;
}

// Puts one item, or the empty view, on the panel and brings every dependent part in line. Both
// extras are switched off first, so what was added for one offer never carries over to the next.
void DarkNetController::GenerateItem(const ItemStack& bundle) {
    shown_ = bundle;
    FasterDestinationEnabled = false;
    HigherChanceEnabled = false;
    const bool any = WithItem(bundle, [&](const auto& item) {
        price_ = item.factoryPrice;
        rarity_ = item.rarity;
        hash_ = item.hwHash;
        if (Image* icon = HWIcon.get()) icon->SetSprite(item.iconSprite());
        if (Text* header = HWHeader.get()) {
            const std::string name = item.shortName();
            // Drops the first word of the name: "Abc X1 Pro" is shown as "X1 Pro", while a single
            // word stays whole.
            const size_t blank = name.find(' ');
            header->text = blank == std::string::npos ? name : name.substr(blank + 1);
        }
        // Ratings run to 5 and wear to 100, while a fill runs from 0 to 1: a rating of 4 fills 0.8
        // of its bar.
        if (Image* r = RatingProgressImage.get()) r->SetFillAmount(item.rating / 5.0f);
        if (Image* w = WearProgressImage.get()) w->SetFillAmount(item.wear / 100.0f);
    });
    if (!any) {
        price_ = 0;
        rarity_ = Rarity::Ancient;
        // With the hash cleared, a reward from an ad still running for the previous offer no
        // longer matches.
        hash_.clear();
    }
    if (GameObject* e = EmptyPanel.get()) e->SetActive(!any);
    if (Image* icon = HWIcon.get()) icon->gameObject()->SetActive(any);
    if (Text* header = HWHeader.get()) header->gameObject()->SetActive(any);
    if (Image* indicator = Indicator.get()) indicator->gameObject()->SetActive(any);
    if (Button* overview = OverviewButton.get()) overview->interactable = any;
    // No offer, nothing to buy: the buy button goes; in the shipping view it stays hidden.
    if (Button* buy = BuyButton.get()) buy->gameObject()->SetActive(any && !shipping_);
    // Without internet the ad button is hidden altogether; HigherChance asks again at the tap, as
    // the connection may have dropped since.
    const bool adOffered = GameController::InternetIsAvailable();
    if (Button* f = FasterShippingButton.get()) f->interactable = any && !shipping_;
    if (Button* h = HigherChanceButton.get()) {
        h->gameObject()->SetActive(adOffered);
        h->interactable = any && !shipping_ && adOffered;
    }
    // The normal time again, as the faster extra was just switched off; ShowShipping corrects it
    // for a faster delivery.
    if (Text* t = ShippingTime.get()) t->text = ShippingClockText(DestinationTime);
    if (any) {
        // Update fades the stage toward this colour. An empty view leaves it alone, so the last
        // tint stays.
        MetaColor = GameController::RarityColor(rarity_);
        if (Image* indicator = Indicator.get()) indicator->color = MetaColor;
        if (Button* buy = BuyButton.get())
            if (auto* image = buy->GetComponent<Image>()) image->color = MetaColor;
    }
    // Has to follow the changes of price, rarity and extras above, since the label is computed
    // from them.
    RefreshBuyText();
    // Switched off and on, the parts play their appearance again.
    for (GameObject* part : {LeftPanel.get(), RightPanel.get()})
        if (part && part->activeSelf()) {
            part->SetActive(false);
            part->SetActive(true);
        }
    if (Image* icon = HWIcon.get())
        if (any)
            if (auto* anim = icon->GetComponent<Animation>()) {
                // Stopped first so that quick paging restarts the clip from its beginning.
                anim->Stop();
                anim->Play(kAppearClip);
            }
}

// The label and Buy both take the cost from here, so the player is charged the amount on the
// button.
float DarkNetController::ShownCost() const {
    return Cost(price_, rarity_, FasterDestinationEnabled);
}

// Used for the label and for the purchase terms alike, so the roll is made against the chance
// shown.
int DarkNetController::ShownChance() const {
    const int chance = Chance(rarity_);
    return HigherChanceEnabled ? ChanceWithAd(chance) : chance;
}

// To be called after any change of the offer or an extra; nothing else updates this label.
void DarkNetController::RefreshBuyText() {
    if (Text* t = BuyText.get()) t->text = HasOffer() ? OfferText(ShownCost(), ShownChance()) : "";
}

void DarkNetController::ShowIndex(int index) {
    // Counted anew on each call, since purchases and refills change the market. With 3 offers
    // index 5 becomes 2; with none it becomes 0, and GetItemByIndex then yields the empty view.
    const int count = static_cast<int>(DarkNetHandler::localDarkNetInfo().OffersCount());
    ActiveItemId = std::clamp(index, 0, std::max(count - 1, 0));
    GenerateItem(GetItemByIndex(ActiveItemId));
}

void DarkNetController::NextItem() {
    ShowIndex(ActiveItemId + 1);
}

void DarkNetController::PreviousItem() {
    ShowIndex(ActiveItemId - 1);
}

void DarkNetController::OnNextArrow() {
    if (closing_ || shipping_) return;
    NextItem();
    // The arrow stays only while a further offer exists beyond the one now shown.
    if (GameObject* n = NextButton.get()) n->SetActive(GetItemByIndex(ActiveItemId + 1).ItemsCount() > 0);
    if (GameObject* p = PreviousButton.get()) p->SetActive(true);
}

void DarkNetController::OnPreviousArrow() {
    if (closing_ || shipping_) return;
    PreviousItem();
    // At the first offer this asks for index -1, which gives an empty bundle and hides the arrow.
    if (GameObject* p = PreviousButton.get()) p->SetActive(GetItemByIndex(ActiveItemId - 1).ItemsCount() > 0);
    if (GameObject* n = NextButton.get()) n->SetActive(true);
}

void DarkNetController::FasterShipping() {
    // The extra can be added once and not taken back for this offer; paging to another offer
    // resets it.
    if (closing_ || shipping_ || !HasOffer() || FasterDestinationEnabled) return;
    FasterDestinationEnabled = true;
    if (Button* f = FasterShippingButton.get()) f->interactable = false;
    if (Text* t = ShippingTime.get()) t->text = ShippingClockText(FasterDestinationTime);
    RefreshBuyText();
}

void DarkNetController::HigherChance() {
    if (closing_ || shipping_ || !HasOffer() || HigherChanceEnabled) return;
    if (!GameController::InternetIsAvailable()) return;
    // The ad can outlast the panel, so the callback holds a reference that turns null, not a bare
    // pointer.
    Ref<DarkNetController> self(this);
    // Copied now because hash_ changes as soon as another offer is shown.
    const std::string hash = hash_;
    AdsController::Show(this, [self, hash](AdsResultType result) {
        DarkNetController* c = self.get();
        // The reward belongs to the offer the ad was watched for.
        if (!c || result != AdsResultType::Completed || c->shipping_ || c->hash_ != hash) return;
        c->HigherChanceEnabled = true;
        if (Button* h = c->HigherChanceButton.get()) h->interactable = false;
        c->RefreshBuyText();
    });
}

// Freezes the shown price, chance and extras into the terms of a purchase command and moves to the
// delivery view when it succeeds.
void DarkNetController::Buy() {
    if (closing_ || shipping_ || !HasOffer()) return;
    engine::Log::Write("BUYING");
    DarkNetPurchaseCommand::Terms terms;
    terms.cost = ShownCost();
    terms.chance = ShownChance();
    terms.faster = FasterDestinationEnabled;
    terms.improved = HigherChanceEnabled;
    terms.shippingSeconds = FasterDestinationEnabled ? FasterDestinationTime : DestinationTime;
    // Kept as a named object because it is asked after the run why it was refused.
    DarkNetPurchaseCommand command(hash_, terms);
    const CommandResult result = RunCommand(command);
    if (!result.done()) {
        // This refusal carries no popup key, so RunCommand showed nothing and the toast is the
        // player's only notice.
        if (command.refusedForMoney()) Notifications::NoMoney();
        return;
    }
    // By now the command has filled the pending item and the delivery times that the view reads.
    ShowShipping();
}

// Works from the panel's own copy of the item, so the card still opens if the offer has since left
// the market.
void DarkNetController::Overview() {
    if (closing_) return;
    WithItem(shown_, [](const auto& item) {
        [[maybe_unused]] HWContextMenu card(item, HWContextMenuMode::Overview);
    });
}

// Switches the panel to the delivery, either right after a purchase or at start when one is still
// under way.
void DarkNetController::ShowShipping() {
    // Set before GenerateItem, which reads it to keep the buy button hidden and the extras
    // disabled.
    shipping_ = true;
    GenerateItem(DarkNetHandler::localDarkNetInfo().pendingItem);
    for (GameObject* o : {PreviousButton.get(), NextButton.get(), LeftPanel.get()})
        if (o) o->SetActive(false);
    if (Button* buy = BuyButton.get()) buy->gameObject()->SetActive(false);
    if (GameObject* s = ShippingPanel.get()) s->SetActive(true);
    // The outcome is fixed: the extras can change nothing now.
    if (Button* f = FasterShippingButton.get()) f->interactable = false;
    if (Button* h = HigherChanceButton.get()) h->interactable = false;
    const DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    // Taken from the record because GenerateItem has just reset the panel's own flag for faster
    // shipping.
    if (Text* t = ShippingTime.get())
        t->text = ShippingClockText(live.DestinationFaster ? FasterDestinationTime : DestinationTime);
    // One routine per panel: Buy returns early once shipping_ is set, and Start gets here only for
    // a delivery already pending.
    StartRoutine(ShippingProcessor());
}

// Refreshes the countdown once a second and ends the delivery when its time has come. Time left is
// computed from the saved start, not counted in passes, so time spent with the panel closed counts
// too.
Routine DarkNetController::ShippingProcessor() {
    for (;;) {
        // Fetched again on every pass, so no reference to the record is carried across the wait.
        const DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
        if (!live.ItemIsPending) co_return;
        const float shipping = live.DestinationFaster ? FasterDestinationTime : DestinationTime;
        const DateTime now = DarkNetNow();
        // Counts down the full shipping time even for a parcel that will be lost. If 300 seconds
        // were promised and the loss falls at 105, the clock breaks off near 03:15.
        const Countdown c = ShippingCountdown(shipping, SecondsBetween(live.DestinationStartTime, now));
        if (Text* t = ShippingTimeLeft.get()) t->text = ShippingClockText(c.left);
        // Only the target of the bar; Update glides the visible fill toward it between passes.
        ShippingProgressValue = c.progress;
        // An arrival that could not be recorded this time is tried again at the next pass.
        if (SecondsBetween(live.DestinationTime, now) >= 0 && EndDelivery()) co_return;
        co_await WaitSeconds(1);
    }
}

// Settles a delivery whose time is up and shows its result. Returns false only when the arrival
// command did not go through; the record is then untouched, so the next pass can retry.
bool DarkNetController::EndDelivery() {
    DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    if (live.DestinationCompleted) {
        // The record with the item is saved first; only then does the market let the delivery go.
        if (!RunCommand(DarkNetArrivalCommand()).done()) return false;
        SetTranslated(ShippingResultStatus.get(), "SUCCESS", LanguageKey("darkNetSuccess"));
        ShippingProgressValue = 1;
    } else {
        // A lost parcel needs no command, since the player record does not change: the dollars
        // were already taken at the purchase.
        SetTranslated(ShippingResultStatus.get(), "FAILED", LanguageKey("darkNetFailed"));
        MetaColor = ShippingCanceledColor;
    }
    // shipping_ stays set, so paging and buying remain blocked on this panel and the result stays
    // in view until it is closed.
    live.ClearDelivery();
    live.Save();
    if (GameObject* s = ShippingPanel.get()) s->SetActive(false);
    if (GameObject* r = ShippingResultPanel.get()) r->SetActive(true);
    return true;
}

// Begins the market handler, holds off taps on the room and shows the first offer, or the delivery
// that is still running.
void DarkNetController::Start() {
    if (auto* handler = GetComponent<DarkNetHandler>()) handler->Begin();
    // The root object owns this hold, so Close has to release it with the same object.
    RayCastController::DisableRayCasts(gameObject());
    ActiveItemId = 0;
    GenerateItem(GetItemByIndex(0));
    if (GameObject* n = NextButton.get()) n->SetActive(GetItemByIndex(1).ItemsCount() > 0);
    if (GameObject* p = PreviousButton.get()) p->SetActive(false);
    // Comes last because the delivery view hides the arrows and replaces the offer set up just
    // above.
    if (DarkNetHandler::localDarkNetInfo().ItemIsPending) ShowShipping();
}

void DarkNetController::Update() {
    const double dt = Engine::Current().time().deltaTime;
    if (Image* fade = FadeColor.get())
        fade->color = Blend(fade->color, MetaColor, FrameShare(ColorTransitionSpeed, dt));
    if (Image* bar = ShippingProgress.get()) {
        // The glide of 10 x frame time at 60 frames a second, the same path at any frame rate.
        const float perFrame = engine::SmoothStepToward(0, 1, 10.0f / 60.0f);
        // The target jumps once a second; easing toward it makes the bar move smoothly.
        bar->SetFillAmount(engine::Lerp(bar->fillAmount, ShippingProgressValue, FrameShare(perFrame, dt)));
    }
    // The first offer of an empty market shows as soon as the refill brings it.
    if (!shipping_ && !closing_ && !HasOffer() && DarkNetHandler::localDarkNetInfo().OffersCount() > 0) {
        // Start hid the next arrow for an empty market, so it is tested again now that offers
        // exist.
        ShowIndex(0);
        if (GameObject* n = NextButton.get()) n->SetActive(GetItemByIndex(1).ItemsCount() > 0);
    }
}

void DarkNetController::Close() {
    if (closing_) return;
    // Set before the hide clip starts, so taps that land during the animation do nothing and the
    // panel is closed once.
    closing_ = true;
    // Released as the hiding begins, so the room reacts again before the panel is out of sight,
    // unless another panel still holds taps off.
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// Registers the panel's template and the clips for showing it, hiding it and letting an item
// appear.
void DarkNetController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    clips.Register(MakeShowClip(std::string(kTemplate) + "Show"));
    // Registered only when no clip of that name exists yet, so one already in place is kept.
    if (!clips.Has(kHideClip)) clips.Register(MakeHideClip(kHideClip));
    AnimationClip appear;
    appear.name = kAppearClip;
    appear.length = 0.3f;
    // Within 0.3 seconds the icon goes from invisible to opaque while it grows from 0.9 to full
    // size.
    appear.Add(AnimProperty::Alpha, {{0, {0, 0, 0}}, {0.3f, {1, 0, 0}}});
    appear.Add(AnimProperty::Scale, {{0, {0.9f, 0.9f, 1}, Interpolation::Smooth}, {0.3f, {1, 1, 1}}});
    clips.Register(appear);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

// Registers the panel and adds a main menu entry that opens it by its template name.
void RegisterDarkNet(engine::Engine& engine) {
    DarkNetController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddMainMenuEntry({DarkNetController::kEntry, "Dark net",
                                            LanguageKey("mainMenuDarkNet"), 35,
                                            RoomMenus::OpenPanel(DarkNetController::kTemplate)});
}

} // namespace pcw
