/*
 * Builds the room's canvas and registers the templates and animation clips that its menus use.
 * BuildCanvas creates the header, the stat row, the settings button, both menus and the mining
 * panel, stores them in MainRoomParts for the build steps and wires their widgets into
 * MainController and PCContextMenuController. Menu buttons are made from the RoomMenus entries
 * present at build time; taps go back to MainController by entry name through BindToRoom, except
 * for plain scene entries, which load their scene directly. The PC menu knows its part lines by
 * template name, so RegisterRoomUI has to run before those lines are created.
 */
#include "room/MainRoomUI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "room/MainController.h"
#include "room/PCMenu.h"
#include "room/RoomMenus.h"
#include "shell/BackKey.h"
#include "shell/DebugSettings.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/SimpleAnimations.h"

namespace pcw::main_room {

using namespace engine;

namespace {

// ------------------------------------------------------------------ UI helpers

void Fixed(GameObject* o, float height) {
    // Reuses a LayoutElement that is already there, so a second call changes the height instead of
    // adding a competing component. The vertical groups here do not force their children to
    // expand, which leaves this preferred height in charge.
    auto* e = o->GetComponent<LayoutElement>();
    if (!e) e = o->AddComponent<LayoutElement>();
    e->preferredHeight = height;
}

// A row of the PC menu's details that fades with them: a translated label on the left, the
// caller's content to its right.
GameObject* LabelledRow(GameObject* parent, const char* name, float height, const char* label,
                        const char* key) {
    GameObject* row = CreateUIObject(name, parent);
    Fixed(row, height);
    row->AddComponent<CanvasGroup>();
    row->AddComponent<SimpleAnimations>();
    Text* text = CreateText(row, "Label", label, 22, TextAnchor::MiddleLeft, ui_style::kMuted);
    // The label ends 140 units from the row's left edge. Callers start their content at 150, as
    // the stars and the wear bar do, so a wider label needs both of them moved.
    RectTransform::Of(text->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {140, 40});
    AddTranslator(text, key);
    return row;
}

constexpr Color kMenuColor = Color::RGBA8(38, 50, 56, 230);

// Gives the canvas buttons their shared look. The 150 by 110 size is only a starting value:
// EntryButton, the settings button and the debug button set their own afterwards, and the PC menu
// also fixes the height for its layout. Styling is skipped for a part that CreateButton did not
// supply.
Button* MenuButton(GameObject* parent, const std::string& name, const std::string& label, Color color) {
    Button* b = CreateButton(parent, name, label, color);
    RectTransform::Of(b->gameObject())->sizeDelta = {150, 110};
    if (auto* img = b->GetComponent<Image>()) img->cornerRadius = 18;
    if (GameObject* t = b->gameObject()->Find("Text"))
        if (auto* text = t->GetComponent<Text>()) {
            text->fontSize = 24;
            text->bold = true;
        }
    return b;
}

// Shows the label of a button made by MenuButton in the language in use.
void TranslateLabel(Button* b, const char* key) {
    // Without a key the label given at creation stays as it is; EntryButton passes null when an
    // entry's key is empty.
    if (!b || !key) return;
    if (GameObject* t = b->gameObject()->Find("Text")) AddTranslator(t->GetComponent<Text>(), key);
}

// A tap calls the action on the room while it lives.
void BindToRoom(Button* b, MainController* room, std::function<void(MainController&)> action) {
    // The listener holds a Ref instead of the raw pointer, so a tap that arrives after the room is
    // destroyed finds null and does nothing. Actions should capture by value, as the menu loops do
    // with the entry's name, because they run long after the loop variable is gone.
    Ref<MainController> ref(room);
    b->onClick.AddListener(room, [ref, action = std::move(action)] {
        if (MainController* r = ref.get()) action(*r);
    });
}

// The button of a menu entry, with its label in the language in use.
Button* EntryButton(GameObject* parent, const std::string& name, const std::string& label,
                    const std::string& key, Color color, Vec2 size) {
    Button* b = MenuButton(parent, name, label, color);
    TranslateLabel(b, key.empty() ? nullptr : key.c_str());
    // This has to follow MenuButton, which sets its own default size.
    RectTransform::Of(b->gameObject())->sizeDelta = size;
    return b;
}

// ------------------------------------------------------------------ PC menu lines

// Canvas units from the bottom: the top of the PC's details, the foot of the action buttons.
constexpr float kDetailsTop = 908;
// Used both to place the action column and to work out where its top lies, so the buttons and the
// scroll limit move together when it changes.
constexpr float kActionsBottom = 28;
// However many actions there are, a few part lines stay in view.
constexpr float kMinListHeight = 120;

GameObject* Line(GameObject* parent, const std::string& name, const std::string& tag, const char* tagKey,
                 Color tagColor) {
    GameObject* line = CreateUIObject(name, parent);
    // BuildPCMenu's kLinePitch repeats this 36 plus the list's spacing of 4. If the height changes
    // here and not there, the scroll window no longer cuts through the middle of a line.
    Fixed(line, 36);
    AddImage(line, Color::RGBA8(245, 247, 250))->cornerRadius = 8;
    line->AddComponent<CanvasGroup>();
    line->AddComponent<SimpleAnimations>();
    GameObject* badge = CreateUIObject("Tag", line);
    RectTransform::Of(badge)->Place({0, 0.5f}, {0, 0.5f}, {6, 0}, {70, 26});
    AddImage(badge, tagColor)->cornerRadius = 6;
    Text* bt = CreateText(badge, "Label", tag, 16, TextAnchor::MiddleCenter, ui_style::kTextLight);
    bt->bold = true;
    RectTransform::Of(bt->gameObject())->Stretch();
    if (tagKey) AddTranslator(bt, tagKey);
    // The text starts empty and is reached by the name "Text"; the badge's own text is called
    // "Label", so a look-up does not confuse the two. The left margin of 88 clears the badge,
    // which ends at 6 + 70 = 76. Wrapping is off because the line has a fixed height.
    Text* t = CreateText(line, "Text", "", 20, TextAnchor::MiddleLeft);
    RectTransform::Of(t->gameObject())->Stretch(88, 0, 8, 0);
    t->wrap = false;
    return line;
}

// A null key leaves the label as it is (the names of the systems).
GameObject* OSLine(GameObject* parent, const std::string& name, const std::string& label, const char* key,
                   Color color) {
    GameObject* line = CreateUIObject(name, parent);
    Fixed(line, 52);
    AddImage(line, color)->cornerRadius = 10;
    line->AddComponent<CanvasGroup>();
    line->AddComponent<SimpleAnimations>();
    Text* t = CreateText(line, "Text", label, 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
    t->bold = true;
    RectTransform::Of(t->gameObject())->Stretch(10, 0, 10, 0);
    if (key) AddTranslator(t, key);
    return line;
}

// One kind of part line. The name is both the template's key and the name of the created object,
// and BuildPCMenu assigns the same strings to PCContextMenuController, so a rename must be made in
// both places.
struct LineTemplate {
    const char* name;
    const char* tag;
    const char* tagKey;
    Color color;
};

constexpr LineTemplate kLines[] = {
    {"PCMenuMBLine", "MB", LanguageKey("pcMenuTagMotherboard"), Color::RGBA8(67, 160, 71)},
    {"PCMenuCPULine", "CPU", LanguageKey("pcMenuTagCPU"), Color::RGBA8(25, 118, 210)},
    {"PCMenuRAMLine", "RAM", LanguageKey("pcMenuTagRAM"), Color::RGBA8(0, 151, 167)},
    {"PCMenuGPULine", "GPU", LanguageKey("pcMenuTagGPU"), Color::RGBA8(123, 31, 162)},
    {"PCMenuDiskLine", "DISK", LanguageKey("pcMenuTagDisk"), Color::RGBA8(97, 97, 97)},
    {"PCMenuPSLine", "PSU", LanguageKey("pcMenuTagPowerSupply"), Color::RGBA8(245, 124, 0)},
    {"PCMenuCoolerLine", "COOL", LanguageKey("pcMenuTagCooler"), Color::RGBA8(3, 155, 229)},
};

void RegisterPCMenuTemplates(Templates& t) {
    // The lambda copies the table row and runs later, once for each line wanted. The copied
    // pointers stay valid because they refer to string literals.
    for (const LineTemplate& l : kLines)
        t.Register(l.name,
                   [l](GameObject* parent) { return Line(parent, l.name, l.tag, l.tagKey, l.color); });
    // An invisible gap with the same CanvasGroup and SimpleAnimations as the visible lines, so it
    // can be faded in sequence with them without a special case.
    t.Register("PCMenuSpace", [](GameObject* parent) {
        GameObject* o = CreateUIObject("PCMenuSpace", parent);
        Fixed(o, 10);
        o->AddComponent<CanvasGroup>();
        o->AddComponent<SimpleAnimations>();
        return o;
    });
    t.Register("PCMenuOther", [](GameObject* parent) {
        GameObject* o = Line(parent, "PCMenuOther", "+", nullptr, Color::RGBA8(150, 156, 166));
        Text* more = o->Find("Text")->GetComponent<Text>();
        // Line leaves its text empty, so the English wording is set first and the translator is
        // attached to it afterwards.
        more->text = "and more parts";
        AddTranslator(more, "pcMenuMoreParts");
        return o;
    });
    t.Register("PCMenuWindowsOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuWindowsOS", "WINDOWS", nullptr, Color::RGBA8(3, 169, 244));
    });
    t.Register("PCMenuLinuxOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuLinuxOS", "LINUX", nullptr, Color::RGBA8(255, 152, 0));
    });
    t.Register("PCMenuNoOS", [](GameObject* parent) {
        return OSLine(parent, "PCMenuNoOS", "NO OPERATING SYSTEM", LanguageKey("pcMenuNoOS"),
                      Color::RGBA8(120, 144, 156));
    });
}

