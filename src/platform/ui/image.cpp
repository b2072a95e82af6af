/*
 * Turns an image's rect, sprite and fill settings into one triangle list and submits it in a
 * single draw call. Draw works out the colour, has BuildGeometry fill reused buffers and takes the
 * texture from the cached sprite. BuildGeometry emits one quad, cut short for linear fills, or a
 * fan for a partial radial fill. Both rely on CurrentSprite, which looks the sprite up by name
 * only after the name or the renderer generation has changed.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl_color.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Image, "Image");

void Image::Describe(Describer<Image>& d) {
    d.Base("Graphic");
    d.Field("sprite", &Image::sprite);
    d.Field("type", &Image::type);
    d.Field("fillMethod", &Image::fillMethod);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("fillOrigin", &Image::fillOrigin);
    d.Field("fillClockwise", &Image::fillClockwise);
    d.Field("preserveAspect", &Image::preserveAspect);
    d.Op("SetFillAmount", &Image::SetFillAmount);
    d.Op("SetSprite", &Image::SetSprite);
}

const Sprite& Image::CurrentSprite() {
    RenderSystem* rs = RenderSystem::Instance();
    uint64_t gen = rs ? rs->generation() : 0;
    // The generation is part of the key because a sprite's texture belongs to one renderer. A
    // failed lookup is kept as well, until either part of the key changes.
    if (cachedName_ != sprite || cachedGeneration_ != gen) {
        cachedName_ = sprite;
        cachedGeneration_ = gen;
        cached_ = sprite.empty() ? Sprite() : Sprite::Named(sprite);
    }
    return cached_;
}

void Image::BuildGeometry(const SDL_FRect& rect, std::vector<SDL_Vertex>& verts, std::vector<int>& indices,
                          SDL_Color color) {
    verts.clear();
    indices.clear();
    const Sprite& s = CurrentSprite();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s.valid()) s.Uvs(u0, v0, u1, v1);
    SDL_FRect r = rect;
    if (preserveAspect && s.valid()) {
        Vec2 px = s.pixelSize();
        // The smaller ratio makes the sprite fit both ways: 50x50 in a 200x100 rect gives k = 2,
        // so 100x100, moved 50 to the right to centre it.
        float k = std::min(r.w / px.x, r.h / px.y);
        float w = px.x * k, h = px.y * k;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    // Texture coordinates follow from the position inside r, so a partial fill crops the sprite
    // instead of squeezing it. An empty rect maps to u0, v0 rather than dividing by zero.
    auto vert = [&](float x, float y) {
        float tx = r.w > 0 ? (x - r.x) / r.w : 0, ty = r.h > 0 ? (y - r.y) / r.h : 0;
        verts.push_back({{x, y}, color, {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty}});
        return int(verts.size()) - 1;
    };
    // Clamped again here because fillAmount is a public field that can be set without
    // SetFillAmount.
    const float amount = type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f;
    if (amount <= 0) return;
    // A full radial fill takes this path too; neither branch below matches it, so it becomes the
    // whole rect.
    if (type == ImageType::Simple || fillMethod != FillMethod::Radial360 || amount >= 1.0f) {
        float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
        if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                x0 = x1 - r.w * amount;
            else
                x1 = x0 + r.w * amount;
        } else if (type == ImageType::Filled && fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1)
                y1 = y0 + r.h * amount;  // from the top
            else
                y0 = y1 - r.h * amount;
        }
        int a = vert(x0, y0), b = vert(x1, y0), c = vert(x1, y1), d = vert(x0, y1);
        indices = {a, b, c, a, c, d};
        return;
    }
    // Radial: a fan from the centre through the rect's edge, with the corners
    // the sweep passes as exact vertices. Angles in screen space (y down), so
    // increasing angles turn clockwise on screen.
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
    static const float kOrigins[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
    const float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 2 * kPi * amount * (fillClockwise ? 1.0f : -1.0f);
    // Angles are offsets from start, negative when the sweep runs counter-clockwise.
    std::vector<float> angles = {0.0f, sweep};
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    for (float ca : cornerAngles) {
        // The corner's offset along the sweep direction, in [0, 2pi).
        float rel = (ca - start) * (fillClockwise ? 1.0f : -1.0f);
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // The strict bounds leave out a corner lying exactly on the start or end, which is already
        // listed. For a square filled 0.25 clockwise from the top, the top right corner (offset
        // pi/4) is kept and the bottom right (3pi/4) is beyond the sweep of pi/2.
        if (rel > 0 && rel < std::fabs(sweep)) angles.push_back(rel * (fillClockwise ? 1.0f : -1.0f));
    }
    // Triangles join neighbouring entries, so the corners must move in between start and end.
    // Magnitude gives sweep order in both directions.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return std::fabs(a) < std::fabs(b); });
    int centre = vert(cx, cy);
    int prev = -1;
    for (float rel : angles) {
        float a = start + rel;
        float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to the nearer side line. A ray almost parallel to a side gets 1e9
        // for it, so the other side decides: with hw 100 and hh 50, angle 0 gives t = 100.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        int v = vert(cx + dx * t, cy + dy * t);
        if (prev >= 0) indices.insert(indices.end(), {centre, prev, v});
        prev = v;
    }
}

void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    SDL_Color c = ToSdl(DrawColor(ctx.alpha));
    if (c.a == 0) return;
    // Reused between draws: a screen of images allocates nothing per frame.
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> idx;
    BuildGeometry(rt->ScreenRect(), verts, idx, c);
    if (!sprite.empty() && !CurrentSprite().valid()) return;  // a missing sprite draws nothing, not a box
    // Reading cached_ directly works because the CurrentSprite call in the condition has just
    // brought it up to date.
    ctx.render.DrawGeometry(CurrentSprite().valid() ? cached_.region->texture : nullptr, verts.data(),
                            int(verts.size()), idx.data(), int(idx.size()));
}

}  // namespace qe
