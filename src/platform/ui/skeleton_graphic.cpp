/*
 * Draws a posed skeleton as one textured quad per visible slot, turning skeleton units with y up
 * into screen pixels with y down. Update advances the animation only while the SkeletonAnimation
 * is not active and enabled; Draw just reads the current pose. Awake links a SkeletonAnimation on
 * the same object when none was set.
 */
#include "platform/ui/skeleton_graphic.hpp"

#include "platform/anim/animation_state.hpp"
#include "platform/anim/skeleton.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl_color.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(SkeletonGraphic, "SkeletonGraphic");

void SkeletonGraphic::Describe(Describer<SkeletonGraphic>& d) {
    d.Base("Graphic");
    d.Field("unitSize", &SkeletonGraphic::unitSize);
    d.Field("animation", &SkeletonGraphic::animation);
}

void SkeletonGraphic::Awake() {
    if (!animation) animation.Reset(gameObject().GetComponent<SkeletonAnimation>());
}

void SkeletonGraphic::Update() {
    SkeletonAnimation* a = animation.Get();
    if (!a || a->isActiveAndEnabled()) return;  // an enabled figure advances itself
    AnimationState* state = a->state();
    // Skipped while the state reports that it is raising events, so it is not advanced from within
    // its own callbacks.
    if (!state || !a->skeleton() || state->raisingEvents()) return;
    state->Update(Time::deltaTime() * a->timeScale);
    a->ApplyNow();
}

void SkeletonGraphic::Draw(UiDrawContext& ctx) {
    SkeletonAnimation* a = animation.Get();
    RectTransform* rt = rectTransform();
    Skeleton* sk = a ? a->skeleton() : nullptr;
    if (!sk || !rt) return;
    const SDL_FRect r = rt->ScreenRect();
    // The pivot counts from the bottom but r.y is the top edge: with height 200 and pivot y 0.25,
    // the origin lies 150 pixels below the top.
    const float ox = r.x + r.w * rt->pivot.x, oy = r.y + r.h * (1 - rt->pivot.y);
    // The horizontal factor serves both axes, which keeps the figure's proportions. A unitSize of
    // 100 at 1.5 pixels per canvas unit gives 150 pixels per skeleton unit.
    const float k = unitSize * rt->PixelsPerUnit().x;
    const Color base = DrawColor(ctx.alpha);
    for (const Slot& slot : sk->slots()) {
        const RegionAttachment* at = slot.attachment;
        if (!at) continue;
        const Sprite sprite = Sprite::Named(at->region);
        if (!sprite.valid()) continue;
        // The attachment's own placement is nested in the bone's, so the quad follows the bone.
        const Pose2D m = sk->bones()[size_t(slot.bone)].world *
                         Pose2D::From({at->x, at->y}, at->rotation, {at->scaleX, at->scaleY});
        const float hw = at->width * 0.5f, hh = at->height * 0.5f;
        const Vec2 c[4] = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}), m.Apply({-hw, hh})};
        float u0, v0, u1, v1;
        sprite.Uvs(u0, v0, u1, v1);
        // Corners start at the bottom left with y up, while v0 is the sprite's top edge, so the
        // lower two take v1.
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        const Color tint{base.r * sk->color.r * slot.color.r, base.g * sk->color.g * slot.color.g,
                         base.b * sk->color.b * slot.color.b, base.a * sk->color.a * slot.color.a};
        const SDL_Color col = ToSdl(tint);
        if (col.a == 0) continue;
        verts_.clear();
        for (int i = 0; i < 4; ++i)
            verts_.push_back({{ox + c[i].x * k, oy - c[i].y * k}, col, {uv[i][0], uv[i][1]}});
        indices_.assign({0, 1, 2, 0, 2, 3});
        // Slots are submitted one by one because their sprites may use different textures, and in
        // list order so that later slots cover earlier ones.
        ctx.render.DrawGeometry(sprite.region->texture, verts_.data(), int(verts_.size()), indices_.data(),
                                int(indices_.size()));
    }
}

}  // namespace qe
