#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class GameObject;
class Graphic;
class RenderSystem;

// A screen-space overlay canvas. Its object's RectTransform fills the
// canvas, which is scaled from the reference resolution: by width and height
// mixed logarithmically by matchWidthOrHeight (0 width, 1 height), or, for
// windows wider than the reference aspect with letterbox on, fitted by height
// into a centred column of the reference aspect. Canvases draw in sortingOrder, and their
// elements in hierarchy order (children over parents, later siblings on top).
class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    bool letterbox = true;

    // Root rectangle on screen (pixels) and the pixels per canvas unit for a screen size.
    static void ComputeRoot(Vec2 screen, Vec2 reference, float match, bool letterbox, SDL_FRect& root,
                            float& scale);
    SDL_FRect rootRect() const;
    float scaleFactor() const;
    // Size in canvas units.
    Vec2 canvasSize() const;
    // Canvas units (y up from the bottom left) to screen pixels (y down from the top left) and back.
    Vec2 CanvasToScreen(Vec2 units) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    bool isRoot() const;

    // Root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();
    // Top-most raycast target under a screen point, or null.
    static GameObject* Raycast(Vec2 screen);
    // Draws every root canvas (registered as the render system's UI pass).
    static void DrawAll(RenderSystem& rs);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Describer<Canvas>& d);

  private:
    struct WalkState {
        float alpha;
        bool blocks;
        bool clipped;
        SDL_FRect clip;
    };
    // Visits active graphics under go in draw order.
    void Walk(GameObject& go, WalkState s,
              const std::function<void(Graphic&, const WalkState&)>& visit) const;
    static std::vector<Canvas*>& Enabled();
    uint64_t enableSeq_ = 0;
};

}  // namespace qe
