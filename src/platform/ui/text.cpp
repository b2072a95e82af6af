/*
 * Renders a string once into a white texture and draws that texture, coloured by DrawColor, until
 * something it was built from changes. Draw compares text, font, pixel size, wrap width and column
 * with the stored build values, and rebuilds on a difference or under a new renderer generation.
 * Colour and position are not compared, so fading or moving text needs no rebuild.
 */
#include "platform/ui/text.hpp"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/font_library.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Text, "Text");

void Text::Describe(Describer<Text>& d) {
    d.Base("Graphic");
    d.Field("text", &Text::text);
    d.Field("font", &Text::font);
    d.Field("fontSize", &Text::fontSize);
    d.Field("alignment", &Text::alignment);
    d.Field("wrap", &Text::wrap);
    d.Op("SetText", &Text::SetText);
}

void Text::Release() {
    RenderSystem* rs = RenderSystem::Instance();
    // A texture of an earlier generation went away with its renderer, so destroying it here would
    // free it twice; only the pointer is dropped.
    if (texture_ && rs && rs->generation() == generation_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    texW_ = texH_ = 0;
}

void Text::OnDestroy() {
    Release();
}

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    SDL_FRect r = rt->ScreenRect();
    const Vec2 ppu = rt->PixelsPerUnit();
    // Glyphs are rasterised at their final screen size, so the texture is drawn unscaled: fontSize
    // 24 at 1.5 pixels per unit gives 36.
    const int pixels = std::max(1, int(std::lround(float(fontSize) * ppu.y)));
    const int wrapPx = wrap ? std::max(1, int(r.w)) : 0;
    // Alignment values run three to a row: 5 is column 2 (right), row 1 (middle).
    const int col = int(alignment) % 3;
    if (generation_ != ctx.render.generation()) {
        texture_ = nullptr;  // freed with the old renderer
        builtText_.clear();
    }
    if (!texture_ || builtText_ != text || builtFont_ != font || builtPixels_ != pixels ||
        builtWrap_ != wrapPx || builtAlign_ != col) {
        Release();
        builtText_ = text;
        builtFont_ = font;
        builtPixels_ = pixels;
        builtWrap_ = wrapPx;
        builtAlign_ = col;
        generation_ = ctx.render.generation();
        TTF_Font* f = FontLibrary::Get(font, pixels);
        // A failed build leaves texture_ null, so the next Draw tries again.
        if (!f) return;
        // Set on each build because the font is shared through the library's cache and may still
        // carry another text's alignment.
        TTF_SetFontWrappedAlign(f, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapPx > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapPx))
                                    : TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (!s) return;
        texture_ = SDL_CreateTextureFromSurface(ctx.render.renderer(), s);
        texW_ = s->w;
        texH_ = s->h;
        SDL_FreeSurface(s);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        ++rebuilds_;
    }
    if (!texture_) return;
    const int row = int(alignment) / 3;
    const float w = float(texW_), h = float(texH_);
    // Text larger than the rect is not shrunk; when centred it sticks out equally on both sides.
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - h) * 0.5f : r.y + r.h - h;
    // Whole pixel positions keep the glyphs from being blurred by filtering.
    ctx.render.DrawTexture(texture_, nullptr, {std::round(x), std::round(y), w, h}, DrawColor(ctx.alpha));
}

}  // namespace qe
