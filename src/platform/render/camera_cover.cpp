/*
 * Once per LateUpdate, scales its object uniformly so the current sprite fills the main camera's
 * view, never going below 1.
 */
#include "platform/render/camera_cover.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace qe {

QE_REGISTER_COMPONENT(CameraCover, "CameraCover");

float CameraCover::CoverScale(Vec2 spriteSize, Vec2 view) {
    // Negated tests so that NaN is rejected along with zero and negative sizes.
    if (!(spriteSize.x > 0) || !(spriteSize.y > 0)) return 1.0f;
    // The larger ratio covers both axes: a 4 x 5 sprite in a 6 x 10 view gets max(1, 1.5, 2) = 2.
    return std::max({1.0f, view.x / spriteSize.x, view.y / spriteSize.y});
}

void CameraCover::LateUpdate() {
    Camera* cam = Camera::main();
    SpriteRenderer* sr = gameObject().GetComponent<SpriteRenderer>();
    if (!cam || !sr) return;
    const Sprite& s = sr->CurrentSprite();
    if (!s.valid()) return;
    const float k = CoverScale(s.worldSize(), cam->ViewSize(Screen::size()));
    transform().SetLocalScale({k, k, 1});
}

}  // namespace qe
