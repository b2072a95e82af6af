#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/sprite.hpp"
#include "platform/ui/graphic.hpp"

namespace qe {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when none is set) stretched over its rect.
// Filled images show fillAmount of themselves: Horizontal from the left (origin
// 0) or right (1); Vertical from the bottom (0) or top (1); Radial360 sweeping
// from the bottom (0), right (1), top (2) or left (3), clockwise by default.
class Image final : public Graphic {
  public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    float GetFillAmount() const { return fillAmount; }
    void SetSprite(std::string name) { sprite = std::move(name); }

    // The drawn shape in screen space (tests and hit checks).
    void BuildGeometry(const SDL_FRect& rect, std::vector<SDL_Vertex>& verts, std::vector<int>& indices,
                       SDL_Color color);
    void Draw(UiDrawContext& ctx) override;
    static void Describe(Describer<Image>& d);

  private:
    const Sprite& CurrentSprite();
    Sprite cached_;
    std::string cachedName_;
    uint64_t cachedGeneration_ = 0;
};

}  // namespace qe

QE_ENUM_NAMES(qe::ImageType, "Simple", "Filled");
QE_ENUM_NAMES(qe::FillMethod, "Horizontal", "Vertical", "Radial360");
