/*
 * Turns a circular drag into an angle and derives the wheel and gear rotations and the platform's
 * place from it. Start has to run first, because it works out the opening angle from where the
 * platform stands. After that, each drag or release goes through Follow, which passes the angle
 * through drag_ and back, and then through Redraw. wheelAngle is the shared state, and temptime is
 * recomputed from it at each redraw.
 */
#include "elements/lever_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Lever_wheel::Describe(qe::Describer<Lever_wheel>& d) {
    d.Field("minAngle", &Lever_wheel::minAngle)
        .Field("maxAngle", &Lever_wheel::maxAngle)
        .Field("up", &Lever_wheel::up)
        .Field("down", &Lever_wheel::down)
        .Field("disAB", &Lever_wheel::disAB)
        .Field("Lever", &Lever_wheel::Lever)
        .Field("disALeverB", &Lever_wheel::disALeverB)
        .Field("tlLever", &Lever_wheel::tlLever)
        .Field("Steering_wheel", &Lever_wheel::Steering_wheel)
        .Field("rangCuaR", &Lever_wheel::rangCuaR)
        .Field("rangCuaL", &Lever_wheel::rangCuaL)
        .Field("rangCuaBox_0", &Lever_wheel::rangCuaBox_0)
        .Field("rangCuaBox_1", &Lever_wheel::rangCuaBox_1)
        .Field("rangCuaBox_2", &Lever_wheel::rangCuaBox_2)
        .Field("Box", &Lever_wheel::Box)
        .Field("Lever_Main", &Lever_wheel::Lever_Main)
        .Field("wheelAngle", &Lever_wheel::wheelAngle)
        .Field("wheelPrevAngle", &Lever_wheel::wheelPrevAngle)
        .Field("temptime", &Lever_wheel::temptime);
}
QE_REGISTER_COMPONENT(Lever_wheel, "Lever_wheel");

namespace {
// Depth is ignored. A missing object gives 0, which Start turns into a ratio of 0.
float Distance2D(const qe::GameObject* a, const qe::GameObject* b) {
    if (!a || !b) return 0;
    const qe::Vec3 p = a->transform().position(), q = b->transform().position();
    return std::hypot(p.x - q.x, p.y - q.y);
}
}  // namespace

void Lever_wheel::Start() {
    // Replaces a maxAngle set through Describe, whereas minAngle keeps its described value.
    maxAngle = kFullTurn;
    disAB = Distance2D(down.Get(), up.Get());
    disALeverB = Distance2D(down.Get(), Lever.Get());
    // With the markers 4 apart and the platform 1 from down, the ratio is 0.25 and the wheel
    // starts at 180 degrees. Markers that coincide give 0 instead of a division by zero.
    tlLever = disAB > 0 ? std::clamp(disALeverB / disAB, 0.0f, 1.0f) : 0;
    LevelParts::Keep(Lever_Main.Get(), transform());
    LevelParts::Keep(Box.Get(), transform());
    wheelAngle = tlLever * maxAngle;
    drag_.factor = kTurnFactor;
    Redraw();
}

void Lever_wheel::OnPointerDown(qe::PointerEventData& e) {
    drag_.Press(qe::InputSystem::ScreenPointOf(gameObject()), e.position);
    wheelPrevAngle = drag_.wheelPrevAngle;
}

void Lever_wheel::OnDrag(qe::PointerEventData& e) {
    Follow(e.position);
}

void Lever_wheel::OnPointerUp(qe::PointerEventData& e) {
    // Applies the lift position too, so movement since the last drag event still counts.
    Follow(e.position);
    if (AudioManager* am = AudioManager::Instance) am->muteAudioWheel(false);
}

void Lever_wheel::OnDisable() {
    if (AudioManager* am = AudioManager::Instance) am->muteAudioWheel(false);
}

void Lever_wheel::Follow(qe::Vec2 pointer) {
    // The public fields hold the real state, so limits and angle are copied in before each move
    // and the results copied back after it.
    drag_.minAngle = minAngle;
    drag_.maxAngle = maxAngle;
    drag_.wheelAngle = wheelAngle;
    drag_.Move(pointer);
    wheelAngle = drag_.wheelAngle;
    wheelPrevAngle = drag_.wheelPrevAngle;
    Redraw();
}

void Lever_wheel::Redraw() {
    // These parts turn against the two below, by the full angle rather than the clamped fraction.
    for (auto* g : {&Steering_wheel, &rangCuaL, &rangCuaBox_0, &rangCuaBox_2})
        if (qe::GameObject* go = g->Get()) go->transform().SetLocalRotation(-wheelAngle);
    for (auto* g : {&rangCuaR, &rangCuaBox_1})
        if (qe::GameObject* go = g->Get()) go->transform().SetLocalRotation(wheelAngle);
    temptime = maxAngle > 0 ? std::clamp(wheelAngle / maxAngle, 0.0f, 1.0f) : 0;
    qe::GameObject* platform = Lever.Get();
    qe::GameObject* a = down.Get();
    qe::GameObject* b = up.Get();
    if (!platform || !a || !b) return;
    // The markers are read again at each redraw, so the platform follows them if they have moved.
    // From (0, 0) to (4, 2) at 180 of 720 degrees it lands on (1, 0.5), keeping its own z.
    const qe::Vec3 p = a->transform().position(), q = b->transform().position();
    const qe::Vec3 now = platform->transform().position();
    platform->transform().SetPosition({p.x + (q.x - p.x) * temptime, p.y + (q.y - p.y) * temptime, now.z});
}

}  // namespace quillo
