/*
 * Moves a part out of a control's hierarchy so that the control's motion no longer carries it
 * along.
 */
#include "elements/level_parts.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "play/parent_in_game.hpp"

namespace quillo {

void LevelParts::Keep(qe::GameObject* part, qe::Transform& control) {
    if (!part || part->IsDestroyed()) return;
    if (ParentInGame::Instance) {
        ParentInGame::Instance->setParent(part);
        return;
    }
    // A part already outside the control keeps its parent.
    if (part->transform().IsChildOf(control)) part->transform().SetParent(&control.root());
}

}  // namespace quillo