// ------------------------------------------------------------------ canvas

GameObject* BuildHeader(GameObject* canvas, MainController* room) {
    GameObject* header = CreateUIObject("Header", canvas);
    RectTransform::Of(header)->Place({0, 1}, {0, 1}, {24, -24}, {520, 124});
    AddImage(header, Color::RGBA8(255, 255, 255, 235))->cornerRadius = 22;
    GameObject* person = CreateUIObject("PersonImage", header);
    RectTransform::Of(person)->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {96, 96});
    Image* personImage = AddImage(person, Color::RGBA8(255, 255, 255));
    // A radius of half the side turns the square into a circle: 48 for the 96-unit picture here
    // and 22 for the 44-unit avatar below. The avatar spans x 80 to 124 and so overlaps the
    // picture's lower right, and the texts start at 140 to clear it.
    personImage->cornerRadius = 48;
    GameObject* avatar = CreateUIObject("AvatarImage", header);
    RectTransform::Of(avatar)->Place({0, 0}, {0, 0}, {80, 8}, {44, 44});
    Image* avatarImage = AddImage(avatar, Color::RGBA8(255, 255, 255));
    avatarImage->cornerRadius = 22;
    Text* name = CreateText(header, "Nickname", "", 34, TextAnchor::MiddleLeft);
    name->bold = true;
    name->wrap = false;
    RectTransform::Of(name->gameObject())->Stretch(140, 50, 20, 14);
    Text* sub = CreateText(header, "Subtitle", "PC workshop", 22, TextAnchor::MiddleLeft, ui_style::kMuted);
    RectTransform::Of(sub->gameObject())->Stretch(140, 14, 20, 70);
    AddTranslator(sub, "mainRoomSubtitle");
    // The images are plain white and the name is empty at this point; the room fills them in
    // through these references.
    room->personImage = personImage;
    room->AvatarImage = avatarImage;
    room->UserName = name;
    return header;
}

