#include "elements/pin.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "play/parent_in_game.hpp"

namespace quillo {

void pin::Describe(qe::Describer<pin>& d) {
    d.Field("setMove", &pin::setMove)
        .Field("setFree", &pin::setFree)
        .Field("type", &pin::type)
        .Field("PointStart", &pin::PointStart)
        .Field("PointEnd", &pin::PointEnd)
        .Field("setClose", &pin::setClose)
        .Field("setTouch", &pin::setTouch)
        .Op("Press", &pin::Press);
}
QE_REGISTER_COMPONENT(pin, "pin");

void pin::Start() {
    started_ = true;
    if (type != typePin::Pun) return;
    setFree = false;
    if (!PointStart || !PointEnd)
        qe::LogError("pin \"" + gameObject().name + "\": a push pin needs both PointStart and PointEnd");
    // The markers must stay where the template put them while the pin moves,
    // and go with the level rather than with the pin.
    for (const auto* marker : {&PointStart, &PointEnd}) {
        qe::GameObject* m = marker->Get();
        if (!m) continue;
        if (ParentInGame::Instance) {
            ParentInGame::Instance->setParent(m);
        } else {
            // No registry (a level shown on its own): keep them in the level at least.
            qe::Transform* level = transform().parent();
            m->transform().SetParent(level);
        }
    }
}

void pin::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void pin::Press() {
    // A push pin pressed before its first frame still says setFree; it must
    // not fly off as a pull-out pin.
    if (type == typePin::Pun && !started_) return;
    if (setFree) {
        if (setMove) return;
        gameObject().SetLayer(kPulledPinLayer);
        setMove = true;
        qe::Destroy(&gameObject(), kLifeAfterPull);
        return;
    }
    if (!setTouch) return;
    if (setClose) {
        setClose = false;
        setTouch = false;
        MoveTo(PointEnd);
    } else {
        setClose = true;
        setTouch = false;
        MoveTo(PointStart);
    }
}

void pin::MoveTo(const qe::Ref<qe::GameObject>& marker) {
    qe::GameObject* m = marker.Get();
    if (!m) {
        // Template fault (logged at start): stay put but keep accepting presses.
        setTouch = true;
        return;
    }
    qe::Ref<pin> self(this);
    qe::Tweens::Move(transform(), m->transform().position(), kPushMove)->OnComplete([self] {
        if (pin* p = self.Get()) p->setTouch = true;
    });
}

void pin::Update() {
    if (!setMove) return;
    qe::Vec2 r = transform().right();
    qe::Vec3 p = transform().position();
    const float step = kPullSpeed * qe::Time::deltaTime();
    transform().SetPosition({p.x + r.x * step, p.y + r.y * step, p.z});
}

}  // namespace quillo
