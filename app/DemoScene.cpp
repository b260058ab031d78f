/*
 * Registers a demo scene and the code that builds it: a column of widgets, a list of orders, a row
 * of shell buttons, a modal panel and a small 3D world. BuildDemo puts one DemoController on the
 * canvas root, and the widget callbacks reach it through a Ref to count taps and to write to the
 * status line, the volume label and the progress bar. The modal is a template, instantiated on a
 * tap and destroyed by an event of its hide clip. RegisterDemoScene must run before the scene or
 * the template is asked for.
 */
#include "app/DemoScene.h"

#include "shell/AdsController.h"
#include "shell/LanguageChanger.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/Notifications.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "engine/world/World3D.h"

namespace pcw {
namespace {

using namespace engine;

// Used both to register the template and to instantiate it, so the two can't drift apart.
constexpr const char* kModalTemplate = "DemoModal";

// Destroys its panel when the hide clip's last frame says so.
class DemoPanel : public Behaviour, public AnimationEventReceiver {
public:
    // Returns true only for the event it acts on; other events are reported as not handled.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.function != "DestroyMySelf") return false;
        Destroy(gameObject());
        return true;
    }
    // Only starts the hide clip. The panel stays until that clip sends DestroyMySelf, and without
    // an Animation component the call does nothing.
    void Close() {
        if (auto* a = GetComponent<engine::Animation>()) a->Play("DemoModalHide");
    }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) Close();
    }
};

// Holds what the callbacks share. BuildDemo fills the references as it creates the widgets, the
// status line among the last.
class DemoController : public Behaviour {
public:
    Ref<Text> status;
    Ref<Text> volumeLabel;
    Ref<Image> progress;
    int clicks = 0;

    // Drops the message when there is no status text to write to, so callers needn't check.
    void Say(const std::string& s) {
        if (Text* t = status.get()) t->text = s;
    }
};

// Adds a new LayoutElement on each call, so use it once per object. Only the height is set; the
// width is left to the layout group.
void Fixed(GameObject* o, float height) {
    o->AddComponent<LayoutElement>()->preferredHeight = height;
}

// Builds one copy of the modal under the given parent and returns its root. DemoPanel and
// Animation must sit on the same object, because Close looks for the Animation beside itself.
GameObject* BuildModal(GameObject* parent) {
    GameObject* panel = CreateUIObject("ModalPanel", parent);
    RectTransform::Of(panel)->Stretch();
    AddImage(panel, ui_style::kShade)->cornerRadius = 0;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    auto* closer = panel->AddComponent<DemoPanel>();
    auto* anim = panel->AddComponent<engine::Animation>();
    // This name and the one Close plays both begin with the "DemoModal" prefix that
    // RegisterDemoScene passes to RegisterPanelClips; rename them together.
    anim->clip = "DemoModalShow";

    GameObject* window = CreateUIObject("Window", panel);
    RectTransform::Of(window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 420});
    AddImage(window, ui_style::kPanel)->cornerRadius = 16;
    Text* title = CreateText(window, "Title", "<b>A modal panel</b>\nTaps reach only this panel.", 34);
    RectTransform::Of(title->gameObject())->Stretch(40, 140, 40, 40);
    Button* close = CreateButton(window, "CloseButton", "Close");
    RectTransform::Of(close->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 84});
    // The callback keeps a Ref and tests it at the tap, rather than holding a bare pointer to the
    // panel's component.
    Ref<DemoPanel> ref(closer);
    close->onClick.AddListener(closer, [ref] {
        if (DemoPanel* p = ref.get()) p->Close();
    });
    return panel;
}

