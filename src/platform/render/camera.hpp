#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Orthographic 2D camera: orthographicSize is half the visible height in
// world units; it looks at its transform's x, y (rotation is not applied).
// Screen points are pixels from the top left, y down. With fitWidth set, a
// screen narrower than fitWidth : 2 * orthographicSize shows more height
// instead, so that width stays fully in view on every phone shape; wider
// screens keep the height and show more at the sides.
class Camera final : public Component {
  public:
    float orthographicSize = 5.0f;
    float fitWidth = 0.0f;
    Color backgroundColor{0.12f, 0.14f, 0.2f, 1.0f};

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    float PixelsPerUnit(Vec2 screenSize) const;
    // Half the visible height for a screen size (orthographicSize, or more to fit fitWidth).
    float HalfHeight(Vec2 screenSize) const;
    // Visible world width and height.
    Vec2 ViewSize(Vec2 screenSize) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Describer<Camera>& d);

  private:
    static std::vector<Camera*>& Enabled();
};

}  // namespace qe
