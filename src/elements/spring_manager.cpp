/*
 * Turns a pull on a handle into a throw. The pointer methods move the handle within its limits,
 * and Release snaps it back, plays the spring's tweens and queues the figures listed by the pad's
 * check. FixedUpdate empties that queue at the next physics step and picks a landing point by
 * facing. Launch then gets the velocity from CalculateLaunchData and sets it on the figure's body.
 */
#include "elements/spring_manager.hpp"

#include <algorithm>
#include <cmath>

#include "characters/character_base.hpp"
#include "characters/player_controller_have_umbru.hpp"
#include "elements/check_spring.hpp"
#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void SpringManager::Describe(qe::Describer<SpringManager>& d) {
    d.Field("check", &SpringManager::check)
        .Field("posR", &SpringManager::posR)
        .Field("posL", &SpringManager::posL)
        .Field("Spring", &SpringManager::Spring)
        .Op("Release", &SpringManager::Release);
}
QE_REGISTER_COMPONENT(SpringManager, "SpringManager");

void SpringManager::Start() {
    posFirst = {0, kPullHigh, -1};
    gravity = -9.81f;
    // The landing points stay where the template put them, and go with the level.
    for (auto* m : {&posR, &posL}) LevelParts::Keep(m->Get(), transform());
}

void SpringManager::OnPointerDown(qe::PointerEventData& e) {
    pressed_ = true;
    mouseDragPosStart = {e.worldPosition.x, e.worldPosition.y, 0};
    spriteDragstartPos = transform().localPosition();
}

void SpringManager::OnDrag(qe::PointerEventData& e) {
    if (!pressed_) return;
    // The pointer's offset since the press is added to the handle's starting height and clamped:
    // from 0.5, a drag of 2 down gives -1.5, held at -0.7.
    const float y =
        std::clamp(spriteDragstartPos.y + e.worldPosition.y - mouseDragPosStart.y, kPullLow, kPullHigh);
    transform().SetLocalPosition({0, y, -1});
}

void SpringManager::OnPointerUp(qe::PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    Release();
}

void SpringManager::Release() {
    transform().SetLocalPosition({0, kPullLow, -1});
    if (qe::GameObject* s = Spring.Get()) {
        // A tween left from an earlier release would pull the spring against the new one.
        qe::Tweens::Kill(qe::TweenTarget(s->transform()));
        qe::Ref<qe::GameObject> spring(s);
        qe::Tweens::LocalMove(s->transform(), {0, 0.75f, 0.1f}, 0.3f)
            ->SetEase(qe::Ease::OutBack)
            ->OnComplete([spring] {
                if (qe::GameObject* g = spring.Get())
                    qe::Tweens::LocalMove(g->transform(), {0, 0.276f, 0.1f}, 0.2f);
            });
    }
    // Two releases before one physics step would list a figure twice; the search keeps it queued
    // once.
    if (checkSpring* c = check.Get())
        for (const auto& f : c->player)
            if (f && std::find(throws_.begin(), throws_.end(), f) == throws_.end()) throws_.push_back(f);
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->soundloxo);
    qe::Tweens::LocalMove(transform(), posFirst, 0.5f)->SetEase(qe::Ease::OutBack);
}

void SpringManager::FixedUpdate() {
    if (throws_.empty()) return;
    // The batch is moved out before launching, so these throws are not repeated at the next step;
    // clear() makes the moved-from vector certainly empty.
    auto pending = std::move(throws_);
    throws_.clear();
    for (const auto& f : pending) {
        CharacterBase* figure = f.Get();
        if (!figure) continue;
        // Facing -1 goes left; every other value goes right.
        const qe::GameObject* target = (figure->forw == -1 ? posL : posR).Get();
        if (!target) {
            qe::LogError("SpringManager \"" + gameObject().name + "\": no landing point for facing " +
                         std::to_string(figure->forw));
            continue;
        }
        Launch(*figure, *target);
    }
}

SpringManager::LaunchData SpringManager::CalculateLaunchData(qe::Vec2 from, qe::Vec2 target, float h,
                                                             float g) {
    LaunchData d;
    // Written as negated comparisons so that NaN is refused too. The zero flight time of the
    // default result tells Launch to throw nothing.
    if (!(g < 0) || !(h > 0)) return d;
    // Below the top of the arc or on it; a target above it cannot be reached.
    const float fall = std::min(target.y - from.y - h, 0.0f);
    // Time up plus time down. With g -9.81, h 4.905 and a target level with the start, 4 to the
    // right, that is 1 s up and 1 s down, so the x velocity is 2 and the y velocity 9.81.
    d.timeToTarget = std::sqrt(-2 * h / g) + std::sqrt(2 * fall / g);
    d.initialVelocity = {(target.x - from.x) / d.timeToTarget, std::sqrt(-2 * g * h)};
    return d;
}

void SpringManager::Launch(CharacterBase& figure, const qe::GameObject& target) {
    qe::Rigidbody2D* rb = figure.Rig.Get();
    if (!rb) return;
    // Gravity moves only a dynamic body, so the type is set before the velocity.
    rb->SetBodyType(qe::RigidbodyType2D::Dynamic);
    figure.soundJump();
    const qe::Vec3 t = target.transform().position();
    const float h = std::fabs(t.y - transform().position().y);
    LaunchData d = CalculateLaunchData(rb->position(), {t.x, t.y}, h, gravity);
    if (!(d.timeToTarget > 0)) {
        qe::LogError("SpringManager \"" + gameObject().name +
                     "\": landing point level with the handle, no throw");
        return;
    }
    // The physics step adds gravity before it moves the body, which would
    // land half a step's fall short; starting half a step faster cancels it.
    d.initialVelocity.y -= 0.5f * gravity * rb->gravityScale * qe::Time::fixedDeltaTime();
    rb->SetVelocity(d.initialVelocity);
    // A thrown umbrella carrier flies the arc; a glide would stop it short of T.
    if (figure.HaveUmbru)
        if (auto* umbrella = dynamic_cast<PlayerControllerHaveUmbru*>(&figure)) umbrella->jumpSpring = true;
}

}  // namespace quillo
