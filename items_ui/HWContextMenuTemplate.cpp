// The item card's templates: the card itself, its specification row and its purpose row, and the
// clips they play.
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenuController.h"
#include "items_ui/HWItemRendererHandler.h"
#include "items_ui/MenuQuantityController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// The positions below are worked out for this size. Across, the picture takes 40 to 640 and the
// rows frame 680 to 1520; a narrower window would close the gap of 40 between them.
constexpr Vec2 kWindow{1560, 900};
constexpr float kRowHeight = 46;
// Where the mode's controls stand: at the bottom, centred under the rows.
constexpr Vec2 kControlsAt{320, 34};
// One number serves as the glyph size, the side of a star's slot and the full width of its mask.
// They have to stay equal for a fill of 0.5 to show half a star.
constexpr float kStar = 58;

// Shows a star image's fill as the width of the mask over its gold star.
class StarFill : public Behaviour {
public:
    Ref<GameObject> mask;
    // Reads the fill anew on each update, so code that sets a star's Image needs to know nothing
    // of the mask.
    void Update() override {
        auto* image = GetComponent<Image>();
        GameObject* m = mask.get();
        if (!image || !m) return;
        // A fill of 0.5 gives a mask 29 wide, the left half of the star.
        const float width = kStar * image->fillAmount;
        RectTransform* rt = RectTransform::Of(m);
        // Written only on a change, so a card at rest does not set its layout again on each
        // update. The height of 0 adds nothing to the anchors, which already span the slot.
        if (rt->sizeDelta.x != width) rt->sizeDelta = {width, 0};
    }
};

// Also the ground of the wear bar, so changing it recolours both.
constexpr Color kStarOff = Color::RGBA8(222, 226, 232);
constexpr Color kStarOn = Color::RGBA8(255, 179, 0);
constexpr Color kWearOn = Color::RGBA8(67, 160, 71);

// The card's action buttons as the player reads them: each runs the mode's action, then closes.
Button* ActionButton(GameObject* panel, HWContextMenuController* card, const char* name, const char* label,
                     const char* key, Color color, Vec2 position = kControlsAt, Vec2 size = {420, 96}) {
    Button* b = BuildPanelButton(panel, name, label, key, color, {0.5f, 0}, position, size);
    OnTap(b, card, [](HWContextMenuController& c) { c.SubmitAndClose(); });
    // Starts hidden, to be switched on by the mode that uses it. Apart from Buy, the action
    // buttons stand on the same spot, so two shown together would cover each other.
    b->gameObject()->SetActive(false);
    return b;
}

// Takes the text on the Buy button as the place for the price, so that button has to be built
// first.
void BuildQuantity(GameObject* panel, HWContextMenuController* card, Text* priceText) {
    GameObject* q = CreateUIObject("Quantity", panel);
    // Moved 250 left of the shared spot, to 70 right of the window's centre, while Buy is moved
    // 190 right to 510, so that the two stand side by side.
    RectTransform::Of(q)->Place({0.5f, 0}, {0.5f, 0}, {kControlsAt.x - 250, kControlsAt.y}, {330, 96});
    AddImage(q, ui_style::kField)->cornerRadius = 18;
    auto* box = q->AddComponent<MenuQuantityController>();
    box->PriceText = priceText;
    Button* minus = CreateButton(q, "Minus", "−", Color::RGBA8(96, 125, 139));
    // In the box's width of 330, Minus takes 8 to 88, the field 95 to 235 and Plus 242 to 322.
    // Only 7 is left on each side of the field.
    RectTransform::Of(minus->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {80, 80});
    Button* plus = CreateButton(q, "Plus", "+", Color::RGBA8(96, 125, 139));
    RectTransform::Of(plus->gameObject())->Place({1, 0.5f}, {1, 0.5f}, {-8, 0}, {80, 80});
    for (Button* b : {minus, plus})
        if (Text* t = b->gameObject()->Find("Text")->GetComponent<Text>()) {
            t->fontSize = 44;
            t->bold = true;
        }
    InputField* field = CreateInputField(q, "Field", "1", InputField::ContentType::IntegerNumber);
    // Three characters keep a typed quantity to 999 at most.
    field->characterLimit = 3;
    RectTransform::Of(field->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 80});
    if (Text* t = field->textComponent.get()) {
        t->alignment = TextAnchor::MiddleCenter;
        t->fontSize = 36;
        t->bold = true;
    }
    box->Field = field;
    // The listener looks the box up through this Ref at each change and does nothing if it is
    // gone.
    Ref<MenuQuantityController> ref(box);
    field->onValueChanged.AddListener(box, [ref](const std::string& v) {
        if (auto* b = ref.get()) b->OnInputFieldValueChange(v);
    });
    // Wraps a tap handler so that it runs only while the card exists and is not closing. Minus and
    // Plus act on the box directly and pass through no method of the card, so the test has to be
    // added here.
    auto guard = [card = Ref<HWContextMenuController>(card)](auto fn) {
        return [card, fn](MenuQuantityController& b) {
            if (card && !card->closing()) fn(b);
        };
    };
    OnTap(minus, box, guard([](MenuQuantityController& b) { b.Decrement(); }));
    OnTap(plus, box, guard([](MenuQuantityController& b) { b.Increment(); }));
    q->SetActive(false);
}

