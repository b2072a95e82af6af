#pragma once
#include <SDL.h>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Fits its RectTransform to the safe area of the canvas: settings
// "render.safeArea" [x, y, w, h] as fractions of the canvas from the top left
// (the full canvas on desktop).
class SafeArea final : public Component {
  public:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

    // Normalised safe rect (x, y from the top left); an override wins over settings.
    static SDL_FRect Normalized();
    static void SetOverride(const SDL_FRect* r);
    static void Describe(Describer<SafeArea>&) {}

  private:
    static inline bool hasOverride_ = false;
    static inline SDL_FRect override_{0, 0, 1, 1};
};

}  // namespace qe
