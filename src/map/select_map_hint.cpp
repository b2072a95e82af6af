/*
 * Runs a level's hint button: hind() charges one hint, takes a star from the running level and
 * sends the firefly to it, while CanHint() tells beforehand whether a press would work. Both get
 * their level from CurrentLevel(), which adopts a newly found one. The setHind flag ties them
 * together: it is false during a flight and once no star is left to show, and a landing or a new
 * level can set it again.
 */
#include "map/select_map_hint.hpp"

#include "elements/star.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/tween/tweens.hpp"
#include "play/canvas_manager.hpp"
#include "play/level_manager.hpp"
#include "progress/keysave.hpp"

namespace quillo {

SelectMapHint* SelectMapHint::Instance = nullptr;

void SelectMapHint::Describe(qe::Describer<SelectMapHint>& d) {
    d.Field("lomdom", &SelectMapHint::lomdom)
        .Field("Btnlomdom", &SelectMapHint::Btnlomdom)
        .Field("setHind", &SelectMapHint::setHind)
        .Field("_LevelManager", &SelectMapHint::_LevelManager)
        .Op("hind", &SelectMapHint::hind)
        .Op("HideFirefly", &SelectMapHint::HideFirefly);
}
QE_REGISTER_COMPONENT(SelectMapHint, "SelectMapHint");

void SelectMapHint::Awake() {
    if (!Instance) Instance = this;
}

void SelectMapHint::OnDestroy() {
    // Only the holder clears the slot, so destroying a second component leaves the first one
    // reachable.
    if (Instance == this) Instance = nullptr;
}

void SelectMapHint::SetLevel(LevelManager* level) {
    _LevelManager.Reset(level);
    if (level) setHind = level->indexstar < 3;
}

LevelManager* SelectMapHint::CurrentLevel() {
    // The level runtime does not register itself yet: pick up a new level here.
    LevelManager* running = qe::FindObjectOfType<LevelManager>();
    // A level already held is not set again: SetLevel() recomputes setHind and would undo the
    // false that blocks a second hint during a flight.
    if (running && running != _LevelManager.Get()) SetLevel(running);
    return _LevelManager.Get();
}

bool SelectMapHint::CanHint() {
    if (!setHind || qe::Prefs::GetInt(Keysave::totalHind, 0) <= 0) return false;
    if (qe::Prefs::GetInt(Keysave::LevelHere, 0) == 0) return false;
    LevelManager* level = CurrentLevel();
    if (!level) return false;
    for (auto& ref : level->l_Star)
        if (star* s = ref.Get(); s && s->isActiveAndEnabled() && !s->setClick) return true;
    return false;
}

void SelectMapHint::hind() {
    if (qe::Prefs::GetInt(Keysave::totalHind, 0) <= 0) return;
    if (qe::Prefs::GetInt(Keysave::LevelHere, 0) == 0) return;  // never in the first level
    // Looked up before setHind is tested, because adopting a new level may turn the flag back on.
    LevelManager* level = CurrentLevel();
    if (!setHind || !level) return;
    qe::GameObject* target = level->Hind();
    if (!target) {
        setHind = false;  // every star is revealed or collected: no more hints here
        return;
    }
    // The hint is charged only after Hind() has returned a target, so a press that finds none
    // costs nothing.
    if (CanvasManager::Instance)
        CanvasManager::Instance->setHind(-1);
    else
        qe::Prefs::SetInt(Keysave::totalHind, qe::Prefs::GetInt(Keysave::totalHind, 0) - 1);
    setHind = false;

    qe::GameObject* fly = lomdom.Get();
    if (!fly) {
        setHind = true;
        return;
    }
    fly->SetActive(true);
    SetFireflyCollider(true);
    if (qe::GameObject* from = Btnlomdom.Get()) fly->transform().SetPosition(from->transform().position());
    qe::Tweens::Kill(fly->transform());
    // The callback checks a Ref instead of using this, as the component may be gone when the
    // flight ends.
    qe::Ref<SelectMapHint> self(this);
    qe::Tweens::Move(fly->transform(), target->transform().position(), kFlight)->OnComplete([self] {
        if (SelectMapHint* h = self.Get()) {
            h->SetFireflyCollider(false);
            h->setHind = true;
        }
    });
}

void SelectMapHint::HideFirefly() {
    if (qe::GameObject* fly = lomdom.Get()) fly->SetActive(false);
}

void SelectMapHint::SetFireflyCollider(bool on) {
    if (qe::GameObject* fly = lomdom.Get())
        if (auto* c = fly->GetComponent<qe::CircleCollider2D>()) c->SetEnabled(on);
}

}  // namespace quillo