// Builds one tree that holds the controls of every mode, storing in the controller each piece it
// must fill later. A piece left out of those fields cannot be reached through them when an item is
// shown.
GameObject* BuildCard(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, HWContextMenuController::kRootName, kWindow, "", "");
    auto* c = p.root->AddComponent<HWContextMenuController>();
    // The header built below has its own text, so the panel's title is not needed.
    if (Text* title = p.title) title->gameObject()->SetActive(false);
    // The window is the card's panel: the mode's controls sit right under it.
    GameObject* w = p.window;
    // Takes the name in kPanel, so a search by that constant finds the window and, under it, the
    // mode's controls.
    w->name = HWContextMenuController::kPanel;

    // Header in the rarity colour.
    GameObject* header = CreateUIObject("HeaderPanel", w);
    RectTransform::Of(header)->Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {kWindow.x, 112});
    Image* headerImage = AddImage(header, ui_style::kAccent);
    headerImage->cornerRadius = 24;
    c->HeaderPanel = headerImage;
    Text* headerText = CreateText(header, "HeaderText", "", 44, TextAnchor::MiddleLeft, ui_style::kTextLight);
    headerText->bold = true;
    headerText->wrap = false;
    // The inset of 140 on the right keeps a long name clear of the close button, which takes the
    // last 100: 80 wide and 20 from the edge.
    RectTransform::Of(headerText->gameObject())->Stretch(44, 0, 140, 0);
    c->HeaderText = headerText;
    // An alpha of 60 out of 255 lets the header's rarity colour show through the button.
    Button* close = CreateButton(header, "CloseButton", "✕", Color::RGBA8(255, 255, 255, 60));
    RectTransform::Of(close->gameObject())->Place({1, 0.5f}, {1, 0.5f}, {-20, 0}, {80, 80});
    // Half of the button's 80, which makes it round.
    if (auto* img = close->GetComponent<Image>()) img->cornerRadius = 40;
    if (Text* t = close->gameObject()->Find("Text")->GetComponent<Text>()) t->fontSize = 36;
    OnTap(close, c, [](HWContextMenuController& card) { card.Close(); });

    // The picture: the rarity-tinted ground, the flat icon and the 3D view's raw image.
    GameObject* picture = CreateUIObject("Picture", w);
    RectTransform::Of(picture)->Place({0, 1}, {0, 1}, {40, -140}, {600, 450});
    Image* fade = AddImage(picture, ui_style::kField);
    fade->cornerRadius = 22;
    c->FadePanel = fade;
    GameObject* icon = CreateUIObject("HWIcon", picture);
    RectTransform::Of(icon)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {340, 340});
    Image* iconImage = AddImage(icon, Color{1, 1, 1, 1});
    // The icon takes no pointer input, so a touch on it goes to what lies beneath. The raw image,
    // the logo and the stars are set the same way.
    iconImage->raycastTarget = false;
    c->HWIcon = iconImage;
    GameObject* raw = CreateUIObject("RawIcon", picture);
    RectTransform::Of(raw)->Stretch();
    auto* rawImage = raw->AddComponent<RawImage>();
    rawImage->raycastTarget = false;
    c->RawIcon = rawImage;

    GameObject* logo = CreateUIObject("ManufacturerLogo", w);
    // The left column, measured from the top of the window: picture 140 to 590, logo 602 to 710,
    // rating label 722 to 756, stars 760 to 818. The wear label and bar stand beside the logo,
    // which ends at 148 across, and start at 180.
    RectTransform::Of(logo)->Place({0, 1}, {0, 1}, {40, -602}, {108, 108});
    Image* logoImage = AddImage(logo, Color{1, 1, 1, 1});
    logoImage->raycastTarget = false;
    c->ManufacturerLogo = logoImage;

    // Wear bar and stars, under the picture.
    BuildLabel(w, "WearLabel", "Wear", LanguageKey("hwContextMenuWear"), 26, {0, 1}, {180, -606}, {460, 34},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    GameObject* track = CreateUIObject("WearTrack", w);
    RectTransform::Of(track)->Place({0, 1}, {0, 1}, {180, -650}, {460, 22});
    AddImage(track, kStarOff)->cornerRadius = 11;
    GameObject* wear = CreateUIObject("WearScale", track);
    // Covers the whole track; the wear shows as the image's fill, the share from 0 to 1 that
    // WearFillOf gives.
    RectTransform::Of(wear)->Stretch();
    Image* wearImage = AddImage(wear, kWearOn);
    wearImage->cornerRadius = 11;
    c->WearScale = wearImage;

    BuildLabel(w, "RatingLabel", "Rating", LanguageKey("hwContextMenuRating"), 26, {0, 1}, {40, -722},
               {600, 34}, TextAnchor::MiddleLeft, ui_style::kMuted);
    GameObject* stars = CreateUIObject("Stars", w);
    RectTransform::Of(stars)->Place({0, 1}, {0, 1}, {40, -760}, {600, 58});
    // This loop decides how many entries Stars has. Slots are 66 apart, a star of 58 and a gap of
    // 8, so the fifth ends at 322 of the 600.
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = CreateUIObject("Star" + std::to_string(i), stars);
        RectTransform::Of(slot)->Place({0, 0.5f}, {0, 0.5f}, {static_cast<float>(i) * 66.f, 0},
                                       {kStar, kStar});
        // The grey star is made before the mask and stays whole; the gold one covers it from the
        // left as far as the fill goes.
        Text* empty = CreateText(slot, "Empty", "★", kStar, TextAnchor::MiddleCenter, kStarOff);
        RectTransform::Of(empty->gameObject())->Stretch();
        // The gold star shows through a mask as wide as the star's fill.
        GameObject* mask = CreateUIObject("Mask", slot);
        RectTransform* mrt = RectTransform::Of(mask);
        // Anchored and pivoted on the left edge, the mask grows to the right only. Its width of 0
        // hides the gold star until StarFill sets it.
        mrt->anchorMin = {0, 0};
        mrt->anchorMax = {0, 1};
        mrt->pivot = {0, 0.5f};
        mrt->sizeDelta = {0, 0};
        mask->AddComponent<RectMask2D>();
        Text* full = CreateText(mask, "Full", "★", kStar, TextAnchor::MiddleCenter, kStarOn);
        // Has a fixed size and hangs on the mask's left edge instead of stretching with it, so a
        // narrow mask cuts the star off rather than squeezing or shifting it.
        RectTransform::Of(full->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {kStar, kStar});
        // Fully transparent: this image is never seen and serves to carry the fill amount, which
        // the controller reaches through Stars.
        Image* f = AddImage(slot, Color{1, 1, 1, 0});
        f->raycastTarget = false;
        f->SetFillAmount(0);
        // StarFill looks for the Image on its own object, so it has to sit on the slot, beside the
        // image above, and not on the mask.
        slot->AddComponent<StarFill>()->mask = mask;
        c->Stars.emplace_back(f);
    }

    // The rows, on the right.
    GameObject* frame = CreateUIObject("SpecificationsFrame", w);
    // Ends 740 from the window's top; the controls, 96 high and 34 from the bottom, begin at 770.
    RectTransform::Of(frame)->Place({1, 1}, {1, 1}, {-40, -140}, {840, 600});
    AddImage(frame, ui_style::kField)->cornerRadius = 18;
    // The scroll is needed: the twelve rows of a motherboard take 12 x 46 + 11 x 2 = 574, and the
    // frame leaves 600 - 28 = 572 even before a purpose row.
    ScrollRect* scroll = CreateScrollView(frame, "Scroll");
    RectTransform::Of(scroll->gameObject())->Stretch(20, 14, 20, 14);
    GameObject* content = scroll->content.get() ? scroll->content->gameObject() : nullptr;
    if (content)
        if (auto* v = content->GetComponent<VerticalLayoutGroup>()) v->spacing = 2;
    // The rows are added under the scroll's content, where the layout group stacks them; it is
    // null if the scroll view has no content.
    c->HWSpecifications = content;

    // The mode's controls: one action button (or the quantity box with Buy) at the bottom.
    GameObject* panel = w;
    ActionButton(panel, c, "SellButton", "Sell", LanguageKey("hwContextMenuSell"), Color::RGBA8(229, 57, 53));
    Button* select = ActionButton(panel, c, "SelectButton", "Select", LanguageKey("hwContextMenuSelect"),
                                  Color::RGBA8(67, 160, 71));
    select->gameObject()->tag = "HWContextMenuSelect";
    ActionButton(panel, c, "DeselectButton", "Remove", LanguageKey("hwContextMenuDeselect"),
                 Color::RGBA8(239, 108, 0));
    Button* ok = BuildPanelButton(panel, "OKButton", "OK", LanguageKey("popupOkButton"), ui_style::kAccent,
                                  {0.5f, 0}, kControlsAt, {420, 96});
    // Goes to Close and not to SubmitAndClose, so the stored action does not run.
    OnTap(ok, c, [](HWContextMenuController& card) { card.Close(); });
    // The amount is a placeholder: this button's text is handed to the quantity box below as its
    // PriceText.
    Button* buy = ActionButton(panel, c, "BuyButton", "$0.00", "", Color::RGBA8(67, 160, 71),
                               {kControlsAt.x + 190, kControlsAt.y}, {360, 96});
    ActionButton(panel, c, "WheelButton", "Spin the wheel", LanguageKey("hwContextMenuWheel"),
                 Color::RGBA8(142, 36, 170));
    ActionButton(panel, c, "SantaButton", "Santa game", LanguageKey("hwContextMenuSanta"),
                 Color::RGBA8(198, 40, 40));
    // This name and "Withdraw" have no "Button" at the end, unlike the other actions, which
    // matters to a search by name.
    ActionButton(panel, c, "Deposit", "Deposit", LanguageKey("hwContextMenuDeposit"),
                 Color::RGBA8(0, 137, 123));
    ActionButton(panel, c, "Withdraw", "Withdraw", LanguageKey("hwContextMenuWithdraw"),
                 Color::RGBA8(0, 137, 123));
    Text* price = buy->gameObject()->Find("Text")->GetComponent<Text>();
    if (price) price->fontSize = 34;
    BuildQuantity(panel, c, price);
    return p.root;
}

