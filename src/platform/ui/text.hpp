#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/ui/graphic.hpp"

namespace qe {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label drawn with SDL2_ttf inside its rect. The glyphs are rendered
// once in white at the canvas's pixel size and tinted at draw time, so only
// a change of text, font, size or wrap width makes a new texture.
class Text final : public Graphic {
  public:
    std::string text;
    std::string font;   // asset name under assets/fonts/; empty: the default font
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;

    Text() { raycastTarget = false; }
    void SetText(std::string t) { text = std::move(t); }
    // Pixel size of the rendered text (0, 0 when nothing is drawn).
    Vec2 renderedSize() const { return {float(texW_), float(texH_)}; }
    // Number of times the text texture was made (cache checks).
    int rebuildCount() const { return rebuilds_; }

    void Draw(UiDrawContext& ctx) override;
    void OnDestroy() override;
    static void Describe(Describer<Text>& d);

  private:
    void Release();
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    uint64_t generation_ = 0;
    std::string builtText_, builtFont_;
    int builtPixels_ = 0, builtWrap_ = -1, builtAlign_ = -1;
    int rebuilds_ = 0;
};

}  // namespace qe

QE_ENUM_NAMES(qe::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