// Builds the UI first and the 3D world last. Callbacks run on later input, so they may use
// controller fields that are filled further down.
void BuildDemo(Scene& scene) {
    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    auto* demo = root->AddComponent<DemoController>();
    Ref<DemoController> ctl(demo);

    // Left: one of each widget, stacked.
    GameObject* widgets = CreateUIObject("WidgetsPanel", root);
    RectTransform::Of(widgets)->Place({0, 0.5f}, {0, 0.5f}, {40, 0}, {620, 1000});
    AddImage(widgets, ui_style::kPanel)->cornerRadius = 16;
    // The eleven rows add up to 676 in height, the ten gaps to 140 and the padding to 56: 872 of
    // the panel's 1000. A new row has to fit into what is left.
    auto* column = widgets->AddComponent<VerticalLayoutGroup>();
    column->padding = {28, 28, 28, 28};
    column->spacing = 14;
    column->childForceExpandHeight = false;

    Text* title = CreateText(widgets, "Title", "<b>Widgets</b> <color=#3A7BD5>demo</color>", 40,
                             TextAnchor::MiddleLeft);
    Fixed(title->gameObject(), 56);

    Button* open = CreateButton(widgets, "OpenModalButton", "Open a modal panel");
    Fixed(open->gameObject(), 72);
    // The modal goes under the canvas root, not under this column, where the layout group would
    // place it as one more row.
    open->onClick.AddListener(demo,
                              [root] { Engine::Current().templates().Instantiate(kModalTemplate, root); });

    Button* count =
        CreateButton(widgets, "CountButton", "Tapped 0 times", ui_style::kField, ui_style::kTextDark);
    Fixed(count->gameObject(), 72);
    // Relies on CreateButton giving the button a child called "Text" that has a Text component;
    // the result is used without a test.
    Ref<Text> countLabel(count->gameObject()->Find("Text")->GetComponent<Text>());
    count->onClick.AddListener(demo, [ctl, countLabel] {
        DemoController* c = ctl.get();
        if (!c) return;
        ++c->clicks;
        if (Text* t = countLabel.get()) t->text = "Tapped " + std::to_string(c->clicks) + " times";
    });

    Button* off = CreateButton(widgets, "DisabledButton", "Not interactable");
    off->interactable = false;
    Fixed(off->gameObject(), 72);

    Toggle* toggle = CreateToggle(widgets, "SoundToggle", "Sound", true);
    Fixed(toggle->gameObject(), 56);
    toggle->onValueChanged.AddListener(demo, [ctl](bool on) {
        if (auto* c = ctl.get()) c->Say(on ? "Sound on" : "Sound off");
    });

    // The 50 here, the slider's starting 50 and the bar's fill of 0.5 are set by hand to agree.
    // The listener that keeps them in step is added only after the slider has its value.
    Text* volume = CreateText(widgets, "VolumeLabel", "Volume 50", 28, TextAnchor::MiddleLeft);
    Fixed(volume->gameObject(), 36);
    demo->volumeLabel = Ref<Text>(volume);
    Slider* slider = CreateSlider(widgets, "VolumeSlider", 0, 100, 50, true);
    Fixed(slider->gameObject(), 40);

    GameObject* bar = CreateUIObject("ProgressBar", widgets);
    Fixed(bar, 24);
    AddImage(bar, ui_style::kField)->cornerRadius = 14;
    GameObject* fill = CreateUIObject("Fill", bar);
    RectTransform::Of(fill)->Stretch();
    Image* fillImage = AddImage(fill, Color::RGBA8(76, 175, 80));
    fillImage->cornerRadius = 14;
    fillImage->fillAmount = 0.5f;
    // Keeps the fill, which is decoration, from catching the pointer.
    fillImage->raycastTarget = false;
    demo->progress = Ref<Image>(fillImage);
    // The slider runs from 0 to 100 and the fill from 0 to 1, hence the division: 73 gives "Volume
    // 73" and a fill of 0.73.
    slider->onValueChanged.AddListener(demo, [ctl](float v) {
        DemoController* c = ctl.get();
        if (!c) return;
        if (Text* t = c->volumeLabel.get()) t->text = "Volume " + std::to_string(static_cast<int>(v));
        if (Image* i = c->progress.get()) i->SetFillAmount(v / 100.f);
    });

    InputField* name = CreateInputField(widgets, "NameField", "Your name (upper case)");
    Fixed(name->gameObject(), 64);
    name->characterLimit = 16;
    Ref<InputField> nameRef(name);
    // Rewrites its own text: the field does not call this again for that.
    name->onValueChanged.AddListener(demo, [nameRef](const std::string& s) {
        // Works on a copy and changes only the bytes a to z. Accented letters in UTF-8 use other
        // byte values, so they pass through unchanged.
        std::string upper = s;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (InputField* f = nameRef.get()) f->SetText(upper);
    });
    name->onEndEdit.AddListener(demo, [ctl](const std::string& s) {
        if (auto* c = ctl.get()) c->Say("Hello, " + s);
    });

    Dropdown* language =
        CreateDropdown(widgets, "LanguageDropdown", {"English", "Deutsch", "Espanol", "Francais"});
    Fixed(language->gameObject(), 64);
    // v serves as an index into the dropdown's own options, so the message follows that list if
    // its entries change. Both references are tested before use.
    language->onValueChanged.AddListener(demo, [ctl, dd = Ref<Dropdown>(language)](int v) {
        if (auto* c = ctl.get(); c && dd) c->Say("Language: " + dd->options()[static_cast<size_t>(v)].text);
    });

    // The column leaves 564 of width inside its padding. Eight tiles need 8 * 56 + 7 * 8 = 504 and
    // a ninth would need 568, so twelve tiles make two rows: 56 + 8 + 56 = 120, the height fixed
    // here.
    GameObject* tiles = CreateUIObject("Tiles", widgets);
    Fixed(tiles, 120);
    auto* grid = tiles->AddComponent<GridLayoutGroup>();
    grid->cellSize = {56, 56};
    grid->spacing = {8, 8};
    const char* icons[] = {"Sprites/Demo/Cpu", "Sprites/Demo/Gpu", "Sprites/Demo/Ram", "Sprites/Demo/Ssd"};
    // The first four tiles take an icon. The rest get a computed colour whose red rises from 138
    // to 222 and whose blue falls from 190 to 120, so the casts to a byte lose nothing. With more
    // tiles those limits need another look.
    for (int i = 0; i < 12; ++i) {
        GameObject* tile = CreateUIObject("Tile " + std::to_string(i), tiles);
        if (i < 4)
            tile->AddComponent<RawImage>()->SetTexture(icons[i]); // no such files: placeholders
        else
            AddImage(tile, Color::RGBA8(static_cast<uint8_t>(90 + 12 * i), 140,
                                        static_cast<uint8_t>(230 - 10 * i)));
    }

    // Right: a scroll list.
    GameObject* listPanel = CreateUIObject("ListPanel", root);
    RectTransform::Of(listPanel)->Place({1, 0.5f}, {1, 0.5f}, {-40, 0}, {520, 1000});
    AddImage(listPanel, ui_style::kPanel)->cornerRadius = 16;
    Text* listTitle = CreateText(listPanel, "Title", "<b>Orders</b>", 36, TextAnchor::MiddleLeft);
    RectTransform::Of(listTitle->gameObject())->Place({0, 1}, {0, 1}, {28, -20}, {460, 60});
    ScrollRect* list = CreateScrollView(listPanel, "List");
    // The 96 keeps the list clear of the title, which starts 20 below the panel's top edge and is
    // 60 high.
    RectTransform::Of(list->gameObject())->Stretch(16, 16, 16, 96);
    GameObject* content = list->content->gameObject();
    // The scroll view's content already comes with a layout group, so it is adjusted here, not
    // added.
    auto* rows = content->GetComponent<VerticalLayoutGroup>();
    rows->spacing = 8;
    rows->padding = {8, 8, 8, 8};
    // Twenty rows of 80 with 19 gaps of 8 and 16 of padding make 1768, about twice the 888 the
    // list can show, so there is something to scroll.
    for (int i = 0; i < 20; ++i) {
        Button* row = CreateButton(content, "Row " + std::to_string(i), "Order #" + std::to_string(1000 + i),
                                   i % 2 ? ui_style::kPanel : ui_style::kField, ui_style::kTextDark);
        Fixed(row->gameObject(), 80);
        // i is captured by value, because the loop variable is gone by the time a row is tapped.
        row->onClick.AddListener(demo, [ctl, i] {
            if (auto* c = ctl.get()) c->Say("Picked row " + std::to_string(i));
        });
    }

    Text* status = CreateText(root, "Status", "Ready", 30, TextAnchor::MiddleCenter);
    RectTransform::Of(status->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 30}, {600, 50});
    // The line lies directly on the canvas, and this stops it from taking taps meant for what is
    // behind it.
    status->raycastTarget = false;
    demo->status = Ref<Text>(status);

    // Top middle: the shell's popup, toast, flag button and sponsored break.
    GameObject* shell = CreateUIObject("ShellPanel", root);
    RectTransform::Of(shell)->Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {640, 80});
    auto* row = shell->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childForceExpandHeight = true;
    Button* popup = CreateButton(shell, "PopupButton", "Popup");
    // The text is looked up at the tap, not while the scene is built, so it is translated at the
    // moment it is shown.
    popup->onClick.AddListener(demo, [] {
        pcw::PopupDialog::Show(pcw::PopupType::Error,
                               pcw::LanguageTranslator::TranslateByKey("noInternetError"));
    });
    Button* toast = CreateButton(shell, "ToastButton", "Toast");
    toast->onClick.AddListener(demo, [] { pcw::Notifications::SuccessPurchase(); });
    Button* ad = CreateButton(shell, "AdButton", "Ad");
    // ctl is captured a second time for the result, which may arrive after this callback has
    // returned. Any result other than Completed counts as closed.
    ad->onClick.AddListener(demo, [ctl] {
        pcw::AdsController::Show(ctl, [ctl](pcw::AdsResultType r) {
            if (auto* c = ctl.get()) c->Say(r == pcw::AdsResultType::Completed ? "Ad watched" : "Ad closed");
        });
    });
    pcw::CreateLanguageButton(shell);
    // Has to come after the last button is added, since a later child would get no size. If the
    // language button is a single child, four widths of 140 and three gaps of 12 take 596 of the
    // 640, and the equal flexible widths share the remaining 44.
    for (const auto& child : shell->children()) {
        auto* size = child->AddComponent<LayoutElement>();
        size->preferredWidth = 140;
        size->flexibleWidth = 1;
    }
    // Made after the buttons that use the shell, which works because those callbacks run only on a
    // tap.
    pcw::CreateLanguagesController(root);
    pcw::CreatePrefabsController(root);
    root->AddComponent<pcw::AdsController>();

    AddDemoWorld(scene);
}

} // namespace

