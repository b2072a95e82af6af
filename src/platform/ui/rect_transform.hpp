#pragma once
#include <SDL.h>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class Canvas;

// A UI rectangle placed in its parent's rectangle, in canvas units with y up
// and (0, 0) at the parent's bottom left, as UI layouts are authored.
// The transform's local scale scales the rectangle and its children about the pivot.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Local rectangle (before scaling) and the map from local units to canvas units.
    struct Frame {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    Frame ComputeFrame() const;
    // Size of the rectangle in its own units.
    Vec2 rectSize() const;
    // The rectangle on screen, pixels from the top left.
    SDL_FRect ScreenRect() const;
    Vec2 ScreenCenter() const;
    bool ContainsScreenPoint(Vec2 p) const;
    // Screen pixels per unit of anchoredPosition (canvas scale times parent scales).
    Vec2 PixelsPerUnit() const;
    // The outermost canvas above (or on) this object.
    Canvas* RootCanvas() const;

    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    static void Describe(Describer<RectTransform>& d);
};

}  // namespace qe
