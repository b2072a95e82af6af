/*
 * Throws a fan of short-lived sprite objects and moves them frame by frame without physics. Play
 * creates the objects and appends them to bits_, so a second burst can start while the first still
 * flies. Update moves, fades and finally destroys them, and OnDisable destroys whatever is left.
 */
#include "elements/chest_burst.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/time.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ChestBurst, "ChestBurst");

void ChestBurst::Describe(qe::Describer<ChestBurst>& d) {
    d.Field("coinSprite", &ChestBurst::coinSprite)
        .Field("sparkleSprite", &ChestBurst::sparkleSprite)
        .Field("count", &ChestBurst::count)
        .Field("speed", &ChestBurst::speed)
        .Field("gravity", &ChestBurst::gravity)
        .Field("lifetime", &ChestBurst::lifetime)
        .Field("orderInLayer", &ChestBurst::orderInLayer)
        .Op("Play", &ChestBurst::Play);
}

void ChestBurst::Play() {
    if (!isActiveAndEnabled()) return;
    // A negative count becomes 0 and the loop does not run; 40 is the upper limit.
    const int n = std::clamp(count, 0, 40);
    const qe::Vec3 origin = transform().position();
    for (int i = 0; i < n; ++i) {
        // A fixed fan from 35 to 145 degrees, speeds varied by a fixed pattern: the
        // same every time and no draw from the game's random source.
        const float t = n > 1 ? float(i) / float(n - 1) : 0.5f;
        // With 12 pieces, i = 0 leaves at 35 degrees and i = 11 at 145. A single piece has t = 0.5
        // and goes straight up at 90.
        const float angle = (35.0f + 110.0f * t) * 3.14159265f / 180.0f;
        // (i * 7) % 5 runs 0, 2, 4, 1, 3, so neighbours differ in speed. The factor stays between
        // 0.75 and 1; i = 1 gives 0.875.
        const float v = speed * (0.75f + 0.25f * float((i * 7) % 5) / 4.0f);
        const bool sparkle = i % 3 == 1;
        qe::GameObject* go = qe::GameObject::Create(sparkle ? "BurstSparkle" : "BurstCoin");
        // The piece becomes a sibling of this object, not a child, so OnDisable has to destroy it
        // explicitly.
        go->transform().SetParent(transform().parent());
        go->transform().SetPosition({origin.x, origin.y + 0.45f, origin.z});
        auto* sr = go->AddComponent<qe::SpriteRenderer>();
        sr->sprite = sparkle ? sparkleSprite : coinSprite;
        sr->orderInLayer = orderInLayer;
        const float scale = sparkle ? 0.7f : 0.8f;
        go->transform().SetLocalScale({scale, scale, 1});
        bits_.push_back({qe::Ref<qe::GameObject>(go),
                         {std::cos(angle) * v, std::sin(angle) * v},
                         0,
                         (i % 2 ? 1.0f : -1.0f) * 240.0f,
                         scale});
    }
}

void ChestBurst::Update() {
    const float dt = qe::Time::deltaTime();
    for (Bit& b : bits_) {
        qe::GameObject* go = b.go.Get();
        if (!go) continue;
        b.age += dt;
        b.velocity.y -= gravity * dt;
        qe::Vec3 p = go->transform().position();
        go->transform().SetPosition({p.x + b.velocity.x * dt, p.y + b.velocity.y * dt, p.z});
        go->transform().SetLocalRotation(go->transform().localRotation() + b.spin * dt);
        // Fade out over the second half of its life.
        const float left = std::clamp((lifetime - b.age) / (lifetime / 2.0f), 0.0f, 1.0f);
        // With a lifetime of 0.9, left is 1 until age 0.45, 0.5 at 0.675 and 0 at the end.
        if (auto* sr = go->GetComponent<qe::SpriteRenderer>()) sr->color.a = left;
        if (b.age >= lifetime) qe::Destroy(go);
    }
    // The age test drops a piece in the frame it expires, whether or not its reference is empty
    // yet.
    std::erase_if(bits_, [this](const Bit& b) { return !b.go.Get() || b.age >= lifetime; });
}

void ChestBurst::OnDisable() {
    for (Bit& b : bits_)
        if (qe::GameObject* go = b.go.Get()) qe::Destroy(go);
    bits_.clear();
}

}  // namespace quillo