// Hands over BuildModal and BuildDemo as functions, so no object is created here. The clips are
// registered too, as the modal refers to them by name only.
void RegisterDemoScene(engine::Engine& engine, int buildIndex) {
    auto& clips = engine::AnimationSystem::Of(engine).clips();
    engine::RegisterPanelClips(clips, "DemoModal", 0.25f, 0.5f);
    engine.templates().Register(kModalTemplate, BuildModal);
    engine.scenes().Register(buildIndex, "Demo", BuildDemo);
}

namespace {

// Follows the pointer over the floor while pressed, lifted a little, and sets down on release.
class DemoDraggable : public Behaviour, public PointerHandler3D {
public:
    // kRest is half the height of a box and kLift raises it by another 0.3 while it is held.
    static constexpr float kRest = 0.5f, kLift = 0.8f;

    void OnPointerDown(const PointerEvent3D& e) override {
        Vector3 floor;
        // A press with no floor under the pointer starts no drag, so the moves that follow are
        // ignored.
        if (!FloorPoint(e, floor)) return;
        offset_ = transform().position() - floor;
        dragging_ = true;
        transform().localPosition.y = kLift;
    }
    void OnDrag(const PointerEvent3D& e) override {
        Vector3 floor;
        if (!dragging_ || !FloorPoint(e, floor)) return;
        Vector3 p = transform().position();
        // Only x and z follow the pointer. The height is the box's own, which is kLift during a
        // drag.
        transform().SetPosition({floor.x + offset_.x, p.y, floor.z + offset_.z});
    }
    // Runs whether or not a drag had begun; setting the resting height again does no harm to a box
    // that never left it.
    void OnPointerUp(const PointerEvent3D&) override {
        dragging_ = false;
        transform().localPosition.y = kRest;
    }

private:
    Transform& transform() { return gameObject()->transform; }
    // The floor under the pointer: the ray goes on through the box itself.
    static bool FloorPoint(const PointerEvent3D& e, Vector3& out) {
        // The first hit on the floor decides. When there is none, out keeps its old value, so
        // callers must test the result.
        for (const auto& h : e.hits)
            if (h.gameObject->name == "Floor") {
                out = h.point;
                return true;
            }
        return false;
    }
    Vector3 offset_;
    bool dragging_ = false;
};

// The mesh and the collider share one transform, so the scale sizes both.
GameObject* DemoBox(const std::string& name, Vector3 pos, Vector3 size, Color color) {
    auto* o = GameObject::Create(name);
    o->transform.localPosition = pos;
    o->transform.localScale = size;
    o->AddComponent<MeshBox>()->SetColor(0, color);
    o->AddComponent<BoxCollider>();
    return o;
}

} // namespace

