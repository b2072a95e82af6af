/*
 * Turns an object's x within the scroll content into a normalized horizontal position and applies
 * it to the scroll view, at once or by tween. Both ways go through checkDis, which leaves its
 * result in val for the setters to read. The first component to wake becomes the shared instance.
 */
#include "map/scroll_rect_ensure_visible.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace quillo {

ScrollRectEnsureVisible* ScrollRectEnsureVisible::Instance = nullptr;

void ScrollRectEnsureVisible::Describe(qe::Describer<ScrollRectEnsureVisible>& d) {
    d.Field("a", &ScrollRectEnsureVisible::a)
        .Field("b", &ScrollRectEnsureVisible::b)
        .Field("val", &ScrollRectEnsureVisible::val)
        .Field("scroll", &ScrollRectEnsureVisible::scroll);
}
QE_REGISTER_COMPONENT(ScrollRectEnsureVisible, "ScrollRectEnsureVisible");

void ScrollRectEnsureVisible::Awake() {
    if (!Instance) Instance = this;
    if (!scroll) scroll.Reset(gameObject().GetComponent<qe::ScrollRect>());
}

void ScrollRectEnsureVisible::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {
// Position in the scroll content: the markers, nodes and the map character are its children.
float ContentX(qe::GameObject& go) {
    if (auto* rt = go.GetComponent<qe::RectTransform>()) return rt->anchoredPosition.x;
    return go.transform().localPosition().x;
}
}  // namespace

// With a at 100 and b at 1100, an object at 350 gives 0.25. Left of a, or with b not to the right
// of a, the result is 0, which also rules out a division by zero. A missing marker keeps the last
// val.
float ScrollRectEnsureVisible::checkDis(qe::GameObject& p) {
    qe::GameObject* ga = a.Get();
    qe::GameObject* gb = b.Get();
    if (!ga || !gb) return val;
    const float ax = ContentX(*ga), bx = ContentX(*gb), px = ContentX(p);
    if (px < ax || bx <= ax) {
        val = 0;
    } else {
        val = (px - ax) / (bx - ax);  // not clamped: the scroll view stops at its end
    }
    return val;
}

void ScrollRectEnsureVisible::setTran(qe::GameObject& p) {
    checkDis(p);
    if (qe::ScrollRect* s = scroll.Get()) s->SetHorizontalNormalizedPosition(val);
}

void ScrollRectEnsureVisible::setTranMove(qe::GameObject& p) {
    checkDis(p);
    if (qe::ScrollRect* s = scroll.Get()) {
        // A scroll tween still running would pull against the new one.
        qe::TweenManager::Get().Kill(s);
        qe::UiTweens::HorizontalNormalizedPosition(*s, val, kMoveTime);
    }
}

}  // namespace quillo
