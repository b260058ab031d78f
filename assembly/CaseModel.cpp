/*
 * Puts one painted, slowly turning case model on a table. It instantiates the template under the
 * table, paints and poses it, and swaps its room dragging for rotation and a clip player. The clip
 * starts as the last step.
 */
#include "assembly/CaseModel.h"

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "room/PCCaseController.h"
#include "shell/GameController.h"
#include "shell/Rolling.h"

namespace pcw {

engine::GameObject* PlaceCaseModel(engine::GameObject* table, const std::string& modelTemplate, int colorSlot,
                                   PCCaseColor color, const CaseModelLook& look) {
    using namespace engine;
    Animation* animation = nullptr;
    GameObject* model = nullptr;
    {
        Engine::BuildScope scope; // the model is set up before it wakes
        model = Engine::Current().templates().Instantiate(modelTemplate, table);
        if (!model) return nullptr;
        if (auto* mesh = model->GetComponent<MeshBox>()) GameController::PaintCase(*mesh, colorSlot, color);
        // 0.195 is the height of the workshop bench's top in table units: centre 0.19 plus half of
        // its 0.01 thickness.
        model->transform.localPosition = {-0.12f, 0.195f, -0.02f};
        model->transform.SetRotation(Quaternion::identity());
        model->transform.localScale = {look.scale, look.scale, look.scale};
        // The room's dragging does not belong on a table.
        if (auto* drag = model->GetComponent<PCCaseController>()) {
            // Switched off at once, so it does nothing even if the destruction takes effect later.
            drag->SetEnabled(false);
            Destroy(drag);
        }
        auto* rolling = model->AddComponent<Rolling>();
        rolling->RotatingVector = {0, 1, 0};
        rolling->RotatingSpeed = look.turnSpeed;
        animation = model->AddComponent<Animation>();
        animation->playAutomatically = false;
        animation->clip = look.clip;
    }
    // Played after the scope has closed, when the components added inside it are fully set up.
    animation->Play(look.clip);
    return model;
}

} // namespace pcw