// One specification row: the label on the left, the value on the right, faded in by its clip.
GameObject* BuildRow(GameObject* parent) {
    GameObject* row = CreateUIObject(HWContextMenuController::kRowTemplate, parent);
    RectTransform::Of(row)->sizeDelta = {0, kRowHeight};
    // The layout group takes the row's height from here; keep it equal to the size set above.
    row->AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
    // Lets one alpha value fade the line, the label and the value together.
    row->AddComponent<CanvasGroup>();
    // The card starts the clips itself, one row after another; playing on their own, all rows
    // would fade in at once.
    row->AddComponent<engine::Animation>()->playAutomatically = false;
    GameObject* line = CreateUIObject("Line", row);
    RectTransform::Of(line)->Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {780, 2});
    AddImage(line, Color::RGBA8(226, 230, 236))->cornerRadius = 0;
    Text* key = CreateText(row, "Key", "", 26, TextAnchor::MiddleLeft, ui_style::kMuted);
    key->wrap = false;
    RectTransform::Of(key->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {360, kRowHeight});
    Text* value = CreateText(row, "Value", "", 26, TextAnchor::MiddleRight, ui_style::kTextDark);
    value->bold = true;
    value->wrap = false;
    RectTransform::Of(value->gameObject())->Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {420, kRowHeight});
    return row;
}