// The main menu's row: its width, and the widest a button and the gap between two get. A row of
// more entries than fit at that size shares the width out (12 entries still read at 1280x720).
constexpr float kMenuWidth = 1860;
constexpr float kMenuButtonWidth = 150;
constexpr float kMenuSpacing = 14;
constexpr float kMenuTightSpacing = 8;

GameObject* BuildMainMenu(GameObject* canvas, MainController* room) {
    GameObject* menu = CreateUIObject(MainCanvasController::kMainMenuName, canvas);
    RectTransform::Of(menu)->Place({0.5f, 0}, {0.5f, 0}, {0, 28}, {kMenuWidth, 120});
    menu->AddComponent<MainMenuController>();
    // The clip HidePCContextMenu fades the main menu back in with an alpha track, which acts on
    // this group.
    menu->AddComponent<CanvasGroup>();
    const std::vector<MainMenuEntry> entries = RoomMenus::Current().MainMenuEntries();
    // Counting an empty menu as one entry keeps the width below from dividing by zero.
    const float n = static_cast<float>(std::max<std::size_t>(entries.size(), 1));
    // Eleven entries need 11 * 150 + 10 * 14 = 1790 units and keep the full size. Twelve would
    // need 1954, more than 1860, so the gap drops to 8 and each button gets (1860 - 88) / 12,
    // about 147.7 units.
    const bool crowded = n * kMenuButtonWidth + (n - 1) * kMenuSpacing > kMenuWidth;
    const float spacing = crowded ? kMenuTightSpacing : kMenuSpacing;
    const float width = std::min(kMenuButtonWidth, (kMenuWidth - spacing * (n - 1)) / n);
    auto* row = menu->AddComponent<HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = TextAnchor::LowerCenter;
    // The group only positions the buttons. If it controlled or expanded their size, it would
    // override the width worked out above.
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    for (const MainMenuEntry& entry : entries) {
        Button* b = EntryButton(menu, entry.name, entry.label, entry.key, kMenuColor, {width, 110});
        // An entry with an action or an opened key goes through the room, because
        // OpenMainMenuEntry also handles the key. An entry with just a scene loads it directly;
        // scene 0 is valid and a negative number means none. With none of these the button is
        // shown but has no tap action from here.
        if (entry.open || !entry.openedKey.empty()) {
            BindToRoom(b, room, [name = entry.name](MainController& r) { r.OpenMainMenuEntry(name); });
        } else if (entry.scene >= 0) {
            auto* actions = b->gameObject()->AddComponent<EditorHelperActions>();
            actions->Bind(b, "LoadScene", "", entry.scene);
        }
        // Only buttons with a hint clip get an Animation, and it stays still until something plays
        // the clip.
        if (!entry.hintClip.empty())
            b->gameObject()->AddComponent<engine::Animation>()->playAutomatically = false;
    }
    // These look-ups need the buttons made by the loop above and match the entry names exactly.
    // They stay unset when the entry is not registered.
    room->WheelButton = menu->Find("FortuneWheelButton");
    room->SantaButton = menu->Find("SantaButton");
    return menu;
}

