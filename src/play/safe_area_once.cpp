/*
 * Turns the normalized safe area into anchors for this object's rectangle as it wakes, either
 * shifting a top strip or filling the whole area.
 */
#include "play/safe_area_once.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(SafeAreaOnce, "SafeAreaOnce");

void SafeAreaOnce::Awake() {
    qe::RectTransform* rt = gameObject().GetComponent<qe::RectTransform>();
    if (!rt) return;
    // Fractions from the top left; anchors count from the bottom left.
    const SDL_FRect r = qe::SafeArea::Normalized();
    if (topOnly) {
        // Both anchors move by the same fraction, which keeps the height: with r.y = 0.05 an
        // anchor at 1 goes to 0.95.
        rt->anchorMin.y -= r.y;
        rt->anchorMax.y -= r.y;
        return;
    }
    // Flips the vertical axis: r.y = 0.05 and r.h = 0.9 give anchors from 0.05 to 0.95.
    rt->anchorMin = {r.x, 1.0f - (r.y + r.h)};
    rt->anchorMax = {r.x + r.w, 1.0f - r.y};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

}  // namespace quillo
