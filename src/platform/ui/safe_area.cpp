/*
 * Puts the RectTransform's anchors on a normalised rectangle from the shared override or from
 * settings, and zeroes position and size so the rect matches the anchors exactly. It is applied at
 * Start and again in each LateUpdate, so a new override needs no notification, and other writes to
 * these four fields do not last.
 */
#include "platform/ui/safe_area.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(SafeArea, "SafeArea");

void SafeArea::SetOverride(const SDL_FRect* r) {
    hasOverride_ = r != nullptr;
    if (r) override_ = *r;
}

SDL_FRect SafeArea::Normalized() {
    if (hasOverride_) return override_;
    const Json& render = Settings::Section("render");
    auto it = render.find("safeArea");
    if (it == render.end()) return {0, 0, 1, 1};
    const Json& a = *it;
    bool ok = a.is_array() && a.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) ok = a[i].is_number();
    SDL_FRect r{0, 0, 1, 1};
    if (ok) r = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    // The sums get a little slack for float rounding. A rect that fails is replaced whole, not
    // trimmed.
    if (!ok || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > 1.0001f || r.y + r.h > 1.0001f) {
        static bool reported = false;
        if (!reported)
            LogError(
                "settings: render.safeArea must be [x, y, w, h] fractions inside 0..1; using the full "
                "screen");
        reported = true;
        return {0, 0, 1, 1};
    }
    return r;
}

void SafeArea::Apply() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    SDL_FRect r = Normalized();
    // The rect counts y from the top, anchors from the bottom: y 0.1 with h 0.7 gives anchors 0.2
    // to 0.9.
    rt->anchorMin = {r.x, 1.0f - (r.y + r.h)};
    rt->anchorMax = {r.x + r.w, 1.0f - r.y};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

}  // namespace qe
