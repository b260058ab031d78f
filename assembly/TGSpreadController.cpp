/*
 * Runs the choice of a grease tube, the painting of the CPU and the handover to the working PC. A
 * tile leads to Toggle and from there to SelectTG or DeselectTG; a press or drag goes through the
 * drawer or the brush to DrawTGPiece, which colours a piece and has CalculateSpreadArea update
 * wear and share. The paint has no record of its own: a piece's colour is its state. The chosen
 * tube is remembered by hash and looked up in ActiveInventory at each use.
 */
#include "assembly/TGSpreadController.h"

#include <algorithm>
#include <cmath>

#include "assembly/BuildingController.h"
#include "core/ThermalGrease.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenu.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/AdvancedButton.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

Image* PieceImage(GameObject* piece) {
    return piece ? piece->GetComponent<Image>() : nullptr;
}

} // namespace

float TGSpreadController::PortionCost(float skill) {
    // Skill 0 costs 0.2, skill 0.5 costs 0.15 and skill 1 costs 0.1, on wear's scale of 0 to 100.
    return 0.1f + 0.1f * (1.0f - skill);
}

std::string TGSpreadController::Percent(float value) {
    // Cutting does not round up: 99.8 reads 99%, and a tube with 0.4 left reads 0% though it can
    // still paint.
    return std::to_string(static_cast<int>(std::trunc(value))) + "%";
}

ThermalGrease* TGSpreadController::ActiveGrease() const {
    BuildingController* c = buildingController.get();
    if (!c || activeTG.empty()) return nullptr;
    // The result points into the tg vector, so it is good only until that vector changes.
    for (ThermalGrease& g : c->ActiveInventory.tg)
        if (g.hwHash == activeTG) return &g;
    return nullptr;
}

GameObject* TGSpreadController::Tile(const std::string& hash) const {
    GameObject* content = TGListContent.get();
    if (!content || hash.empty()) return nullptr;
    // Tiles carry the tube's hash as their name, set in ShowTGList.
    for (int i = 0; i < content->childCount(); ++i)
        if (content->Child(i)->name == hash) return content->Child(i);
    return nullptr;
}

void TGSpreadController::OnEnable() {
    activeTG.clear();
    SetShown(TGInfoPanel, false);
    // Both pictures go off first, so a CPU of another maker, or no CPU, shows neither.
    SetShown(INTOLImage, false);
    SetShown(RMDImage, false);
    if (BuildingController* c = buildingController.get(); c && c->ActivePC.cpu) {
        const std::string& maker = c->ActivePC.cpu->manufacturer;
        SetShown(INTOLImage, maker == "INTOL");
        SetShown(RMDImage, maker == "RMD");
    }
    // The hide clip ends with alpha 0, so it is stopped and the alpha put back before the panel is
    // used again.
    if (auto* a = GetComponent<engine::Animation>()) a->Stop();
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
    ShowTGList();
    ClearSpread();
}

void TGSpreadController::ShowTGList() {
    GameObject* content = TGListContent.get();
    BuildingController* c = buildingController.get();
    if (!content || !c) return;
    // The loop ends when childCount reaches 0, so each child has to go at once.
    while (content->childCount() > 0)
        DestroyImmediate(content->Child(content->childCount() - 1));
    Ref<TGSpreadController> self(this);
    for (const ThermalGrease& g : c->ActiveInventory.tg) {
        GameObject* tile =
            PrefabsController::InstantiatePrefab(GameController::GenerateHWItemPrefab(g), content, false);
        if (!tile) continue;
        tile->name = g.hwHash;
        GameObject* buttonObject = tile->Find("HWButton");
        if (!buttonObject) continue;
        Engine::BuildScope scope;
        auto* button = buttonObject->AddComponent<AdvancedButton>();
        // The handler keeps the hash, not the tube: the entry may have moved or gone by the time
        // of the tap. It searches the list again, and a missing tube opens no card.
        button->OnClick([self, hash = g.hwHash] {
            TGSpreadController* p = self.get();
            BuildingController* b = p ? p->buildingController.get() : nullptr;
            if (!b) return;
            for (const ThermalGrease& entry : b->ActiveInventory.tg) {
                if (entry.hwHash != hash) continue;
                const auto mode = hash == p->activeTG ? HWContextMenuMode::BuildingDeselect
                                                      : HWContextMenuMode::BuildingSelect;
                b->lastCardMode = mode;
                b->lastCardAction = [self, hash] {
                    if (TGSpreadController* q = self.get()) q->Toggle(hash);
                };
                HWContextMenu(entry, mode, b->lastCardAction);
                return;
            }
        });
        button->OnLongClick([self, hash = g.hwHash] {
            if (TGSpreadController* p = self.get()) p->Toggle(hash);
        });
    }
}

void TGSpreadController::Toggle(const std::string& hash) {
    if (hash == activeTG) {
        BuildingController::PlayMark(Tile(hash), false);
        DeselectTG();
        return;
    }
    // On a switch the old tile is unmarked while activeTG still names it; SelectTG then overwrites
    // the hash.
    if (!activeTG.empty()) {
        ClearSpread();
        BuildingController::PlayMark(Tile(activeTG), false);
    }
    BuildingController::PlayMark(Tile(hash), true);
    SelectTG(hash);
}

