#include "elements/star_trail.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(StarTrail, "StarTrail");

void StarTrail::Describe(qe::Describer<StarTrail>& d) {
    d.Field("ghostSprite", &StarTrail::ghostSprite).Field("orderInLayer", &StarTrail::orderInLayer);
}

void StarTrail::EnsureGhosts() {
    for (int i = 0; i < kGhosts; ++i) {
        if (ghosts_[size_t(i)].Get()) continue;
        // Beside the star, not under it: the star's turning must not turn its path.
        qe::GameObject* g = qe::GameObject::Create("StarTrailGhost");
        g->transform().SetParent(transform().parent());
        auto* sr = g->AddComponent<qe::SpriteRenderer>();
        sr->sprite = ghostSprite;
        sr->orderInLayer = orderInLayer;
        g->SetActive(false);
        ghosts_[size_t(i)].Reset(g);
    }
}

void StarTrail::OnEnable() {
    EnsureGhosts();
    last_ = transform().position().xy();
    path_.fill(last_);
    frames_ = 0;
}

void StarTrail::OnDisable() {
    for (auto& r : ghosts_)
        if (qe::GameObject* g = r.Get()) g->SetActive(false);
}

void StarTrail::LateUpdate() {
    const qe::Vec3 here = transform().position();
    const qe::Vec2 p = here.xy(), step = p - last_;
    // The picture's tail is drawn towards -x: turn it to trail the motion.
    if (step.x * step.x + step.y * step.y > 1e-8f)
        transform().SetLocalRotation(std::atan2(step.y, step.x) * 180.0f / 3.14159265f);
    last_ = p;
    // Every second frame the newest point joins the path.
    if (++frames_ % 2 == 0) {
        for (int i = kGhosts - 1; i > 0; --i) path_[size_t(i)] = path_[size_t(i - 1)];
        path_[0] = p;
    }
    for (int i = 0; i < kGhosts; ++i) {
        qe::GameObject* g = ghosts_[size_t(i)].Get();
        if (!g) continue;
        const qe::Vec2 at = path_[size_t(i)];
        const qe::Vec2 d = at - p;
        // Nothing to mark while the star stands still.
        g->SetActive(d.x * d.x + d.y * d.y > 0.0025f);
        g->transform().SetPosition({at.x, at.y, here.z + 0.01f});
        const float k = 1.0f - float(i) / float(kGhosts);
        g->transform().SetLocalScale({0.45f + 0.5f * k, 0.45f + 0.5f * k, 1});
        if (auto* sr = g->GetComponent<qe::SpriteRenderer>()) sr->color.a = 0.85f * k;
    }
}

}  // namespace quillo
