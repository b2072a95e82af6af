/*
 * Turns held arrow or A/D keys into the same _OnMove and _OffMove calls on ControllGameplay, and
 * Space into a press of the action button. walking_ remembers the last direction sent, so calls go
 * out mainly on changes.
 */
#include "play/keyboard_play.hpp"

#include "characters/character_base.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/button.hpp"
#include "play/controll_gameplay.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(KeyboardPlay, "KeyboardPlay");

void KeyboardPlay::Describe(qe::Describer<KeyboardPlay>& d) {
    d.Field("actionButton", &KeyboardPlay::actionButton);
}

int KeyboardPlay::HeldDirection() {
    using qe::InputSystem;
    const bool left = InputSystem::GetKey(SDLK_LEFT) || InputSystem::GetKey(SDLK_a);
    const bool right = InputSystem::GetKey(SDLK_RIGHT) || InputSystem::GetKey(SDLK_d);
    // Opposite keys cancel out: right alone gives 1, left alone -1, both or neither 0.
    return int(right) - int(left);
}

void KeyboardPlay::Update() {
    ControllGameplay* cg = ControllGameplay::Instance;
    if (!cg) return;
    const int dir = HeldDirection();
    if (dir != walking_) {
        // Switching straight from left to right must release first, because _OnMove ignores a
        // press while the figure is already walking.
        if (walking_ != 0) cg->_OffMove();
        if (dir != 0) cg->_OnMove(dir);
        walking_ = dir;
    } else if (dir != 0) {
        // A press in the air is dropped (as a touch's is): start again once the figure stands.
        CharacterBase* c = cg->characterBase.Get();
        if (c && c->Alive && c->setGround && !c->setMove) cg->_OnMove(dir);
    }
    if (qe::InputSystem::GetKeyDown(SDLK_SPACE)) {
        qe::Button* b = actionButton.Get();
        if (b && b->gameObject().activeInHierarchy() && b->isActiveAndEnabled()) b->Press();
    }
}

void KeyboardPlay::OnDisable() {
    // Releases a held walk, since Update will not run to notice the key going up.
    if (walking_ != 0)
        if (ControllGameplay* cg = ControllGameplay::Instance) cg->_OffMove();
    walking_ = 0;
}

}  // namespace quillo
