/*
 * Covers physics queries, picking, collider shapes and access to components by name. Most tests
 * place shapes at known spots, run a step or more and compare the answers with values worked out
 * from the geometry. The picker test also weighs drawing order, and the last one goes through the
 * type registry, setting fields from JSON before letting the body move.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/convex_decomposition.hpp"
#include "platform/physics/edge_collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/physics_world_picker.hpp"
#include "platform/physics/polygon_collider2d.hpp"
#include "platform/render/shape_renderer.hpp"

namespace qe::test {
namespace {

TEST_F(PhysicsTest, OverlapPointFindsNewestFirstAndHonoursTheMask) {
    GameObject* back = Box("back", {0, 0}, {2, 2});
    GameObject* front = Box("front", {0.5f, 0}, {2, 2}, true);
    front->SetLayer(4);
    GameObject* ball = Ball("ball", {3, 0}, 0.5f, 0);
    PhysicsSteps(1);

    // At x = 0.2 both boxes overlap: back spans -1 to 1 and front -0.5 to 1.5. Front was made
    // later, so it comes first, although it is a trigger.
    auto all = Physics2D::OverlapPointAll({0.2f, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->gameObject(), front);
    EXPECT_EQ(&all[1]->gameObject(), back);
    EXPECT_EQ(&Physics2D::OverlapPoint({0.2f, 0})->gameObject(), front);
    // The mask has every bit set but front's layer 4, which uncovers the box behind it.
    EXPECT_EQ(&Physics2D::OverlapPoint({0.2f, 0}, ~(1u << 4))->gameObject(), back);
    EXPECT_EQ(&Physics2D::OverlapPoint({3.3f, 0})->gameObject(), ball);
    EXPECT_EQ(Physics2D::OverlapPoint({3.3f, 0.6f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-1.2f, 0}), nullptr);

    // The circle reaches from 1.8 to 2.6, past front's edge at 1.5 and into the ball, which begins
    // at 2.5.
    auto near = Physics2D::OverlapCircleAll({2.2f, 0}, 0.4f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), ball);

    // The ray meets the ball's right edge at 3 + 0.5 = 3.5, which is 6.5 from its start. With a
    // limit of 5 it stops at x = 5 and hits nothing.
    RaycastHit2D hit = Physics2D::Raycast({10, 0}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), ball);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({10, 0}, {-1, 0}, 5));
}

// A pin's body carries no picture of its own: its drawing hangs below it. A
// press where it crosses the rock it is drawn over must reach the pin.
TEST_F(PhysicsTest, PickerRanksAnObjectByThePicturesBelowIt) {
    // The rock is drawn at order 0. A child picture at 4 lifts the pin above it and one at -1
    // leaves it below. A child with its own collider is ranked by itself, so its picture no longer
    // helps the pin and the rock wins.
    struct Case {
        int pinChildOrder;
        bool childHasCollider;
        bool pinWins;
    };
    for (const Case& c : {Case{4, false, true}, Case{-1, false, false}, Case{4, true, false}}) {
        SCOPED_TRACE(c.pinChildOrder);
        World::Get().Reset();
        GameObject* rock = Box("rock", {0, 0}, {4, 1});
        rock->AddComponent<ShapeRenderer>()->orderInLayer = 0;
        GameObject* pin = Box("pin", {0, 0}, {0.3f, 3});
        GameObject* art = GameObject::Create("art");
        art->transform().SetParent(&pin->transform());
        art->AddComponent<ShapeRenderer>()->orderInLayer = c.pinChildOrder;
        if (c.childHasCollider) art->AddComponent<BoxCollider2D>()->size = {0.1f, 0.1f};
        // Frames is used because it does not read the step counter, which was made before this
        // loop reset the world.
        Frames(2);
        PhysicsWorldPicker picker;
        // The point lies inside both pin and rock but above the art's small box, which ends at y =
        // 0.05, so the art itself is not a candidate.
        EXPECT_EQ(picker.PickAt({0.05f, 0.2f}), c.pinWins ? pin : rock);
    }
}

TEST_F(PhysicsTest, ConcavePolygonIsSplitIntoConvexPieces) {
    GameObject* go = GameObject::Create("L");
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // An L: the square (1..2, 1..2) is cut out of a 2 x 2 square.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    PhysicsSteps(1);
    EXPECT_GE(poly->fixtures().size(), 2u);
    // One point in each arm of the L, then one in the cut-out corner, which a plain convex hull
    // would partly cover.
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));

    float area = 0;
    for (auto& piece : DecomposeConvex(poly->points, 8)) {
        EXPECT_TRUE(IsConvex(piece));
        area += PolygonArea(piece);
    }
    // The full square is 4 and the cut-out 1. A sum of 3 shows that the pieces neither overlap nor
    // leave a part out.
    EXPECT_NEAR(area, 3, 1e-4f);
    // A bow tie crosses itself: refused with a log line.
    SetLogEcho(false);
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 8).empty());
}

TEST_F(PhysicsTest, EdgeColliderHoldsABallFromAbove) {
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<EdgeCollider2D>()->points = {{-3, 0}, {0, -0.5f}, {3, 0}};
    GameObject* ball = Ball("ball", {0, 2}, 0.25f);
    PhysicsSteps(100);
    // The lowest point of the line is at -0.5; adding the radius of 0.25 puts the resting centre
    // near -0.25.
    EXPECT_NEAR(ball->transform().position().y, -0.25f, 0.05f);  // in the dip, on the line
}

TEST_F(PhysicsTest, ForEachShapeOutlinesEveryColliderInWorldSpace) {
    GameObject* box = Box("box", {1, 2}, {2, 2}, true);
    box->SetLayer(7);
    // A quarter turn maps this square onto itself, so the corners stay one unit from the centre
    // (1, 2) on both axes. The checks below use that distance and so do not depend on which corner
    // comes first.
    box->transform().SetLocalRotation(90);
    Ball("ball", {-3, 0}, 0.5f, 0);
    PhysicsSteps(1);
    int polygons = 0, circles = 0;
    PhysicsSystem::Get().ForEachShape([&](const PhysicsSystem::ShapeOutline& o) {
        if (o.kind == PhysicsSystem::ShapeOutline::Kind::Polygon) {
            ++polygons;
            EXPECT_TRUE(o.trigger);
            EXPECT_EQ(o.layer, 7);
            // Guards the loop below; a failed ASSERT here leaves only the lambda, not the whole
            // test.
            ASSERT_EQ(o.count, 4);
            for (int i = 0; i < o.count; ++i) {
                EXPECT_NEAR(std::fabs(o.points[i].x - 1), 1, 1e-4f);
                EXPECT_NEAR(std::fabs(o.points[i].y - 2), 1, 1e-4f);
            }
        } else if (o.kind == PhysicsSystem::ShapeOutline::Kind::Circle) {
            ++circles;
            EXPECT_FALSE(o.trigger);
            EXPECT_NEAR(o.center.x, -3, 1e-4f);
            EXPECT_NEAR(o.radius, 0.5f, 1e-5f);
        }
    });
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(circles, 1);
}

// Scenes refer to components and fields by name, so renaming one in the registry breaks loading;
// this pins the names down.
TEST_F(PhysicsTest, ComponentsAreRegisteredWithTheirFields) {
    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"}) {
        const TypeInfo* info = TypeRegistry::Get().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->create) << name;
    }
    const TypeInfo* box = TypeRegistry::Get().Find("BoxCollider2D");
    EXPECT_NE(box->FindField("size"), nullptr);
    EXPECT_NE(box->FindField("isTrigger"), nullptr);  // inherited from Collider2D
    EXPECT_TRUE(box->IsA("Collider2D"));
    const TypeInfo* rb = TypeRegistry::Get().Find("Rigidbody2D");
    for (const char* f : {"bodyType", "velocity", "gravityScale", "mass", "freezeRotation", "simulated"})
        EXPECT_NE(rb->FindField(f), nullptr) << f;

    // Templates set fields by name, then the body picks them up.
    GameObject* go = GameObject::Create("loaded");
    auto* body = go->AddComponent<Rigidbody2D>();
    LoadContext ctx;
    std::string err;
    // The field readers are handed the object as a Component pointer, hence the cast from the
    // concrete type.
    ASSERT_TRUE(rb->FindField("bodyType")->read(static_cast<Component*>(body), "Kinematic", ctx, err)) << err;
    ASSERT_TRUE(rb->FindField("velocity")->read(static_cast<Component*>(body), nlohmann::json::array({1, 0}), ctx, err));
    PhysicsSteps(5);
    EXPECT_TRUE(body->isKinematic());
    // Velocity 1 over 5 steps of 0.02 s gives 0.1, which shows that the body took up both values
    // set by name.
    EXPECT_NEAR(go->transform().position().x, 0.1f, 1e-3f);
    // Methods can be called by name as well, with their arguments in a JSON array.
    EXPECT_TRUE(TypeRegistry::Call(*body, "AddTorque", nlohmann::json::array({1.0}), err)) << err;
}

}  // namespace
}  // namespace qe::test