GameObject* BuildPCMenu(GameObject* canvas, MainController* room) {
    GameObject* menu = CreateUIObject(PCContextMenuController::kObjectName, canvas);
    RectTransform::Of(menu)->Stretch();
    // The menu starts transparent to match the first key of ShowPCContextMenu, which raises the
    // alpha from 0 to 1.
    menu->AddComponent<CanvasGroup>()->alpha = 0;
    auto* ctl = menu->AddComponent<PCContextMenuController>();
    // These are template names, not objects. Each must match a name registered in
    // RegisterPCMenuTemplates.
    ctl->MBLinePrefab = "PCMenuMBLine";
    ctl->CPULinePrefab = "PCMenuCPULine";
    ctl->RAMLinePrefab = "PCMenuRAMLine";
    ctl->GPULinePrefab = "PCMenuGPULine";
    ctl->DiskLinePrefab = "PCMenuDiskLine";
    ctl->PSLinePrefab = "PCMenuPSLine";
    ctl->CoolerLinePrefab = "PCMenuCoolerLine";
    ctl->SpacePrefab = "PCMenuSpace";
    ctl->OtherPrefab = "PCMenuOther";
    ctl->WindowsOSPanel = "PCMenuWindowsOS";
    ctl->LinuxOSPanel = "PCMenuLinuxOS";
    ctl->OSPanel = "PCMenuNoOS";

    GameObject* info = CreateUIObject(PCContextMenuController::kInfoName, menu);
    RectTransform::Of(info)->Stretch();

    // Right: what the PC is made of; the left stays clear so the cases on the floor can be seen.
    GameObject* details = CreateUIObject("Details", info);
    // The panel hangs from its top right corner, 1080 - 908 = 172 units below the canvas top. The
    // height of 600 is provisional: the ContentSizeFitter replaces it with the height of the
    // content, and the top pivot makes the panel grow downwards.
    RectTransform::Of(details)->Place({1, 1}, {1, 1}, {-24, -(1080 - kDetailsTop)}, {540, 600});
    details->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    AddImage(details, Color::RGBA8(255, 255, 255, 240))->cornerRadius = 22;
    auto* col = details->AddComponent<VerticalLayoutGroup>();
    col->padding = {20, 20, 18, 18};
    col->spacing = 6;
    col->childForceExpandHeight = false;
    Text* title = CreateText(details, "Title", "On the desk", 30, TextAnchor::MiddleLeft);
    title->bold = true;
    Fixed(title->gameObject(), 44);
    AddTranslator(title, "pcMenuOnTheDesk");
    // The lines scroll in a window that ends above the action buttons (FitScrollHeight).
    GameObject* view = CreateUIObject("HWScroll", details);
    view->AddComponent<RectMask2D>();
    AddImage(view, Color{0, 0, 0, 0}); // takes the wheel between the lines
    GameObject* list = CreateUIObject("HWList", view);
    RectTransform* listRect = RectTransform::Of(list);
    // The list is as wide as the window and pinned to its top edge, so added lines extend it
    // downwards and the first one is in view before any scrolling.
    listRect->anchorMin = {0, 1};
    listRect->anchorMax = {1, 1};
    listRect->pivot = {0.5f, 1};
    listRect->sizeDelta = {0, 0};
    auto* rows = list->AddComponent<VerticalLayoutGroup>();
    rows->spacing = 4;
    rows->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = listRect;
    scroll->viewport = RectTransform::Of(view);
    scroll->horizontal = false;
    view->AddComponent<LayoutElement>()->preferredHeight = 0;
    // The window's preferred height starts at 0. This component gets the list to measure here and
    // its upper limit at the end of the function, once the height of the button column is known.
    auto* fit = view->AddComponent<FitScrollHeight>();
    fit->content = listRect;
    ctl->HWList = list;
    ctl->HWScroll = scroll;

    GameObject* rating = LabelledRow(details, "Rating", 56, "Rating", LanguageKey("pcMenuRating"));
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = CreateUIObject("Star" + std::to_string(i), rating);
        // Slots are 52 units apart from x = 150, so the fifth starts at 358 and ends at 402,
        // inside the 500 units left between the panel's side paddings.
        RectTransform::Of(slot)->Place({0, 0.5f}, {0, 0.5f}, {150.f + 52.f * static_cast<float>(i), 0},
                                       {44, 44});
        AddImage(slot, Color::RGBA8(224, 224, 224))->cornerRadius = 10;
        GameObject* fill = CreateUIObject("Fill", slot);
        RectTransform::Of(fill)->Stretch();
        Image* f = AddImage(fill, Color::RGBA8(255, 193, 7));
        f->cornerRadius = 10;
        // At 0 the yellow fill is hidden and the grey slot shows; a fraction gives a partly filled
        // star. The fills are added to Stars from left to right, so index 0 is the leftmost.
        f->fillAmount = 0;
        f->raycastTarget = false;
        Text* glyph =
            CreateText(slot, "Glyph", "\xE2\x98\x85", 28, TextAnchor::MiddleCenter, ui_style::kTextLight);
        RectTransform::Of(glyph->gameObject())->Stretch();
        glyph->raycastTarget = false;
        ctl->Stars.emplace_back(f);
    }
    ctl->Rating = rating;

    GameObject* wear = LabelledRow(details, "WearIndicator", 44, "Condition", LanguageKey("pcMenuCondition"));
    GameObject* bar = CreateUIObject("Bar", wear);
    RectTransform::Of(bar)->Stretch(150, 12, 10, 12);
    AddImage(bar, Color::RGBA8(224, 224, 224))->cornerRadius = 10;
    GameObject* value = CreateUIObject("WearIndicatorValue", wear);
    // The coloured value has the same margins as the grey bar behind it, so a change to one must
    // be made to the other. It is a sibling of the bar, not its child.
    RectTransform::Of(value)->Stretch(150, 12, 10, 12);
    Image* v = AddImage(value, Color::RGBA8(76, 175, 80));
    v->cornerRadius = 10;
    v->raycastTarget = false;
    ctl->WearIndicator = wear;

    // Right: what can be done with it.
    GameObject* actions = CreateUIObject("Actions", info);
    // This column shares the right edge with the details panel above it, so the two can collide.
    // Buttons are stacked from the bottom, which lets the height calculation below find the
    // column's top by counting up from kActionsBottom.
    RectTransform::Of(actions)->Place({1, 0}, {1, 0}, {-24, kActionsBottom}, {300, 876});
    auto* stack = actions->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 12;
    stack->childAlignment = TextAnchor::LowerCenter;
    stack->childForceExpandHeight = false;
    // Lower buttons once there are many, so the part lines above keep a few rows.
    const int buttons = static_cast<int>(RoomMenus::Current().PCMenuEntries().size()) + 1;
    // The count includes the back button. Up to 5 buttons are 84 high, 6 or 7 are 64, and from 8
    // on they are 54 with the gap cut from 12 to 8. Four entries plus Back make 5 buttons, which
    // take 5 * 84 + 4 * 12 = 468 units; one more entry makes 6, which take only 6 * 64 + 5 * 12 =
    // 444.
    const float buttonHeight = buttons > 7 ? 54.f : buttons > 5 ? 64.f : 84.f;
    const float buttonGap = buttons > 7 ? 8.f : 12.f;
    stack->spacing = buttonGap;
    for (const PCMenuEntry& entry : RoomMenus::Current().PCMenuEntries()) {
        Button* b = EntryButton(actions, entry.name, entry.label, entry.key, Color::RGBA8(58, 123, 213, 240),
                                {300, buttonHeight});
        Fixed(b->gameObject(), buttonHeight);
        BindToRoom(b, room, [name = entry.name](MainController& r) { r.OpenPCMenuEntry(name); });
    }
    // Created after the entries, so it is the lowest button in the column whatever is registered.
    Button* back = MenuButton(actions, "BackButton", "Back to room", Color::RGBA8(96, 125, 139, 240));
    TranslateLabel(back, LanguageKey("pcMenuBackToRoom"));
    Fixed(back->gameObject(), buttonHeight);
    BindToRoom(back, room, [](MainController& r) { r.ResetAllTableStates(); });
    BackKey::Add(info, back);

    // The details end this far above the action buttons; the part lines get what the rest leaves.
    const float actionsTop = kActionsBottom + buttonHeight * static_cast<float>(buttons) +
                             buttonGap * static_cast<float>(buttons - 1);
    // The 24 is the clear space between the panel and the top button. With 6 buttons the column's
    // top is at 28 + 384 + 60 = 472, which leaves 908 - 472 - 24 = 412 for the whole panel.
    const float detailsHeight = kDetailsTop - actionsTop - 24.f;
    // Padding, the title, the rating and the wear bar, and the spacing between them.
    constexpr float kFixedParts = 36 + 44 + 56 + 44 + 4 * 6;
    // Cut through a line rather than between two, so a longer list shows that it goes on.
    constexpr float kLinePitch = 36 + 4, kPartOfLine = 18;
    const float space = std::max(kMinListHeight, detailsHeight - kFixedParts);
    // Continuing with 6 buttons, 412 - 204 leaves 208 for the lines; (208 - 18) / 40 is 4.75,
    // rounded down to 4, so the limit is 4 * 40 + 18 = 178: four whole lines and half of the
    // fifth. At the minimum space of 120 the result is 98, two and a half lines.
    fit->maxHeight = std::floor((space - kPartOfLine) / kLinePitch) * kLinePitch + kPartOfLine;

    // Only the content is switched off, after everything in it has been wired. The menu object
    // itself stays active together with its controller.
    info->SetActive(false);
    return menu;
}

