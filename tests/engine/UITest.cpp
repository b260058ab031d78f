/*
 * Exercises the engine's user interface from the outside: builds widgets on a canvas, drives them
 * with pointer, wheel and typed input, then reads back clicks, rectangles, failure messages and
 * draw commands. Fixture tests get their own engine and canvas, and buttons made through the
 * fixture add to one shared click counter. Input takes two routes: harness calls look an object up
 * by path and refuse with a reason when it cannot be reached, while raw taps go straight to the
 * input system. Where a change is deferred, such as Destroy, a frame has to run before the check.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

// A canvas with one button near the top left: 1280 x 720 shows the 1920 x 1080 canvas at 2/3.
struct UIFixture : ::testing::Test {
    // Has to stay the first member: members are built in order of declaration, and the canvas
    // below is created in the engine that h holds.
    Harness h{NoGame()};
    GameObject* canvas = CreateCanvas("Canvas")->gameObject();
    int clicks = 0;

    // Anchor and pivot are both the top left corner, so pos runs right and, with a negative y,
    // down from there. Without a parent the button goes on the canvas itself. All buttons made
    // here share one counter, so a test with several of them tells by the order of its taps which
    // one was hit.
    Button* AddButton(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
        Button* b = CreateButton(parent ? parent : canvas, name, name);
        RectTransform::Of(b->gameObject())->Place({0, 1}, {0, 1}, pos, {300, 90});
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    // A raw tap at a point, as the window would send it.
    void RawTap(float x, float y) {
        // Press and release are both sent before the frame runs, so a tap that begins and ends
        // between two frames still has to count as a click.
        auto& in = InputSystem::Of(h.engine());
        in.PointerDown(x, y);
        in.PointerUp(x, y);
        h.Frames(1);
    }
    void RawTapOn(GameObject* o) {
        // The frame comes first so that the rectangle is read after the layout has caught up with
        // what the test just built.
        h.Frames(1);
        Rect r = RectTransform::Of(o)->ScreenRect();
        RawTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // The panel covers the whole canvas and carries an image, so a tap at any point finds
    // something of it to hit. It lies above the siblings that exist when this is called and below
    // those added later.
    GameObject* OpenModal() {
        GameObject* m = CreateUIObject("Modal", canvas);
        RectTransform::Of(m)->Stretch();
        AddImage(m, ui_style::kShade);
        m->AddComponent<Modal>();
        return m;
    }
};

TEST_F(UIFixture, CanvasScalesReferenceResolutionToScreen) {
    // At 1280 x 720 the scale is 2/3, so the offset 30, 60 becomes 20, 40 pixels and 300 x 90
    // becomes 200 x 60. ScreenRect counts y down from the top of the screen, hence +40 from a
    // position of -60.
    Button* b = AddButton("B", {30, -60});
    Rect r = RectTransform::Of(b->gameObject())->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.y, 40);
    EXPECT_FLOAT_EQ(r.w, 200);
    EXPECT_FLOAT_EQ(r.h, 60);
    h.engine().SetScreenSize(1920, 1080);
    EXPECT_FLOAT_EQ(RectTransform::Of(b->gameObject())->ScreenRect().w, 300);
    // A wider screen keeps more of both sides: half width, half height.
    h.engine().SetScreenSize(2560, 1080);
    // The ratios 2560 / 1920 = 1.333 and 1080 / 1080 = 1 are blended by the root of their product,
    // about 1.155. A plain average would give 1.167 and fail here.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), std::sqrt(2560.f / 1920.f), 1e-5);
}

TEST_F(UIFixture, TapUnderModalReachesTheModalNotTheButton) {
    Button* under = AddButton("Under", {100, -100});
    GameObject* modal = OpenModal();
    int modalTaps = 0;
    // The panel gets a button of its own so that a tap on its bare backdrop can be counted. Inside
    // starts 400 units down, clear of Under at 100 to 190, so a raw tap on Under's middle meets
    // the backdrop and not Inside.
    modal->AddComponent<Button>()->onClick.AddListener([&] { ++modalTaps; });
    AddButton("Inside", {100, -400}, modal);

    ::testing::AssertionResult r = h.Tap("Canvas/Under");
    // A refused harness tap sends no click, so both counters are still 0 when the raw tap below
    // goes in.
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("under the modal panel 'Canvas/Modal'"), std::string::npos)
        << r.message();
    RawTapOn(under->gameObject());
    EXPECT_EQ(clicks, 0) << "the button under the modal never hears of the tap";
    EXPECT_EQ(modalTaps, 1) << "the modal's own backdrop took it";

    EXPECT_TRUE(h.Tap("Canvas/Modal/Inside"));
    EXPECT_EQ(clicks, 1);

    // What is drawn above the modal (a later sibling, such as a toast) still takes taps.
    AddButton("Toast", {900, -100});
    EXPECT_TRUE(h.Tap("Canvas/Toast"));
    EXPECT_EQ(clicks, 2);

    // Destroy is deferred, unlike DestroyImmediate, so a frame runs before Under is tapped again.
    Destroy(modal);
    h.Frames(1);
    EXPECT_TRUE(h.Tap("Canvas/Under"));
    EXPECT_EQ(clicks, 3);
}

TEST_F(UIFixture, NonInteractableWidgetsIgnoreTaps) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; a case
        // that needs outside state would call for std::function.
        void (*lock)(Button*, GameObject* panel);
    };
    const Case cases[] = {
        {"button not interactable", [](Button* b, GameObject*) { b->interactable = false; }},
        {"group above not interactable",
         [](Button*, GameObject* p) { p->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = CreateUIObject("Panel", canvas);
        RectTransform::Of(panel)->Stretch();
        Button* b = AddButton("B", {100, -100}, panel);
        c.lock(b, panel);
        clicks = 0;
        auto r = h.Tap("Canvas/Panel/B");
        EXPECT_FALSE(r);
        EXPECT_NE(std::string(r.message()).find("not interactable"), std::string::npos) << r.message();
        RawTapOn(b->gameObject());
        EXPECT_EQ(clicks, 0);
        // The colour has to follow the effective state: in the second case the button's own flag
        // is still true and the group above it alone turns it off.
        EXPECT_EQ(b->StateColor(), b->colors.disabledColor);
        // Removed at once, because the next pass builds another Canvas/Panel/B and the path must
        // not find the old one.
        DestroyImmediate(panel);
    }
}

// Taps that fail add no click, so the count of 2 at the end comes from the two taps that get
// through the cover.
TEST_F(UIFixture, TapFailsForMissingHiddenAndCoveredWidgets) {
    Button* b = AddButton("B", {100, -100});
    EXPECT_FALSE(h.Tap("Canvas/Nothing"));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(h.Tap("Canvas/B"));
    b->gameObject()->SetActive(true);
    GameObject* cover = CreateUIObject("Cover", canvas);
    RectTransform::Of(cover)->Stretch();
    AddImage(cover, ui_style::kPanel);
    auto r = h.Tap("Canvas/B");
    EXPECT_NE(std::string(r.message()).find("covered by 'Canvas/Cover'"), std::string::npos) << r.message();
    auto* group = cover->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(h.Tap("Canvas/B")) << "a group that does not block lets taps through its subtree";
    // Blocking goes back on so that the image's own raycastTarget is the one thing that can let
    // the next tap through.
    group->blocksRaycasts = true;
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(h.Tap("Canvas/B")) << "a graphic that is no raycast target lets taps through";
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIFixture, ReleaseOutsideThePressedButtonIsNoClick) {
    Button* b = AddButton("B", {100, -100});
    h.Frames(1);
    Rect r = RectTransform::Of(b->gameObject())->ScreenRect();
    auto& in = InputSystem::Of(h.engine());
    in.PointerDown(r.x + 5, r.y + 5);
    h.Frames(1);
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->StateColor(), b->colors.pressedColor);
    // The button starts near x = 67 and is 200 pixels wide, so the release lands near x = 667:
    // still on the screen, but far off the button.
    in.PointerUp(r.x + r.w + 400, r.y + 5);
    h.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->pressed());
}

TEST_F(UIFixture, ListenersMayDestroyTheirButtonAndChangeTheList) {
    Button* b = AddButton("B", {100, -100});
    std::vector<std::string> calls;
    ListenerId second = 0;
    // Drops the fixture's counting listener, so that calls records everything that runs on a
    // click.
    b->onClick.RemoveAllListeners();
    // The id in second is known only after this listener has been added, so it is captured by
    // reference and read at the time of the click. Destroying the button comes last, as b must not
    // be used after that. The event then still has to finish walking its list although its button
    // is gone.
    b->onClick.AddListener([&, b] {
        calls.push_back("first");
        b->onClick.RemoveListener(second);
        b->onClick.AddListener([&] { calls.push_back("added"); });
        DestroyImmediate(b->gameObject());
    });
    second = b->onClick.AddListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(h.Tap("Canvas/B"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}))
        << "a removed listener is skipped, an added one waits for the next click";
    EXPECT_EQ(h.Find("Canvas/B"), nullptr);

    // A listener bound to an owner goes with it.
    Button* c = AddButton("C", {100, -300});
    auto* owner = GameObject::Create("Owner");
    int owned = 0;
    // The owner is unrelated to the button, which lives on: the first tap raises owned to 1, and
    // the tap after the owner's end has to leave it there.
    c->onClick.AddListener(owner, [&] { ++owned; });
    EXPECT_TRUE(h.Tap("Canvas/C"));
    Destroy(owner);
    h.Frames(1);
    EXPECT_TRUE(h.Tap("Canvas/C"));
    EXPECT_EQ(owned, 1);
}

TEST_F(UIFixture, InputFieldHandlerThatRewritesItsTextDoesNotRecurse) {
    InputField* f = CreateInputField(canvas, "Name", "name");
    RectTransform::Of(f->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 70});
    int changed = 0;
    std::vector<std::string> ended;
    // Typing gives A, then Ab turned into AB, then ABc turned into ABC. SetText in here alters the
    // text while the event is being raised, and must not raise it again.
    f->onValueChanged.AddListener([&](const std::string& s) {
        ++changed;
        // ASSERT returns from this lambda only, but that skips SetText and so ends a runaway
        // before the stack runs out.
        ASSERT_LT(changed, 100) << "runaway recursion";
        std::string upper = s;
        // toupper is undefined for negative values other than EOF and char may be signed, hence
        // the cast through unsigned char.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        f->SetText(upper);
    });
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    EXPECT_TRUE(h.Type("Canvas/Name", "abc"));
    EXPECT_EQ(f->text(), "ABC");
    EXPECT_EQ(changed, 3) << "once per typed character";
    // Type also finishes the edit: one end event carrying the final text, after which the field
    // has lost its focus.
    EXPECT_EQ(ended, (std::vector<std::string>{"ABC"}));
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(h.TextOf("Canvas/Name/Text"), "ABC");
}

TEST_F(UIFixture, InputFieldKeepsToItsContentTypeAndLimit) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    // A limit of 0 means no limit. A minus sign is kept in first place only, so -12a3-4 gives
    // -1234; just the first point of 3.1.4x survives; Alphanumeric drops the blank and the
    // underscore.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "hi there", "hi there"},
        {InputField::ContentType::Standard, 4, "abcdef", "abcd"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "a b_c9", "abc9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        InputField* f = CreateInputField(canvas, "F", "", c.type);
        RectTransform::Of(f->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 70});
        f->characterLimit = c.limit;
        EXPECT_TRUE(h.Type("Canvas/F", c.typed));
        EXPECT_EQ(f->text(), c.kept);
        f->SetText(c.typed);
        EXPECT_EQ(f->text(), c.kept) << "text set by code is held to the same rules";
        DestroyImmediate(f->gameObject());
    }
}

// One line of the layout table. The padding is filled in the order left, right, top, bottom: {10,
// 10, 20, 0} puts the first child at x = 10 with its upper edge at 300 - 20 = 280.
struct LayoutCase {
    const char* name;
    int kind; // 0 vertical, 1 horizontal, 2 grid
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    // Applies to width and height alike; the grid case does not read it.
    bool expand;
    std::vector<CanvasRect> expected; // children, in the parent's space (origin bottom left)
};

// Children run downward while y counts up. Upper left starts at 300 - 20 - 50 = 230 and drops 55 a
// step: 175, 120. Middle center has a stack 150 high, which leaves 75 below it. Lower right is 3 x
// 100 + 2 x 10 = 320 wide and ends at 390, so it starts at 70. In the grid the second column is at
// 5 + 120 + 10 = 135 and the second row at 235 - 60 - 10 = 165.
TEST_F(UIFixture, LayoutGroupsPlaceTheirChildren) {
    // A 400 x 300 parent with three children that prefer 100 x 50.
    const LayoutCase cases[] = {
        {"vertical, upper left",
         0,
         {10, 10, 20, 0},
         5,
         TextAnchor::UpperLeft,
         false,
         {{10, 230, 100, 50}, {10, 175, 100, 50}, {10, 120, 100, 50}}},
        {"vertical, middle center",
         0,
         {},
         0,
         TextAnchor::MiddleCenter,
         false,
         {{150, 175, 100, 50}, {150, 125, 100, 50}, {150, 75, 100, 50}}},
        {"vertical, expanded",
         0,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         {{0, 200, 400, 100}, {0, 100, 400, 100}, {0, 0, 400, 100}}},
        {"horizontal, lower right",
         1,
         {0, 10, 0, 10},
         10,
         TextAnchor::LowerRight,
         false,
         {{70, 10, 100, 50}, {180, 10, 100, 50}, {290, 10, 100, 50}}},
        {"grid, two columns",
         2,
         {5, 5, 5, 5},
         10,
         TextAnchor::UpperLeft,
         false,
         {{5, 235, 120, 60}, {135, 235, 120, 60}, {5, 165, 120, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = CreateUIObject("Parent", canvas);
        RectTransform::Of(parent)->Place({0, 0}, {0, 0}, {0, 0}, {400, 300});
        LayoutGroup* g = nullptr;
        if (c.kind == 2) {
            auto* grid = parent->AddComponent<GridLayoutGroup>();
            // The grid gives its children the cell size whatever they prefer, which is why the
            // expected rectangles are 120 x 60 and not 100 x 50.
            grid->cellSize = {120, 60};
            grid->spacing = {c.spacing, c.spacing};
            grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = 2;
            g = grid;
        } else {
            HorizontalOrVerticalLayoutGroup* hv = nullptr;
            if (c.kind == 0)
                hv = parent->AddComponent<VerticalLayoutGroup>();
            else
                hv = parent->AddComponent<HorizontalLayoutGroup>();
            hv->spacing = c.spacing;
            // Written even when false, so that the result does not hang on the component's
            // default.
            hv->childForceExpandWidth = hv->childForceExpandHeight = c.expand;
            g = hv;
        }
        g->padding = c.padding;
        g->childAlignment = c.alignment;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            GameObject* k = CreateUIObject("K" + std::to_string(i), parent);
            auto* le = k->AddComponent<LayoutElement>();
            le->preferredWidth = 100;
            le->preferredHeight = 50;
            kids.push_back(RectTransform::Of(k));
        }
        // An inactive child must take no room: if it counted, the expanded case would share the
        // 300 units in quarters of 75 instead of thirds of 100.
        GameObject* skipped = CreateUIObject("Inactive", parent);
        skipped->SetActive(false);
        // No frame runs in this test, so the layout is asked for by hand before any rectangle is
        // read.
        LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(parent));
        CanvasRect pr = RectTransform::Of(parent)->WorldRect();
        for (size_t i = 0; i < kids.size(); ++i) {
            CanvasRect r = kids[i]->WorldRect();
            EXPECT_FLOAT_EQ(r.x - pr.x, c.expected[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(r.y - pr.y, c.expected[i].y) << "child " << i;
            EXPECT_FLOAT_EQ(r.w, c.expected[i].w) << "child " << i;
            EXPECT_FLOAT_EQ(r.h, c.expected[i].h) << "child " << i;
        }
        DestroyImmediate(parent);
    }
}

TEST_F(UIFixture, ScrollListGrowsWithItsRowsAndScrollsByWheelAndDrag) {
    ScrollRect* s = CreateScrollView(canvas, "List");
    RectTransform::Of(s->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 600});
    GameObject* content = s->content->gameObject();
    content->GetComponent<VerticalLayoutGroup>()->spacing = 10;
    std::vector<int> picked;
    for (int i = 0; i < 20; ++i) {
        Button* row = CreateButton(content, "Row " + std::to_string(i), "row");
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
        // Each row needs its own copy of i, while picked is one list shared by reference.
        row->onClick.AddListener([&picked, i] { picked.push_back(i); });
    }
    h.Frames(1);
    // Rows take 1800 and the gaps 190, so the content is 1990 high in a list of 600. Row 19 starts
    // 1900 below the top, which is why the tap on it is refused until the list is scrolled.
    EXPECT_FLOAT_EQ(s->content->size().y, 20 * 90 + 19 * 10) << "the content fits its rows";
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1) << "a new list shows its top";
    EXPECT_TRUE(h.Tap("Canvas/List/Viewport/Content/Row 0"));
    auto r = h.Tap("Canvas/List/Viewport/Content/Row 19");
    EXPECT_NE(std::string(r.message()).find("scrolled out of view"), std::string::npos) << r.message();

    EXPECT_TRUE(h.Scroll("Canvas/List", -2)); // two notches down
    // The content moves up as the list scrolls down, so its offset grows from 0 at the top. The
    // normalized position runs the other way: 1 is the top and 0 the bottom.
    EXPECT_NEAR(s->content->anchoredPosition.y, 2 * s->scrollSensitivity, 1e-3);
    s->SetVerticalNormalizedPosition(0);
    h.Frames(1);
    EXPECT_TRUE(h.Tap("Canvas/List/Viewport/Content/Row 19"));
    EXPECT_TRUE(h.Scroll("Canvas/List", -5));
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 0) << "the wheel stops at the end";

    // A drag that starts on a row scrolls and clicks nothing.
    s->SetVerticalNormalizedPosition(1);
    h.Frames(1);
    picked.clear();
    Rect row = RectTransform::Of(content->Find("Row 2"))->ScreenRect();
    auto& in = InputSystem::Of(h.engine());
    float x = row.x + row.w / 2, y = row.y + row.h / 2;
    in.PointerDown(x, y);
    // Screen y grows downward, so the smaller y pulls the content up: 200 pixels divided by 2/3
    // are 300 canvas units. Once the movement counts as a drag, the pressed row has to lose its
    // click.
    in.PointerMove(x, y - 100);
    in.PointerMove(x, y - 200);
    in.PointerUp(x, y - 200);
    h.Frames(1);
    EXPECT_TRUE(picked.empty());
    EXPECT_NEAR(s->content->anchoredPosition.y, 200 * 1.5f, 1e-2) << "200 screen pixels at 2/3 scale";
}

TEST(RichText, ParsesColourAndBoldRuns) {
    Color base = Color::RGBA8(10, 10, 10);
    auto spans = ParseRichText("a<color=#FF0000>red<b>!</b></color> <b>b</b><x>", base, false);
    // A new run starts wherever colour or weight changes, which makes six here. ASSERT stops the
    // test if there are fewer, as the lines below index into the list.
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[0].color, base);
    EXPECT_EQ(spans[1].text, "red");
    EXPECT_EQ(spans[1].color, Color::RGBA8(255, 0, 0));
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(spans[2].color, Color::RGBA8(255, 0, 0));
    EXPECT_EQ(spans[3].text, " ");
    EXPECT_EQ(spans[4].text, "b");
    EXPECT_TRUE(spans[4].bold);
    EXPECT_EQ(spans[5].text, "<x>") << "an unknown tag stays text";
    EXPECT_FALSE(spans[5].bold);

    struct Case {
        const char* text;
        const char* plain;
    };
    // Tags that make no sense stay as text: a closing tag with nothing open, or a colour of the
    // wrong length together with its closing tag. The size and i tags are dropped and their
    // contents kept. In #0000 the fourth digit is the alpha, and the quotes around it are
    // optional.
    const Case cases[] = {
        {"ab<color=\"#0000\">c</color>", "abc"},
        {"</b>x", "</b>x"},
        {"<color=#12>x</color>", "<color=#12>x</color>"},
        {"<size=40>big</size> <i>it</i>", "big it"},
        {"5 < 6 > 4", "5 < 6 > 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
    auto clear = ParseRichText("ab<color=\"#0000\">c</color>", base, false);
    ASSERT_EQ(clear.size(), 2u);
    EXPECT_EQ(clear[1].color.a, 0) << "the typewriter's hidden tail";
}

TEST_F(UIFixture, DrawListHoldsTheCanvasBackToFront) {
    GameObject* panel = CreateUIObject("Panel", canvas);
    RectTransform::Of(panel)->Place({0, 1}, {0, 1}, {0, 0}, {600, 300});
    AddImage(panel, Color::RGBA8(255, 0, 0));
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* t = CreateText(panel, "Label", "<b>Hi</b> there", 30);
    ScrollRect* s = CreateScrollView(canvas, "List");
    RectTransform::Of(s->gameObject())->Place({1, 0}, {1, 0}, {0, 0}, {300, 300});
    h.Frames(1);
    const DrawList& d = h.Draw();
    // The indexes below rest on the drawing order: panel, its label, then the scroll view. Four
    // commands also mean that kinds is not empty, as front() on an empty vector is undefined.
    ASSERT_GE(d.commands.size(), 4u);
    const DrawCommand& bg = d.commands[0];
    EXPECT_EQ(bg.kind, DrawCommand::Kind::Rect);
    EXPECT_FLOAT_EQ(bg.rect.w, 400);
    EXPECT_FLOAT_EQ(bg.color.a, 0.5f) << "the group's alpha";
    const DrawCommand& text = d.commands[1];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(text.fontSize, t->fontSize * 2 / 3);
    EXPECT_EQ(text.text, "Hi there");
    // The bold Hi and the plain rest are separate runs, while text holds the whole string without
    // its tags.
    ASSERT_EQ(text.spans.size(), 2u);
    EXPECT_TRUE(text.spans[0].bold);
    // The group sits on the panel, yet its alpha multiplies into the label's own.
    EXPECT_FLOAT_EQ(text.color.a, t->color.a * 0.5f);
    // The scroll view's viewport clips what is inside it, and the clip ends after it.
    std::vector<DrawCommand::Kind> kinds;
    for (size_t i = 2; i < d.commands.size(); ++i)
        kinds.push_back(d.commands[i].kind);
    ASSERT_EQ(kinds.front(), DrawCommand::Kind::Clip);
    EXPECT_EQ(kinds.back(), DrawCommand::Kind::Clip);
    EXPECT_FLOAT_EQ(d.commands.back().rect.w, 0) << "an empty clip ends clipping";
}

TEST_F(UIFixture, DropdownSliderAndToggleAnswerTaps) {
    Dropdown* d = CreateDropdown(canvas, "Lang", {"One", "Two", "Three"});
    RectTransform::Of(d->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 70});
    std::vector<int> values;
    d->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    // Options count from 0, so 2 picks Three. The handler must hear of it once, and the opened
    // list must be gone a frame later.
    EXPECT_TRUE(h.PickDropdown("Canvas/Lang", 2));
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(h.TextOf("Canvas/Lang/Label"), "Three");
    h.Frames(1);
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(h.Find("Canvas/Dropdown List"), nullptr);
    EXPECT_EQ(values, (std::vector<int>{2}));

    Slider* s = CreateSlider(canvas, "Volume", 0, 10, 0, true);
    RectTransform::Of(s->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    // Lies outside the slider's range of 0 to 10, so a handler that never ran cannot pass for one
    // that did.
    float heard = -1;
    s->onValueChanged.AddListener([&](float v) { heard = v; });
    EXPECT_TRUE(h.SetSlider("Canvas/Volume", 7));
    EXPECT_EQ(s->value(), 7);
    EXPECT_EQ(heard, 7);
    EXPECT_TRUE(h.SetSlider("Canvas/Volume", 10));
    EXPECT_EQ(s->value(), 10);

    Toggle* t = CreateToggle(canvas, "Sound", "Sound", false);
    RectTransform::Of(t->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 100}, {320, 60});
    EXPECT_TRUE(h.Tap("Canvas/Sound"));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic->enabled());
    // The label is a child of the toggle; a tap on it has to act on the toggle above, and turns it
    // off again.
    EXPECT_TRUE(h.Tap("Canvas/Sound/Label"));
    EXPECT_FALSE(t->isOn());
}

} // namespace

namespace {

// Where every object of the canvas sits, in screen pixels.
std::vector<Rect> Placement(GameObject* o) {
    std::vector<Rect> out;
    // A lambda cannot call itself by name, so the walk recurses through a std::function.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (auto* rt = RectTransform::Of(g)) out.push_back(rt->ScreenRect());
        for (const auto& c : g->children())
            walk(c.get());
    };
    walk(o);
    return out;
}

// A still screen is not laid out again; anything a layout reads makes the next frame lay it out,
// to the same places a full rebuild gives.
TEST_F(UIFixture, LayoutsAreRebuiltOnlyWhenSomethingTheyReadChanged) {
    ScrollRect* s = CreateScrollView(canvas, "List");
    RectTransform::Of(s->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 600});
    GameObject* content = s->content->gameObject();
    std::vector<GameObject*> rows;
    for (int i = 0; i < 6; ++i) {
        Button* row = CreateButton(content, "Row " + std::to_string(i), "row");
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
        rows.push_back(row->gameObject());
    }
    GameObject* label = CreateUIObject("Label", canvas);
    // The fitter takes the label's width from its text, so a change of text reaches the rectangle
    // only by way of a layout.
    label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* text = label->AddComponent<Text>();
    text->text = "short";
    UISystem& ui = UISystem::Of(h.engine());
    // Lets the layouts caused by building the screen finish, or they would spoil the first check
    // that nothing is rebuilt.
    h.Frames(3);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The steps add up and their order matters: rows[0] dangles once its row is destroyed, so no
    // later step may use it. None of them marks the layouts dirty, so the engine has to notice
    // each change by itself.
    const Change changes[] = {
        {"a row hidden", [&] { rows[2]->SetActive(false); }},
        {"a row shown again", [&] { rows[2]->SetActive(true); }},
        {"a row taller", [&] { rows[1]->GetComponent<LayoutElement>()->preferredHeight = 140; }},
        {"a row added", [&] { CreateButton(content, "Row 6", "row"); }},
        {"a row destroyed", [&] { DestroyImmediate(rows[0]); }},
        {"spacing", [&] { content->GetComponent<VerticalLayoutGroup>()->spacing = 12; }},
        {"the list moved",
         [&] {
             RectTransform::Of(s->gameObject())->anchoredPosition = {40, 0};
         }},
        {"longer text", [&] { text->text = "a much longer label than before"; }},
        {"larger text", [&] { text->fontSize = 40; }},
        {"the screen", [&] { h.engine().SetScreenSize(1000, 700); }},
        {"scrolled past the end", [&] { s->content->anchoredPosition.y = -500; }},
    };
    for (const Change& c : changes) {
        // Serves two checks: the count must equal it after two idle frames and exceed it after the
        // change. It is read afresh on each pass because the forced rebuild at the end is also
        // layout work.
        const long built = ui.layoutsBuilt();
        h.Frames(2);
        EXPECT_EQ(ui.layoutsBuilt(), built) << "still, before: " << c.what;
        c.apply();
        h.Frames(3);
        EXPECT_GT(ui.layoutsBuilt(), built) << c.what;
        const std::vector<Rect> placed = Placement(canvas);
        // The forced rebuild is the yardstick: had the frames above missed an object, its
        // rectangle would move now and the lists would differ.
        ui.MarkLayoutsDirty();
        ui.RebuildLayouts(h.engine());
        EXPECT_EQ(Placement(canvas), placed) << c.what;
    }
    EXPECT_GT(label->GetComponent<RectTransform>()->sizeDelta.x, 500) << "the fitter followed the text";
    // Scrolling down counts as positive, so -500 lies beyond the top and is brought back to 0.
    EXPECT_FLOAT_EQ(s->content->anchoredPosition.y, 0) << "a short list clamped back to its top";
}

} // namespace
