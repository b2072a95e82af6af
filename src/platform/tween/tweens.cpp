/*
 * Builds tweens as two nested closures. Each builder gives Start a starter that reads the current
 * value when it is run and returns an applier, which takes raw time and eased progress and writes
 * the blended value to the target. The closures hold raw Transform pointers, so they depend on the
 * TweenTarget made from the same object to tell when that object is lost. Kill and KillAll go to
 * the same TweenManager that Start adds to.
 */
#include "platform/tween/tweens.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween_manager.hpp"

namespace qe::Tweens {

namespace {

// Pinned at the ends, so the completing frame lands on the exact end value.
float Blend(float a, float b, float e) {
    // The formula alone can miss b by a rounding step at e = 1. Only exact 0 and 1 are pinned: an
    // ease that leaves that range extrapolates, so 0 to 10 at e = 1.1 gives 11.
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return a + (b - a) * e;
}
Vec3 Blend(Vec3 a, Vec3 b, float e) {
    return {Blend(a.x, b.x, e), Blend(a.y, b.y, e), Blend(a.z, b.z, e)};
}

TweenPtr Start(TweenTarget target, float duration, Tween::Starter starter) {
    return TweenManager::Get().Add(Tween::Create(std::move(target), duration, std::move(starter)));
}

// Turning by the signed shortest difference; the end is written as given.
Tween::Applier TurnApplier(float from, float to, void (Transform::*set)(float), Transform* t) {
    // From 350 to 10 the difference is 20, so halfway writes 360 and the final step writes 10, not
    // 370. The setter is a member pointer so that world and local rotation share this code.
    const float delta = DeltaAngle(from, to);
    return [t, set, from, to, delta](float, float e) {
        (t->*set)(e == 1.0f ? to : (e == 0.0f ? from : from + delta * e));
    };
}

}  // namespace

TweenPtr Move(Transform& tr, Vec3 to, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, to] {
        const Vec3 from = t->position();
        return [t, from, to](float, float e) { t->SetPosition(Blend(from, to, e)); };
    });
}

TweenPtr MoveX(Transform& tr, float to, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, to] {
        const float from = t->position().x;
        return [t, from, to](float, float e) {
            // Read again on every call so y and z keep whatever else was written to them. This
            // lets MoveX and MoveY run on one object at the same time, which two Move tweens could
            // not do.
            Vec3 p = t->position();
            p.x = Blend(from, to, e);
            t->SetPosition(p);
        };
    });
}

TweenPtr MoveY(Transform& tr, float to, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, to] {
        const float from = t->position().y;
        return [t, from, to](float, float e) {
            Vec3 p = t->position();
            p.y = Blend(from, to, e);
            t->SetPosition(p);
        };
    });
}

TweenPtr LocalMove(Transform& tr, Vec3 to, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, to] {
        const Vec3 from = t->localPosition();
        return [t, from, to](float, float e) { t->SetLocalPosition(Blend(from, to, e)); };
    });
}

TweenPtr Scale(Transform& tr, Vec3 to, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, to] {
        const Vec3 from = t->localScale();
        return [t, from, to](float, float e) { t->SetLocalScale(Blend(from, to, e)); };
    });
}

TweenPtr Scale(Transform& t, float to, float duration) {
    return Scale(t, Vec3{to, to, to}, duration);
}

TweenPtr Rotate(Transform& tr, float toDeg, float duration) {
    Transform* t = &tr;
    return Start(tr, duration,
                 [t, toDeg] { return TurnApplier(t->rotation(), toDeg, &Transform::SetRotation, t); });
}

TweenPtr LocalRotate(Transform& tr, float toDeg, float duration) {
    Transform* t = &tr;
    return Start(tr, duration, [t, toDeg] {
        return TurnApplier(t->localRotation(), toDeg, &Transform::SetLocalRotation, t);
    });
}

TweenPtr Jump(Transform& tr, Vec3 end, float height, int jumps, float duration) {
    // Zero is accepted and gives a plain slide with no hop; only negative counts are replaced.
    if (jumps < 0) {
        LogError("Tweens::Jump on \"" + tr.gameObject().name + "\": " + std::to_string(jumps) +
                 " jumps, using 1");
        jumps = 1;
    }
    Transform* t = &tr;
    return Start(tr, duration, [t, end, height, jumps] {
        const Vec3 from = t->position();
        // The hops follow raw time so each lasts the same; the ease shapes the travel.
        return [t, from, end, height, jumps](float raw, float e) {
            Vec3 p = Blend(from, end, e);
            if (jumps > 0 && raw > 0.0f && raw < 1.0f) {
                // With 2 jumps and height 10, raw 0.25 gives phase 0.5 and f 0.5, so 4 * f * (1 -
                // f) is 1 and y gains the full 10. At raw 0.5 f is back to 0 and the hop touches
                // the straight line.
                const float phase = raw * float(jumps);
                const float f = phase - std::floor(phase);
                p.y += height * 4.0f * f * (1.0f - f);
            }
            t->SetPosition(p);
        };
    });
}

TweenPtr Path(Transform& tr, std::vector<Vec3> points, float duration) {
    if (points.empty()) LogError("Tweens::Path on \"" + tr.gameObject().name + "\": no points, it stays put");
    Transform* t = &tr;
    return Start(tr, duration, [t, points = std::move(points)] {
        std::vector<Vec3> pts;
        pts.reserve(points.size() + 1);
        // The start position goes in first, so the list holds one entry even when no points were
        // given.
        pts.push_back(t->position());
        pts.insert(pts.end(), points.begin(), points.end());
        // Cumulative lengths: the eased progress is a share of the distance, not of the points.
        std::vector<float> dist(pts.size(), 0.0f);
        for (size_t i = 1; i < pts.size(); ++i) dist[i] = dist[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
        return [t, pts = std::move(pts), dist = std::move(dist)](float, float e) {
            const float total = dist.back();
            // A path with no points has a single entry and a total of 0, and must leave here
            // because the code below indexes entry 1. An ease that overshoots 1 is held at the
            // last point.
            if (e >= 1.0f || total <= 0.0f) {
                t->SetPosition(pts.back());
                return;
            }
            if (e <= 0.0f) {
                t->SetPosition(pts.front());
                return;
            }
            const float d = e * total;
            // For segments of length 3 and 1, dist is 0, 3, 4. At e = 0.875 d is 3.5, so i stops
            // at 2 and u is 0.5, the middle of the second segment.
            size_t i = 1;
            while (i + 1 < pts.size() && dist[i] < d) ++i;
            const float seg = dist[i] - dist[i - 1];
            // A segment between equal points has no length to divide by, so it counts as finished.
            const float u = seg > 0.0f ? (d - dist[i - 1]) / seg : 1.0f;
            t->SetPosition(Blend(pts[i - 1], pts[i], u));
        };
    });
}

TweenPtr Value(TweenTarget target, float from, float to, float duration, std::function<void(float)> setter) {
    if (!setter) LogError("Tweens::Value: no setter, the tween only keeps time");
    // The return type is spelled out because one branch returns an empty applier and the other a
    // lambda.
    return Start(std::move(target), duration, [from, to, setter = std::move(setter)]() -> Tween::Applier {
        if (!setter) return {};
        return [from, to, setter](float, float e) { setter(Blend(from, to, e)); };
    });
}

int Kill(const TweenTarget& target, bool complete) {
    return TweenManager::Get().Kill(target, complete);
}
int KillAll(GameObject& obj, bool complete) {
    return TweenManager::Get().KillAll(obj, complete);
}

}  // namespace qe::Tweens