// Developer aid, built only with the debug setting on: adds a random PC to the room.
void BuildDebugButton(GameObject* canvas, MainController* room) {
    Button* b = MenuButton(canvas, "DebugAddPCButton", "+ PC (debug)", Color::RGBA8(183, 28, 28, 220));
    // Bottom left: clear of the header, the counters and both menus.
    RectTransform::Of(b->gameObject())->Place({0, 0}, {0, 0}, {24, 28}, {150, 56});
    // The button is just 56 units high and its label is longer than the space suits at
    // MenuButton's size of 24.
    if (GameObject* t = b->gameObject()->Find("Text")) t->GetComponent<Text>()->fontSize = 18;
    BindToRoom(b, room, [](MainController& r) { r.AddRandomPC(); });
}

void RegisterCanvasClips(AnimationClips& clips) {
    using K = Keyframe;
    const auto smooth = Interpolation::Smooth;
    AnimationClip show{"ShowPCContextMenu", 0.3f};
    // The target paths are relative to the canvas, whose Animation holds these clips, so they
    // depend on the menu objects' names. Alpha tracks use only the first of the three components.
    show.Add(AnimProperty::Alpha, {K{0, {0, 0, 0}, smooth}, K{0.3f, {1, 0, 0}}}, "PCContextMenu");
    show.Add(AnimProperty::AnchoredPosition, {K{0, {-80, 0, 0}, smooth}, K{0.3f, {0, 0, 0}}},
             "PCContextMenu");
    clips.Register(show);
    AnimationClip hide{"HidePCContextMenu", 0.25f};
    hide.Add(AnimProperty::Alpha, {K{0, {1, 0, 0}, smooth}, K{0.25f, {0, 0, 0}}}, "PCContextMenu");
    hide.Add(AnimProperty::AnchoredPosition, {K{0, {0, 0, 0}, smooth}, K{0.25f, {-80, 0, 0}}},
             "PCContextMenu");
    // Leaving the PC view also brings the main menu back: it fades in over the same 0.25 seconds
    // in which the PC menu fades out and slides 80 units to the left.
    hide.Add(AnimProperty::Alpha, {K{0, {0, 0, 0}, smooth}, K{0.25f, {1, 0, 0}}}, "MainMenu");
    clips.Register(hide);

    AnimationClip wheel{"WheelBouncing", 1.0f, WrapMode::Loop};
    // No target path is given, so the clip scales the object that plays it. The first and last
    // keys are equal, which keeps the loop from jumping when it restarts.
    wheel.Add(AnimProperty::Scale,
              {K{0, {1, 1, 1}, smooth}, K{0.5f, {1.1f, 1.1f, 1}, smooth}, K{1.0f, {1, 1, 1}}});
    clips.Register(wheel);
    AnimationClip santa{"SantaButtonSliding", 1.4f, WrapMode::Loop};
    // Width and height change in opposite directions, 1.08 by 0.94 and then 0.94 by 1.08, so the
    // button seems to squash and stretch. The way back to normal size takes 0.7 seconds, twice as
    // long as either earlier step.
    santa.Add(AnimProperty::Scale, {K{0, {1, 1, 1}, smooth}, K{0.35f, {1.08f, 0.94f, 1}, smooth},
                                    K{0.7f, {0.94f, 1.08f, 1}, smooth}, K{1.4f, {1, 1, 1}}});
    clips.Register(santa);
}

} // namespace