// Between the two panels: a floor, three boxes to drag across it, a camera and a light.
void AddDemoWorld(engine::Scene&) {
    // Centred at -0.05 and 0.1 thick, the floor has its top at height 0, where boxes resting at
    // 0.5 touch it.
    DemoBox("Floor", {0, -0.05f, 0}, {10, 0.1f, 8}, Color::RGBA8(150, 156, 172));
    const Color colors[] = {Color::RGBA8(220, 80, 70), Color::RGBA8(70, 150, 220),
                            Color::RGBA8(90, 190, 110)};
    // Centres at x -1.5, 0 and 1.5 keep the boxes in the gap between the two UI panels; each is
    // turned 20 degrees more than the one before.
    for (int i = 0; i < 3; ++i) {
        auto* b = DemoBox("Box" + std::to_string(i), {-1.5f + 1.5f * i, DemoDraggable::kRest, 0}, {1, 1, 1},
                          colors[i]);
        b->transform.SetLocalEulerAngles({0, 20.f * i, 0});
        b->AddComponent<DemoDraggable>();
    }
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 5, -8};
    // Must follow the position, because the direction is worked out from where the camera stands.
    cam->transform.LookAt({0, 0, 0.5f});
    cam->AddComponent<Camera>();
    auto* sun = GameObject::Create("Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
}

} // namespace pcw
