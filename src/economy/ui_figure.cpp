/*
 * Draws a skeleton as textured quads within a UI rectangle, one quad for each slot that has an
 * attachment and a valid sprite. Update advances the animation state and applies the pose, and
 * Draw then reads the bone transforms of that pose, so the sibling SkeletonAnimation serves as
 * data only. The figure is looked up on each call and may be absent, in which case nothing is
 * drawn.
 */
#include "economy/ui_figure.hpp"

#include <SDL.h>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl_color.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/texture_library.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/rect_transform.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(UiFigure, "UiFigure");

void UiFigure::Describe(qe::Describer<UiFigure>& d) {
    d.Base("Graphic");
    d.Field("height", &UiFigure::height).Field("faceRight", &UiFigure::faceRight);
}

qe::SkeletonAnimation* UiFigure::figure() const {
    return gameObject().GetComponent<qe::SkeletonAnimation>();
}

void UiFigure::Awake() {
    if (qe::SkeletonAnimation* sa = figure()) sa->SetEnabled(false);
}

void UiFigure::Update() {
    qe::SkeletonAnimation* sa = figure();
    if (!sa) return;
    // Checked every frame because other code may enable the component again after Awake, and it
    // would then draw the figure too.
    if (sa->enabled()) sa->SetEnabled(false);
    qe::AnimationState* state = sa->state();
    if (!sa->skeleton() || !state) return;
    state->Update(qe::Time::deltaTime() * sa->timeScale);
    sa->ApplyNow();
}

void UiFigure::Draw(qe::UiDrawContext& ctx) {
    qe::RectTransform* rt = rectTransform();
    qe::SkeletonAnimation* sa = figure();
    // Height is the divisor below, so zero, negative and NaN values draw nothing.
    if (!rt || !sa || !(height > 0)) return;
    qe::Skeleton* sk = sa->skeleton();
    if (!sk) return;
    const SDL_FRect r = rt->ScreenRect();
    // A rectangle 100 pixels high with height 1.25 gives 80 pixels per unit, so a point at y 0.5
    // lands 40 pixels above the bottom edge.
    const float k = r.h / height;  // screen pixels per skeleton unit
    const float ox = r.x + r.w * 0.5f, oy = r.y + r.h;
    const float flip = faceRight ? -1.0f : 1.0f;  // the art faces left
    const qe::Color base = DrawColor(ctx.alpha);
    for (const qe::Slot& slot : sk->slots()) {
        const qe::RegionAttachment* a = slot.attachment;
        if (!a) continue;
        qe::Sprite sprite = qe::Sprite::Named(a->region);
        if (!sprite.valid()) continue;
        // The attachment's own offset, rotation and scale apply first, then the bone's world pose.
        const qe::Pose2D m = sk->bones()[size_t(slot.bone)].world *
                             qe::Pose2D::From({a->x, a->y}, a->rotation, {a->scaleX, a->scaleY});
        const float hw = a->width * 0.5f, hh = a->height * 0.5f;
        const qe::Vec2 corners[4] = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}),
                                     m.Apply({-hw, hh})};
        float u0, v0, u1, v1;
        sprite.Uvs(u0, v0, u1, v1);
        // Corners run from bottom left and skeleton y points up, while v grows downward in the
        // texture, so the two lower corners take v1.
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
        const qe::Color c{base.r * sk->color.r * slot.color.r, base.g * sk->color.g * slot.color.g,
                          base.b * sk->color.b * slot.color.b, base.a * sk->color.a * slot.color.a};
        const SDL_Color sc = qe::ToSdl(c);
        if (sc.a == 0) continue;
        SDL_Vertex v[4];
        // Screen y grows downward, hence the minus; flip mirrors x about the rectangle's middle.
        for (int i = 0; i < 4; ++i)
            v[i] = {{ox + corners[i].x * k * flip, oy - corners[i].y * k}, sc, {us[i], vs[i]}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        ctx.render.DrawGeometry(sprite.region->texture, v, 4, idx, 6);
    }
}

}  // namespace quillo