void BuildCanvas(MainRoomParts& parts) {
    // The caller must have set parts.controller already: the builders below store their widgets in
    // it and bind the buttons to it without a null check.
    MainController* room = parts.controller;
    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* c = canvas->gameObject();
    parts.canvas = c;
    c->AddComponent<MainCanvasController>();
    auto* canvasAnim = c->AddComponent<engine::Animation>();
    // The canvas holds the clips that show and hide the PC menu, and they must wait until they are
    // asked for.
    canvasAnim->playAutomatically = false;
    parts.header = BuildHeader(c, room);
    // The row starts at 564, 20 units past the header's right edge at 24 + 520 = 544. On a canvas
    // 1920 wide it ends at 1722, 24 units short of the settings button.
    GameObject* stats = CreateUIObject("Stats", c);
    // Up to the settings button: the counters widen with large values.
    RectTransform::Of(stats)->Place({0, 1}, {0, 1}, {564, -24}, {1158, 124});
    auto* statsRow = stats->AddComponent<HorizontalLayoutGroup>();
    statsRow->spacing = 12;
    statsRow->childForceExpandWidth = false;
    parts.stats = stats;
    Button* settings = MenuButton(c, "SettingsButton", "Settings", kMenuColor);
    TranslateLabel(settings, LanguageKey("mainMenuSettings"));
    RectTransform::Of(settings->gameObject())->Place({1, 1}, {1, 1}, {-24, -24}, {150, 110});
    // The settings panel binds it (its opening turns the camera to the settings view).
    settings->gameObject()->SetActive(false);
    parts.settingsButton = settings->gameObject();
    parts.mainMenu = BuildMainMenu(c, room);
    parts.pcMenu = BuildPCMenu(c, room);
    // The room looks this object up by name when its miningController is unset, so the name has to
    // stay.
    GameObject* mining = CreateUIObject("MiningInfoPanel", c);
    RectTransform::Of(mining)->Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 200});
    mining->SetActive(false);
    parts.miningInfoPanel = mining;
    GameObject* layer = CreateUIObject("UserStatsLayer", c);
    RectTransform::Of(layer)->Stretch();
    layer->tag = "UserStatsLayer";
    parts.statsLayer = layer;
    if (DebugSettings::Enabled()) BuildDebugButton(c, room);
}

// Templates and clips belong to the engine, not to the scene, so registering them once serves each
// later build of the room.
void RegisterRoomUI(Engine& engine) {
    RegisterPCMenuTemplates(engine.templates());
    RegisterCanvasClips(AnimationSystem::Of(engine).clips());
}

} // namespace pcw::main_room
