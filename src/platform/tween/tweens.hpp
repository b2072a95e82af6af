#pragma once
#include <functional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_target.hpp"

// Builders: each makes a tween, hands it to TweenManager and returns it for
// chaining. Start values are read when the tween starts (its first update,
// after any delay), so a tween built now follows where the target is by then.
namespace qe::Tweens {

// World position.
TweenPtr Move(Transform& t, Vec3 to, float duration);
TweenPtr MoveX(Transform& t, float to, float duration);
TweenPtr MoveY(Transform& t, float to, float duration);
TweenPtr LocalMove(Transform& t, Vec3 to, float duration);
// Local scale.
TweenPtr Scale(Transform& t, Vec3 to, float duration);
TweenPtr Scale(Transform& t, float to, float duration);
// World rotation in degrees, the short way round (350 -> 10 passes 0).
TweenPtr Rotate(Transform& t, float toDeg, float duration);
TweenPtr LocalRotate(Transform& t, float toDeg, float duration);
// Hops from the world position to end: each hop is a parabola peaking `height`
// above the straight line (world y), every hop taking the same time.
TweenPtr Jump(Transform& t, Vec3 end, float height, int jumps, float duration);
// Straight lines from the world position through the points, at constant speed.
TweenPtr Path(Transform& t, std::vector<Vec3> points, float duration);
// Any float: fill amount, slider value, scroll position. The target (optional)
// only ties the tween's life to that object or component and lets Kill find it.
TweenPtr Value(TweenTarget target, float from, float to, float duration, std::function<void(float)> setter);

// Shortcuts to TweenManager.
int Kill(const TweenTarget& target, bool complete = false);
int KillAll(GameObject& obj, bool complete = false);

}  // namespace qe::Tweens
