/*
 * Turns the droplets of one kind into a single textured rectangle per frame. Submit collects their
 * screen positions, BuildField sums a falloff per droplet into a float grid, thresholds it and
 * writes packed pixels, and the result goes into a reused streaming texture that is queued as a
 * custom draw. FieldScale has to give the same answer in BuildField and Submit, because one sizes
 * the grid with it and the other stretches the grid back to screen size.
 */
#include "platform/render/liquid_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/liquid_droplet.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl_color.hpp"

namespace qe {

QE_REGISTER_COMPONENT(LiquidRenderer, "LiquidRenderer");

namespace {
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void LiquidRenderer::Describe(Describer<LiquidRenderer>& d) {
    d.Base("WorldRenderer");
    d.Field("kind", &LiquidRenderer::kind);
    d.Field("color", &LiquidRenderer::color);
    d.Field("influenceRadius", &LiquidRenderer::influenceRadius);
    d.Field("threshold", &LiquidRenderer::threshold);
    d.Field("edgeSoftness", &LiquidRenderer::edgeSoftness);
    d.Field("resolutionScale", &LiquidRenderer::resolutionScale);
    d.Field("surfaceColor", &LiquidRenderer::surfaceColor);
    d.Field("surfaceWidth", &LiquidRenderer::surfaceWidth);
    d.Field("deepColor", &LiquidRenderer::deepColor);
    d.Field("deepDepth", &LiquidRenderer::deepDepth);
}

// Destroying an SDL renderer frees its textures too, so the texture is destroyed here only while
// the generation that created it is still running; otherwise the pointer is just dropped.
void LiquidRenderer::OnDestroy() {
    RenderSystem* rs = RenderSystem::Instance();
    if (texture_ && rs && rs->generation() == generation_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool LiquidRenderer::BuildField(const std::vector<Vec2>& centres, float radiusPx, Vec2 screen, int& outW,
                                int& outH, Vec2& origin, std::vector<uint32_t>& rgba) const {
    if (centres.empty() || radiusPx <= 0) return false;
    // The bounds start inside out, so droplets wholly off one side leave an empty box: all of them
    // right of a 540 wide screen gives minX = maxX = 540 and the call returns false.
    float minX = screen.x, minY = screen.y, maxX = 0, maxY = 0;
    for (Vec2 c : centres) {
        minX = std::min(minX, c.x - radiusPx);
        minY = std::min(minY, c.y - radiusPx);
        maxX = std::max(maxX, c.x + radiusPx);
        maxY = std::max(maxY, c.y + radiusPx);
    }
    minX = std::max(0.0f, std::floor(minX));
    minY = std::max(0.0f, std::floor(minY));
    maxX = std::min(screen.x, std::ceil(maxX));
    maxY = std::min(screen.y, std::ceil(maxY));
    if (maxX <= minX || maxY <= minY) return false;

    const float scale = FieldScale(radiusPx);
    const int w = std::max(1, int(std::ceil((maxX - minX) * scale)));
    const int h = std::max(1, int(std::ceil((maxY - minY) * scale)));
    std::vector<float>& field = field_;
    field.assign(size_t(w) * size_t(h), 0.0f);
    const float r = radiusPx * scale, r2 = r * r;
    for (Vec2 c : centres) {
        const float cx = (c.x - minX) * scale, cy = (c.y - minY) * scale;
        const int x0 = std::max(0, int(cx - r)), x1 = std::min(w - 1, int(cx + r));
        const int y0 = std::max(0, int(cy - r)), y1 = std::min(h - 1, int(cy + r));
        for (int y = y0; y <= y1; ++y) {
            const float dy = (float(y) + 0.5f - cy);
            float* row = field.data() + size_t(y) * size_t(w);
            for (int x = x0; x <= x1; ++x) {
                const float dx = (float(x) + 0.5f - cx);
                // The falloff is 1 at the centre and 0 at the radius. At 0.6 of the radius it is
                // (1 - 0.36)^2 = 0.41, below the default threshold of 0.45, but two droplets
                // meeting there add up to 0.82, so the surface bridges them.
                const float q = 1.0f - (dx * dx + dy * dy) / r2;
                if (q > 0) row[x] += q * q;
            }
        }
    }
    SDL_Color c = ToSdl(color);
    const float lo = threshold - edgeSoftness, hi = threshold + edgeSoftness;
    rgba.assign(field.size(), 0u);
    // Field pixels per world unit, for the shading's sizes.
    const float fpu = influenceRadius > 1e-4f ? r / influenceRadius : 0.0f;
    const bool shaded = surfaceColor.a > 0 || deepColor.a > 0;
    // With a field radius of 10 pixels for 0.25 units there are 40 rows per unit, so the default
    // line takes 2 rows and the default depth 40. The minimum of one row keeps the division by
    // deepRows defined.
    const float lineRows = std::max(1.0f, surfaceWidth * fpu);
    const float deepRows = std::max(1.0f, deepDepth * fpu);
    // Rows each column has been inside the liquid, counting down from its surface.
    std::vector<float>& depth = depth_;
    if (shaded) depth.assign(size_t(w), 0.0f);
    for (size_t i = 0; i < field.size(); ++i) {
        float f = field[i];
        if (f <= lo) {
            // A gap ends the column's run, so liquid further down starts again with its own
            // surface line.
            if (shaded) depth[i % size_t(w)] = 0;
            continue;
        }
        // Smoothstep across the edge: with the defaults lo is 0.37 and hi 0.53, so a field of 0.41
        // gives t = 0.25 and about 0.16 of the alpha. Zero softness makes lo and hi equal and
        // leaves a hard edge.
        float t = hi > lo ? std::clamp((f - lo) / (hi - lo), 0.0f, 1.0f) : (f >= threshold ? 1.0f : 0.0f);
        t = t * t * (3 - 2 * t);
        Color px = color;
        if (shaded) {
            // Whole rows, so a column along a soft side edge is as deep as its neighbours
            // and the light line stays on the top.
            float& d = depth[i % size_t(w)];
            d += 1.0f;
            if (deepColor.a > 0) px = Mix(px, deepColor, std::min(1.0f, d / deepRows));
            // Full strength over the line's rows, fading out over the next one.
            if (surfaceColor.a > 0 && d <= lineRows + 1.0f)
                px = Mix(px, surfaceColor, std::clamp(lineRows + 1.0f - d, 0.0f, 1.0f));
        }
        const SDL_Color sc = shaded ? ToSdl(px) : c;
        Uint8 a = Uint8(float(sc.a) * t + 0.5f);
        // SDL_PIXELFORMAT_ABGR8888 packs R in the low byte.
        rgba[i] = Uint32(sc.r) | (Uint32(sc.g) << 8) | (Uint32(sc.b) << 16) | (Uint32(a) << 24);
    }
    outW = w;
    outH = h;
    origin = {minX, minY};
    return true;
}

float LiquidRenderer::FieldScale(float radiusPx) const {
    float scale = std::clamp(resolutionScale, 0.1f, 1.0f);
    // A 25 pixel radius at scale 0.5 would span 12.5 field pixels, so the scale drops to 10 / 25 =
    // 0.4. The lower limit of 0.1 wins over the cap: a 200 pixel radius still spans 20.
    if (radiusPx * scale > kMaxFieldRadius) scale = std::max(0.1f, kMaxFieldRadius / radiusPx);
    return scale;
}

void LiquidRenderer::Submit(RenderQueue& queue) {
    RenderSystem* rs = RenderSystem::Instance();
    if (!rs || !rs->renderer()) return;
    std::vector<Vec2> centres;
    for (LiquidDroplet* d : LiquidDroplet::Active())
        if (d->kind == kind) centres.push_back(queue.ToScreen(d->transform().position().xy()));
    int w = 0, h = 0;
    Vec2 origin;
    if (!BuildField(centres, influenceRadius * queue.PixelsPerUnit(), queue.screenSize(), w, h, origin,
                    pixels_))
        return;
    if (generation_ != rs->generation()) texture_ = nullptr;  // the old renderer took it along
    // The texture only grows, so a changing spread of droplets doesn't recreate it every frame;
    // each frame fills just its top left w by h pixels.
    if (!texture_ || texW_ < w || texH_ < h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texW_ = std::max(w, texW_);
        texH_ = std::max(h, texH_);
        texture_ = SDL_CreateTexture(rs->renderer(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     texW_, texH_);
        generation_ = rs->generation();
        if (!texture_) {
            LogError(std::string("render: liquid texture failed: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    SDL_Rect area{0, 0, w, h};
    SDL_UpdateTexture(texture_, &area, pixels_.data(), w * 4);
    const float scale = FieldScale(influenceRadius * queue.PixelsPerUnit());
    // The size comes from w and h, which were rounded up, and not from the bounds, so field pixels
    // keep their exact scale on screen.
    SDL_FRect dst{origin.x, origin.y, float(w) / scale, float(h) / scale};
    SDL_Texture* tex = texture_;
    const float u1 = float(w) / float(texW_), v1 = float(h) / float(texH_);
    // Runs later, inside RenderQueue::Draw, so the texture must live until then; everything else
    // it needs is copied in.
    queue.Custom(Key(), [tex, dst, u1, v1](SDL_Renderer* r) {
        SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex v[4] = {{{dst.x, dst.y}, white, {0, 0}},
                                 {{dst.x + dst.w, dst.y}, white, {u1, 0}},
                                 {{dst.x + dst.w, dst.y + dst.h}, white, {u1, v1}},
                                 {{dst.x, dst.y + dst.h}, white, {0, v1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, tex, v, 4, idx, 6);
    });
}

}  // namespace qe
