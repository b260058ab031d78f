/*
 * Builds widget trees that are already wired up: a widget builder creates a root object, hangs
 * child objects below it, then stores references to those children in the widget component on the
 * root. The objects come from CreateUIObject, and the visuals from AddImage and CreateText, so a
 * change to the defaults set there reaches the widgets too. Transparent images and switched-off
 * raycast targets decide which part of a widget takes a tap. The two BuildScroll functions instead
 * turn an object the caller already has into a scroll view.
 */
#include "engine/ui/UIBuilder.h"

namespace engine {

// The rectangle is added right at creation because the other builders go straight to
// RectTransform::Of(o) and use the result at once.
GameObject* CreateUIObject(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>();
    return o;
}

Canvas* CreateCanvas(const std::string& name) {
    GameObject* o = CreateUIObject(name, nullptr);
    RectTransform::Of(o)->Stretch();
    return o->AddComponent<Canvas>();
}

// Returns the new image so that callers can go on to switch off its raycastTarget or round its
// corners.
Image* AddImage(GameObject* o, Color color, const std::string& sprite) {
    auto* img = o->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty()) img->SetSprite(sprite);
    return img;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                 TextAnchor alignment, Color color) {
    GameObject* o = CreateUIObject(name, parent);
    // Fills the parent at first; a caller that needs margins calls Stretch again on the returned
    // text's object.
    RectTransform::Of(o)->Stretch();
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    // Text lies on top of the graphic that should take the tap, such as a button's background, so
    // it must not catch the raycast itself.
    t->raycastTarget = false;
    return t;
}

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label, Color background,
                     Color labelColor) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {320, 80};
    // The image sits on the root, so it both takes taps over the whole button and carries the
    // state tint.
    Image* img = AddImage(o, background);
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(img);
    CreateText(o, "Text", label, 30, TextAnchor::MiddleCenter, labelColor);
    return b;
}

Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label, bool on) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {320, 60};
    GameObject* bg = CreateUIObject("Background", o);
    // The box is 48 units square at the left edge; the check mark's margin of 10 on each side
    // leaves it 28 by 28.
    RectTransform::Of(bg)->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {48, 48});
    Image* bgImage = AddImage(bg, ui_style::kField);
    GameObject* check = CreateUIObject("Checkmark", bg);
    RectTransform::Of(check)->Stretch(10, 10, 10, 10);
    Image* checkImage = AddImage(check, ui_style::kAccent);
    checkImage->raycastTarget = false;
    Text* t = CreateText(o, "Label", label, 28, TextAnchor::MiddleLeft);
    // 64 is the 48 of the box plus a gap of 16, so a change to the box size needs this margin
    // changed too.
    RectTransform::Of(t->gameObject())->Stretch(64, 0, 0, 0);
    auto* toggle = o->AddComponent<Toggle>();
    // Set explicitly, because the default is the graphic on the toggle's own object. Here that is
    // the transparent row image added below, and the box would not show the state.
    toggle->targetGraphic = Ref<Graphic>(bgImage);
    toggle->graphic = Ref<Graphic>(checkImage);
    toggle->SetIsOnWithoutNotify(on);
    // Sets the mark's visibility directly as well, so that it matches `on` from the start, also
    // when `on` is false.
    checkImage->SetEnabled(on);
    // The whole row takes the tap.
    AddImage(o, Color{0, 0, 0, 0});
    return toggle;
}

Slider* CreateSlider(GameObject* parent, const std::string& name, float min, float max, float value,
                     bool wholeNumbers) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {400, 40};
    AddImage(o, Color{0, 0, 0, 0}); // takes taps along the whole bar
    GameObject* bg = CreateUIObject("Background", o);
    // Taking 12 off the top and bottom of the 40 unit height leaves a bar 16 high. The fill area
    // uses the same margins, so the fill lines up with the bar.
    RectTransform::Of(bg)->Stretch(0, 12, 0, 12);
    AddImage(bg, ui_style::kField)->raycastTarget = false;
    GameObject* area = CreateUIObject("Fill Area", o);
    RectTransform::Of(area)->Stretch(0, 12, 0, 12);
    GameObject* fill = CreateUIObject("Fill", area);
    AddImage(fill, ui_style::kAccent)->raycastTarget = false;
    GameObject* handleArea = CreateUIObject("Handle Slide Area", o);
    RectTransform::Of(handleArea)->Stretch();
    GameObject* handle = CreateUIObject("Handle", handleArea);
    // The corner radius of 18 below is half of this width, which makes the ends fully round;
    // change the two together.
    RectTransform::Of(handle)->sizeDelta = {36, 0};
    Image* handleImage = AddImage(handle, Color::RGBA8(38, 92, 170));
    handleImage->cornerRadius = 18;
    handleImage->raycastTarget = false;
    auto* s = o->AddComponent<Slider>();
    s->targetGraphic = Ref<Graphic>(handleImage);
    s->fillRect = Ref<RectTransform>(RectTransform::Of(fill));
    s->handleRect = Ref<RectTransform>(RectTransform::Of(handle));
    // The value goes in last: a new slider runs from 0 to 1, so a value of 50 on a 0 to 100 slider
    // has to meet the final range, not the initial one.
    s->SetWholeNumbers(wholeNumbers);
    s->SetRange(min, max);
    s->SetValueWithoutNotify(value);
    return s;
}

InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                             InputField::ContentType type) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {400, 70};
    Image* bg = AddImage(o, ui_style::kField);
    // Placeholder and text are siblings with equal margins, size and alignment, so typed text
    // starts where the hint did.
    Text* ph = CreateText(o, "Placeholder", placeholder, 28, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(ph->gameObject())->Stretch(16, 0, 16, 0);
    Text* txt = CreateText(o, "Text", "", 28, TextAnchor::MiddleLeft);
    RectTransform::Of(txt->gameObject())->Stretch(16, 0, 16, 0);
    auto* f = o->AddComponent<InputField>();
    f->targetGraphic = Ref<Graphic>(bg);
    f->textComponent = Ref<Text>(txt);
    f->placeholder = Ref<Graphic>(ph);
    f->contentType = type;
    return f;
}

// Builds the closed field alone; no object is made here for the list of options.
Dropdown* CreateDropdown(GameObject* parent, const std::string& name,
                         const std::vector<std::string>& options) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {400, 70};
    Image* bg = AddImage(o, ui_style::kField);
    Text* label = CreateText(o, "Label", "", 28, TextAnchor::MiddleLeft);
    // The arrow is 40 wide and sits 8 in from the right edge, so it takes up 48; the right margin
    // of 56 keeps the caption another 8 clear of it.
    RectTransform::Of(label->gameObject())->Stretch(16, 0, 56, 0);
    Text* arrow = CreateText(o, "Arrow", "v", 28, TextAnchor::MiddleCenter, ui_style::kMuted);
    RectTransform::Of(arrow->gameObject())->Place({1, 0.5f}, {1, 0.5f}, {-8, 0}, {40, 40});
    auto* d = o->AddComponent<Dropdown>();
    d->targetGraphic = Ref<Graphic>(bg);
    d->captionText = Ref<Text>(label);
    // Added after captionText is linked, so the dropdown already has its caption when the options
    // arrive.
    d->AddOptions(options);
    return d;
}

ScrollRect* CreateScrollView(GameObject* parent, const std::string& name, bool vertical) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform::Of(o)->sizeDelta = {500, 600};
    GameObject* viewport = CreateUIObject("Viewport", o);
    RectTransform::Of(viewport)->Stretch();
    viewport->AddComponent<RectMask2D>();
    // Takes taps between the rows, so a drag anywhere scrolls.
    AddImage(viewport, Color{0, 0, 0, 0});
    GameObject* content = CreateUIObject("Content", viewport);
    RectTransform* crt = RectTransform::Of(content);
    auto* fit = content->AddComponent<ContentSizeFitter>();
    if (vertical) {
        // Pinned to the viewport's top edge. The anchors span its full width, so a sizeDelta of 0
        // means the same width, while the fitter sets the height. With the pivot at the top, the
        // list grows downwards.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0, 1};
        crt->sizeDelta = {0, 0};
        auto* g = content->AddComponent<VerticalLayoutGroup>();
        g->childForceExpandHeight = false;
        fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The same idea turned sideways: full height, pinned to the left edge, and growing to the
        // right as the fitter sets the width.
        crt->anchorMin = {0, 0};
        crt->anchorMax = {0, 1};
        crt->pivot = {0, 1};
        crt->sizeDelta = {0, 0};
        auto* g = content->AddComponent<HorizontalLayoutGroup>();
        g->childForceExpandWidth = false;
        fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    // Measured from the anchors and pivot chosen above; zero shows the start of the list.
    crt->anchoredPosition = {0, 0};
    auto* s = o->AddComponent<ScrollRect>();
    s->content = Ref<RectTransform>(crt);
    s->viewport = Ref<RectTransform>(RectTransform::Of(viewport));
    s->vertical = vertical;
    s->horizontal = !vertical;
    return s;
}

// Works on `list` itself, which must already have its RectTransform and receives the ScrollRect.
// Tiles belong under the returned content, since children put directly on `list` would be outside
// both the mask and the grid.
GameObject* BuildScrollGrid(GameObject* list, Vec2 cellSize, Vec2 spacing, int columns, float inset) {
    GameObject* viewport = CreateUIObject("Viewport", list);
    RectTransform::Of(viewport)->Stretch(inset, inset, inset, inset);
    viewport->AddComponent<RectMask2D>();
    AddImage(viewport, Color{0, 0, 0, 0});
    GameObject* content = CreateUIObject("Content", viewport);
    RectTransform* crt = RectTransform::Of(content);
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0, 1};
    crt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = cellSize;
    grid->spacing = spacing;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // The column count is fixed and does not adapt to the width. With 3 columns, cells of 100 by
    // 120 and spacing of 10, a row is 320 wide, and 7 tiles make 3 rows, 380 high.
    grid->constraintCount = columns;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = RectTransform::Of(viewport);
    scroll->horizontal = false;
    return content;
}

GameObject* BuildScrollRow(GameObject* list, const std::string& contentName, float spacing, float inset) {
    GameObject* viewport = CreateUIObject("Viewport", list);
    RectTransform::Of(viewport)->Stretch(inset, inset, inset, inset);
    viewport->AddComponent<RectMask2D>();
    AddImage(viewport, Color{0, 0, 0, 0});
    GameObject* content = CreateUIObject(contentName, viewport);
    RectTransform* crt = RectTransform::Of(content);
    crt->anchorMin = {0, 0};
    crt->anchorMax = {0, 1};
    crt->pivot = {0, 0.5f};
    crt->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = spacing;
    // The row neither sizes nor stretches its children, so each child needs a size of its own.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleLeft;
    // Three children 100 wide with a spacing of 10 give a content width of 320; a viewport 250
    // wide then leaves 70 to scroll.
    content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = RectTransform::Of(viewport);
    scroll->horizontal = true;
    scroll->vertical = false;
    return content;
}

} // namespace engine