void TGSpreadController::SelectTG(const std::string& hash) {
    activeTG = hash;
    // ActiveGrease searches by activeTG, so the hash is set first and taken back when no tube
    // matches.
    const ThermalGrease* g = ActiveGrease();
    if (!g) {
        activeTG.clear();
        return;
    }
    if (GameObject* plate = TGInfoPanel.get() ? TGInfoPanel->Find("PlatePanel") : nullptr) {
        if (plate->childCount() > 0) DestroyImmediate(plate->Child(0));
        PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(*g), plate, false);
    }
    SetShown(TGInfoPanel, true);
    SpreadingAllowed = true;
    CalculateSpreadArea();
}

void TGSpreadController::DeselectTG() {
    activeTG.clear();
    SetShown(TGInfoPanel, false);
    SpreadingAllowed = false;
    ClearSpread();
}

// Resets the paint only; grease already used stays used.
void TGSpreadController::ClearSpread() {
    if (GameObject* pieces = Pieces.get())
        for (int i = 0; i < pieces->childCount(); ++i)
            if (Image* image = PieceImage(pieces->Child(i))) image->color = IdleColor;
}

int TGSpreadController::PaintedCount() const {
    int painted = 0;
    if (GameObject* pieces = Pieces.get())
        for (int i = 0; i < pieces->childCount(); ++i)
            if (Image* image = PieceImage(pieces->Child(i)); image && image->color == ActiveColor) ++painted;
    return painted;
}

void TGSpreadController::CalculateSpreadArea() {
    ThermalGrease* g = ActiveGrease();
    GameObject* pieces = Pieces.get();
    if (!g || !pieces || pieces->childCount() == 0) return;
    const User* user = DataBaseController::localUser();
    const float skill = user && user->skills ? user->skills->GetSkillAmount(SkillType::Spreading)
                                             : Skills{}.GetSkillAmount(SkillType::Spreading);
    // Each call takes one portion off the tube, so this is not a plain refresh. The clamp ends at
    // 0 when less than a portion is left: 0.1 - 0.15 gives 0.
    g->wear = std::clamp(g->wear - PortionCost(skill), 0.0f, 100.0f);
    CPUSpreadArea = static_cast<float>(PaintedCount()) / static_cast<float>(pieces->childCount());
    if (Text* t = CPUAreaText.get()) t->text = Percent(CPUSpreadArea * 100);
    if (Text* t = UsedText.get()) t->text = Percent(g->wear);
}

void TGSpreadController::DrawTGPiece(const std::string& childName) {
    const ThermalGrease* g = ActiveGrease();
    // The exact comparison works because the clamp in CalculateSpreadArea lands on 0 itself.
    if (!SpreadingAllowed || !g || g->wear == 0) return;
    GameObject* piece = Pieces.get() ? Pieces->Find(childName) : nullptr;
    Image* image = PieceImage(piece);
    // A painted piece is never painted or counted twice.
    if (!image || image->color != IdleColor) return;
    if (auto* a = piece->GetComponent<engine::Animation>()) a->Play(kPieceClip);
    image->color = ActiveColor;
    // Called after the colour is set, so that the count includes this piece.
    CalculateSpreadArea();
}

void TGSpreadController::Confirm() {
    BuildingController* c = buildingController.get();
    if (!c) return;
    const ThermalGrease* g = ActiveGrease();
    // Copied before the erase below, which may move or remove the entry g points to. The CPU thus
    // gets its grease even from a tube that has just run out.
    ThermalGrease spread = g ? *g : ThermalGrease();
    // No grease on the CPU covers nothing.
    const float area = g ? CPUSpreadArea : 0.0f;
    std::erase_if(c->ActiveInventory.tg, [](const ThermalGrease& t) { return t.wear == 0; });
    if (c->ActivePC.cpu) {
        c->ActivePC.cpu->thermalGrease = spread;
        c->ActivePC.cpu->thermalGreaseArea = area;
    }
    activeTG.clear();
    auto* a = GetComponent<engine::Animation>();
    // The hide clip switches the panel off at its end; without a player or the clip it is switched
    // off here.
    if (!a || !a->Play(kHideClip)) gameObject()->SetActive(false);
}

void TGSpreadDrawer::Draw() {
    // Entering a piece also leads here, so plain hovering has to be filtered out.
    if (!InputSystem::Of(Engine::Current()).pointerHeld()) return;
    if (TGSpreadController* c = tgSpredController.get()) c->DrawTGPiece(gameObject()->name);
}

void TGSpreadBrush::PaintAt(const PointerEventData& e) {
    GameObject* self = gameObject();
    // The drag belongs to the parent, so the pieces are found by testing the pointer against each
    // one's screen rectangle.
    for (int i = 0; i < self->childCount(); ++i) {
        GameObject* piece = self->Child(i);
        RectTransform* rt = RectTransform::Of(piece);
        if (!rt || !rt->ScreenRect().Contains(e.x, e.y)) continue;
        if (auto* drawer = piece->GetComponent<TGSpreadDrawer>()) drawer->Draw();
    }
}

} // namespace pcw
