#pragma once
#include <SDL.h>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class RenderSystem;
class RectTransform;
class Canvas;

// What a graphic needs to draw itself in the UI pass.
struct UiDrawContext {
    RenderSystem& render;
    const Canvas& canvas;
    float alpha;  // inherited from canvas groups
};

// Base of drawable UI elements. The raycast target flag makes the element
// catch presses (and block what lies below it).
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplied with color at draw time (button press feedback), not saved.
    Color tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    Color DrawColor(float alpha) const;
    virtual void Draw(UiDrawContext& ctx) = 0;

    void SetColor(Color c) { color = c; }
    static void Describe(Describer<Graphic>& d);
};

}  // namespace qe
