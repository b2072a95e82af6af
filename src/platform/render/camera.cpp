/*
 * Maps between screen pixels and world units for an orthographic view, and keeps the list of
 * enabled cameras that main() picks from. The conversions all go through PixelsPerUnit, which
 * rests on HalfHeight, so the fitWidth rule is applied in one place. The overloads without a
 * screen size pass in Screen::size().
 */
#include "platform/render/camera.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/screen.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Camera, "Camera");

void Camera::Describe(Describer<Camera>& d) {
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("fitWidth", &Camera::fitWidth);
    d.Field("backgroundColor", &Camera::backgroundColor);
}

std::vector<Camera*>& Camera::Enabled() {
    // Built on first call, so it exists by the time any camera registers; the pointers are not
    // owned.
    static std::vector<Camera*> cams;
    return cams;
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    auto& cams = Enabled();
    for (Camera* c : cams)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

// With size 5 and fitWidth 9, a 1080 x 2400 screen gives 0.5 * 9 * 2400 / 1080 = 10, while 1920 x
// 1080 stays at 5.
float Camera::HalfHeight(Vec2 screenSize) const {
    // The floor keeps PixelsPerUnit from dividing by zero; NaN fails the comparison and lands here
    // too.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // A bad width (negative, NaN, absurd) is ignored rather than blowing up the view.
    if (fitWidth > 0 && fitWidth < 1e4f && screenSize.x > 0 && screenSize.y > 0)
        size = std::max(size, 0.5f * fitWidth * screenSize.y / screenSize.x);
    return size;
}

float Camera::PixelsPerUnit(Vec2 screenSize) const {
    return screenSize.y / (2.0f * HalfHeight(screenSize));
}

Vec2 Camera::ViewSize(Vec2 screenSize) const {
    float ppu = PixelsPerUnit(screenSize);
    return {screenSize.x / ppu, screenSize.y / ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 s, Vec2 screenSize) const {
    float ppu = PixelsPerUnit(screenSize);
    Vec2 c = transform().position().xy();
    // Minus on y because screen y grows downward and world y upward.
    return {c.x + (s.x - screenSize.x * 0.5f) / ppu, c.y - (s.y - screenSize.y * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 screenSize) const {
    float ppu = PixelsPerUnit(screenSize);
    Vec2 c = transform().position().xy();
    return {screenSize.x * 0.5f + (w.x - c.x) * ppu, screenSize.y * 0.5f - (w.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    return ScreenToWorld(screen, Screen::size());
}
Vec2 Camera::WorldToScreen(Vec2 world) const {
    return WorldToScreen(world, Screen::size());
}

}  // namespace qe
