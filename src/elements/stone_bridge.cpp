/*
 * Breaks the bridge once, by two routes: a press calls BreakStoneBirdge directly, while contacts
 * go through Touched, which schedules the same method by name. Whichever arrives first sets
 * broken_, and later calls return without effect.
 */
#include "elements/stone_bridge.hpp"

#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/random.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void StoneBridge::Describe(qe::Describer<StoneBridge>& d) {
    // Touched and BreakStoneBirdge use this same string to schedule, query and cancel the call, so
    // the spelling has to change everywhere together.
    d.Field("fxBreak", &StoneBridge::fxBreak).Op("BreakStoneBirdge", &StoneBridge::BreakStoneBirdge);
}
QE_REGISTER_COMPONENT(StoneBridge, "StoneBridge");

void StoneBridge::OnPointerDown(qe::PointerEventData&) {
    BreakStoneBirdge();
}

void StoneBridge::Touched(qe::Collider2D& other) {
    if (broken_ || !other.gameObject().CompareTag(Keysave::player)) return;
    // The first scheduled break decides, so one pending break is enough.
    if (!IsInvoking("BreakStoneBirdge")) Invoke("BreakStoneBirdge", kBreakDelay);
}

void StoneBridge::OnTriggerEnter2D(qe::Collider2D& other) {
    Touched(other);
}
void StoneBridge::OnTriggerStay2D(qe::Collider2D& other) {
    Touched(other);
}
void StoneBridge::OnTriggerExit2D(qe::Collider2D& other) {
    Touched(other);
}

void StoneBridge::BreakStoneBirdge() {
    if (broken_) return;
    broken_ = true;
    CancelInvoke("BreakStoneBirdge");
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->ZQ_GP_Broken_lavar);
    // Debris goes under the bridge's parent, so it is not a child of the object destroyed at the
    // end.
    qe::Transform* parent = transform().parent();
    std::vector<qe::Vec3> spots;
    // Positions are copied first, so the loop that creates objects does not walk the live child
    // list.
    for (qe::Transform* child : transform().children()) spots.push_back(child->position());
    for (const qe::Vec3& at : spots) {
        if (fxBreak.empty()) break;
        qe::GameObject* fx = qe::Resources::Instantiate(fxBreak, parent);
        if (!fx) {
            qe::LogError("StoneBridge \"" + gameObject().name + "\": no debris \"" + fxBreak +
                         "\": " + qe::Resources::LastError());
            // Each spot uses the same template name, so the first failure ends the loop with one
            // log entry. The bridge is still removed below.
            break;
        }
        fx->transform().SetPosition(at);
        fx->transform().SetRotation(0);
        fx->SetLayer(kDebrisLayer);
        if (auto* rb = fx->GetComponent<qe::Rigidbody2D>()) {
            rb->velocity = {qe::Random::Range(-1.0f, 1.0f), qe::Random::Range(0.0f, 1.5f)};
            rb->angularVelocity = qe::Random::Range(-180.0f, 180.0f);
        }
        qe::Destroy(fx, kDebrisLife);
    }
    qe::Destroy(&gameObject());
}

}  // namespace quillo
