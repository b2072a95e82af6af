/*
 * Ties a collider's life to the physics system and turns outlines, circles and edges into Box2D
 * fixtures. Enabling adds the collider to the system; disabling or destroying removes it. The Add
 * helpers set only def.shape and pass the rest of def on as given, and they record each new
 * fixture in fixtures_, which OverlapPoint searches.
 */
#include "platform/physics/collider2d.hpp"

#include <box2d/box2d.h>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/convex_decomposition.hpp"
#include "platform/physics/physics_system.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Collider2D, "Collider2D");

void Collider2D::Describe(Describer<Collider2D>& d) {
    d.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density);
}

Collider2D::Collider2D() { PhysicsSystem::Get(); }

Collider2D::~Collider2D() {
    // Get is reached only for a collider still in the simulation, and only while the system is
    // alive.
    if (simIndex_ >= 0 && PhysicsSystem::Alive()) PhysicsSystem::Get().RemoveCollider(*this, false);
}

int Collider2D::layer() const { return gameObject().layer(); }

void Collider2D::OnEnable() { PhysicsSystem::Get().AddCollider(*this); }
void Collider2D::OnDisable() { PhysicsSystem::Get().RemoveCollider(*this); }
void Collider2D::OnDestroy() { PhysicsSystem::Get().RemoveCollider(*this); }

bool Collider2D::OverlapPoint(Vec2 world) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({world.x, world.y})) return true;
    return false;
}

void Collider2D::AddPolygon(b2Body& body, b2FixtureDef& def, const std::vector<Vec2>& points) {
    std::vector<Vec2> clean = CleanPolygon(points, b2_linearSlop);
    // Cleaning can leave fewer than three points, as when all corners fall together at zero scale.
    if (clean.size() < 3 || std::fabs(PolygonArea(clean)) < 1e-6f) return;
    auto pieces = DecomposeConvex(clean, b2_maxPolygonVertices);
    if (pieces.empty()) {
        LogError("collider on " + gameObject().name + ": polygon outline crosses itself; no shape made");
        return;
    }
    for (auto& piece : pieces) {
        // The area is signed, so only counter-clockwise pieces pass. The limit given to
        // DecomposeConvex keeps each piece within v.
        if (piece.size() < 3 || PolygonArea(piece) < 1e-7f) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) v[i] = {piece[i].x, piece[i].y};
        b2PolygonShape shape;
        shape.Set(v, int32(piece.size()));
        def.shape = &shape;
        fixtures_.push_back(body.CreateFixture(&def));
    }
    // CreateFixture clones the shape, so the local may die; clearing the pointer keeps def from
    // holding its dead address.
    def.shape = nullptr;
}

void Collider2D::AddCircle(b2Body& body, b2FixtureDef& def, Vec2 center, float radius) {
    // The negated test also turns away a NaN radius.
    if (!(radius > 1e-4f)) return;
    b2CircleShape shape;
    shape.m_p = {center.x, center.y};
    shape.m_radius = radius;
    def.shape = &shape;
    fixtures_.push_back(body.CreateFixture(&def));
    def.shape = nullptr;
}

void Collider2D::AddEdge(b2Body& body, b2FixtureDef& def, Vec2 a, Vec2 b) {
    if (Vec2::Distance(a, b) < b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
    def.shape = &shape;
    fixtures_.push_back(body.CreateFixture(&def));
    def.shape = nullptr;
}

}  // namespace qe
