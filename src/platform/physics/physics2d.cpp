/*
 * Answers point, circle and ray questions about the Box2D world. An overlap call builds a bounding
 * box; Query collects the fixtures Box2D finds in it, tests them against the exact shape and
 * reduces them to distinct colliders in a stable order. The single-result calls take the front of
 * that list. Raycast instead lets its callback shorten the ray at a hit. While there is no world
 * the answer is empty, and asking does not create one.
 */
#include "platform/physics/physics2d.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_system.hpp"

namespace qe {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A null collider fails. The & 31 keeps the shift inside 32 bits; layer 5 with mask 0x20 gives 1
// and passes.
bool InMask(const Collider2D* c, uint32_t mask) { return c && (mask >> (c->layer() & 31) & 1u); }

size_t ComponentIndex(const Collider2D* c) {
    const auto& comps = c->gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) return i;
    return comps.size();
}

void SortHits(std::vector<Collider2D*>& hits) {
    // Larger ids come first, and the component index breaks a tie between colliders of one object,
    // so ids 7, 9, 7 sort as 9, 7, 7.
    std::sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
        uint64_t ia = a->gameObject().id(), ib = b->gameObject().id();
        if (ia != ib) return ia > ib;
        return ComponentIndex(a) < ComponentIndex(b);
    });
}

template <class Test>
std::vector<Collider2D*> Query(const b2AABB& box, uint32_t mask, Test test) {
    std::vector<Collider2D*> hits;
    auto& sys = PhysicsSystem::Get();
    if (!sys.hasWorld()) return hits;
    struct Cb final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } cb;
    sys.world().QueryAABB(&cb, box);
    for (b2Fixture* f : cb.found) {
        Collider2D* c = ColliderOf(f);
        if (!InMask(c, mask) || !test(f)) continue;
        // A collider built from several fixtures can be found more than once, yet is listed once.
        if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    }
    SortHits(hits);
    return hits;
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, uint32_t mask) {
    b2AABB box;
    // The small margin gives the box some area for the broad phase; TestPoint then decides on the
    // exact point.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    return Query(box, mask, [p](b2Fixture* f) { return f->TestPoint({p.x, p.y}); });
}

Collider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t mask) {
    auto hits = OverlapPointAll(p, mask);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform at;
    at.Set({center.x, center.y}, 0);
    return Query(box, mask, [&](b2Fixture* f) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, at, f->GetBody()->GetTransform())) return true;
        return false;
    });
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
    auto hits = OverlapCircleAll(center, radius, mask);
    return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    RaycastHit2D hit;
    auto& sys = PhysicsSystem::Get();
    Vec2 dir = direction.Normalized();
    // A zero direction has no ray to follow, so it counts as a miss, as does having no world.
    if (!sys.hasWorld() || dir.LengthSq() == 0) return hit;
    if (distance < 0) distance = 1000;
    if (distance == 0) return hit;
    struct Cb final : b2RayCastCallback {
        uint32_t mask = 0;
        RaycastHit2D* hit = nullptr;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(c, mask)) return -1;  // ignore and go on
            hit->collider = c;
            hit->point = {p.x, p.y};
            hit->normal = {n.x, n.y};
            hit->fraction = fraction;
            return fraction;  // keep looking for something closer
        }
    } cb;
    cb.mask = mask;
    cb.hit = &hit;
    Vec2 end = origin + dir * distance;
    sys.world().RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    // dir has length 1, so the fraction scales straight to world units: 0.25 of a 10 unit ray is
    // 2.5.
    if (hit) hit.distance = hit.fraction * distance;
    return hit;
}

}  // namespace qe