// The purpose row: the label and one pill per purpose, the item's shown.
GameObject* BuildPurposeRow(GameObject* parent) {
    GameObject* row = CreateUIObject(HWContextMenuController::kPurposeTemplate, parent);
    // Ten higher than a plain row, 56 in all, which leaves 6 above and below the pill of 44.
    RectTransform::Of(row)->sizeDelta = {0, kRowHeight + 10};
    row->AddComponent<LayoutElement>()->preferredHeight = kRowHeight + 10;
    row->AddComponent<CanvasGroup>();
    row->AddComponent<engine::Animation>()->playAutomatically = false;
    Text* key = CreateText(row, "Key", "Purpose", 26, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(key->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {360, kRowHeight});
    struct Pill {
        const char* name;
        const char* label;
        const char* key;
        Color color;
    };
    const Pill pills[] = {
        {"Games", "Games", LanguageKey("hwPurposeGames"), Color::RGBA8(142, 36, 170)},
        {"Work", "Work", LanguageKey("hwPurposeWork"), Color::RGBA8(30, 136, 229)},
        {"Mining", "Mining", LanguageKey("hwPurposeMining"), Color::RGBA8(255, 143, 0)},
    };
    for (const Pill& pill : pills) {
        GameObject* o = CreateUIObject(pill.name, row);
        // All the pills lie on the same spot at the right, so only one may be shown at a time.
        RectTransform::Of(o)->Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {200, 44});
        AddImage(o, pill.color)->cornerRadius = 22;
        Text* t = CreateText(o, "Label", pill.label, 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
        t->bold = true;
        RectTransform::Of(t->gameObject())->Stretch();
        AddTranslator(t, pill.key);
        // Every pill starts hidden; the card has to switch on the one that fits the item, found by
        // its name in the table above.
        o->SetActive(false);
    }
    return row;
}

} // namespace

// Has to run before the first card is opened, since the card, its rows and their clips are looked
// up by the names registered here. Those names are the controller's constants, so renaming one
// there changes both sides together.
void HWContextMenuController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    RegisterPanelClips(clips, kRootName);
    AnimationClip fadeIn(kRowClip, 0.25f);
    // Alpha is the first of the three numbers; the other two stay 0. The last key stands at the
    // clip's length of 0.25 seconds, so change the two together, or the fade is cut short or ends
    // early.
    fadeIn.Add(AnimProperty::Alpha, {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}});
    clips.Register(std::move(fadeIn));
    e.templates().Register(kRowTemplate, BuildRow);
    e.templates().Register(kPurposeTemplate, BuildPurposeRow);
    PrefabsController::Register(e, kTemplate, BuildCard);
    HWItemRendererHandler::RegisterTemplates(e);
}

} // namespace pcw
