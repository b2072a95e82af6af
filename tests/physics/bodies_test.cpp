#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace qe::test {
namespace {

TEST_F(PhysicsTest, KinematicBodyMovedByCodePushesADynamicBody) {
    GameObject* pusher = Box("pusher", {-2, 0}, {1, 1});
    auto* rb = pusher->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    GameObject* crate = Box("crate", {0, 0}, {1, 1});
    crate->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* rec = crate->AddComponent<Recorder>();

    // A tween would do this: set the transform every frame.
    for (int i = 0; i < 90; ++i) {
        Vec3 p = pusher->transform().position();
        pusher->transform().SetPosition({p.x + 0.05f, p.y, 0});
        Frames(1);
    }
    const float pusherX = pusher->transform().position().x;
    EXPECT_NEAR(pusherX, -2 + 90 * 0.05f, 1e-3f);  // the body follows the tween, not its own drift
    EXPECT_NEAR(rb->position().x, pusherX, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 1.5f);   // shoved along
    EXPECT_GE(crate->transform().position().x - pusherX, 0.95f);  // and not overlapped
    EXPECT_EQ(rec->collisionEnter, 1);
    // The tween stops: the kinematic body stops with it.
    PhysicsSteps(10);
    EXPECT_NEAR(pusher->transform().position().x, pusherX, 1e-4f);
    EXPECT_EQ(rb->velocity, Vec2(0, 0));
}

// A level is built, then placed: its kinematic pins start where it is placed
// instead of sweeping there through what lies below them.
TEST_F(PhysicsTest, BodiesPlacedBeforeTheirFirstStepStartThere) {
    GameObject* level = GameObject::Create("level");
    GameObject* pin = Box("pin", {0, 0}, {2, 0.3f});
    pin->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    pin->transform().SetParent(&level->transform());
    GameObject* drop = Ball("drop", {0, -0.5f}, 0.2f, 0);  // below the pin: on its way up
    drop->transform().SetParent(&level->transform());
    level->transform().SetPosition({0, 0.8f});
    PhysicsSteps(1);
    EXPECT_NEAR(pin->GetComponent<Rigidbody2D>()->position().y, 0.8f, 1e-4f);
    EXPECT_NEAR(drop->transform().position().y, 0.3f, 1e-3f);
    EXPECT_LT(drop->GetComponent<Rigidbody2D>()->velocity.y, 0.1f) << "not thrown by the pin";
}

TEST_F(PhysicsTest, TransformSetByCodeTeleportsADynamicBody) {
    GameObject* ball = Ball("ball", {0, 10}, 0.2f);
    PhysicsSteps(20);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    const Vec2 v = rb->velocity;
    ASSERT_LT(v.y, -3.0f);
    ball->transform().SetPosition({5, 20});
    PhysicsSteps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-4f);
    EXPECT_NEAR(rb->position().y, 20 + v.y * 0.02f, 0.05f);  // kept its fall
    EXPECT_NEAR(ball->transform().position().y, rb->position().y, 1e-5f);
}

TEST_F(PhysicsTest, ChildColliderJoinsItsParentsBody) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({0, 5});
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<BoxCollider2D>();
    ASSERT_EQ(box->attachedRigidbody(), nullptr);  // static until a body arrives
    auto* rb = parent->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliders().size(), 1u);
    ASSERT_EQ(box->fixtures().size(), 1u);
    EXPECT_TRUE(box->OverlapPoint({1.4f, 5}));
    EXPECT_FALSE(box->OverlapPoint({0, 5}));

    PhysicsSteps(10);
    // Falls as one: the child keeps its offset from the parent.
    EXPECT_LT(parent->transform().position().y, 4.9f);
    EXPECT_NEAR(child->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, parent->transform().position().y, 1e-4f);
    EXPECT_TRUE(box->OverlapPoint(child->transform().position().xy()));

    // Without the body the collider becomes static again where it is.
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->OverlapPoint(child->transform().position().xy()));
}

TEST_F(PhysicsTest, MassSetsTheBodyMassWhateverTheShapes) {
    GameObject* a = Ball("a", {0, 0}, 0.1f, 0);
    GameObject* b = Ball("b", {5, 0}, 2.0f, 0);
    auto* ra = a->GetComponent<Rigidbody2D>();
    auto* rbb = b->GetComponent<Rigidbody2D>();
    ra->mass = 2;
    rbb->mass = 2;
    PhysicsSteps(1);
    EXPECT_NEAR(ra->body()->GetMass(), 2, 1e-4f);
    EXPECT_NEAR(rbb->body()->GetMass(), 2, 1e-4f);
    // The same impulse gives the same speed.
    ra->AddForce({4, 0}, ForceMode2D::Impulse);
    rbb->AddForce({4, 0}, ForceMode2D::Impulse);
    PhysicsSteps(1);
    EXPECT_NEAR(ra->velocity.x, 2, 1e-3f);
    EXPECT_NEAR(rbb->velocity.x, 2, 1e-3f);
}

struct FreezeCase {
    const char* name;
    bool x, y, rot;
};
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
class Freeze : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// A box pushed sideways, spun and falling moves only along the free axes.
TEST_P(Freeze, HoldsTheFrozenAxes) {
    const FreezeCase& c = GetParam();
    GameObject* go = Box("box", {0, 0}, {1, 1});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->freezePositionX = c.x;
    rb->freezePositionY = c.y;
    rb->freezeRotation = c.rot;
    rb->velocity = {3, 0};
    rb->angularVelocity = 90;
    PhysicsSteps(25);
    const Vec3 p = go->transform().position();
    EXPECT_EQ(std::fabs(p.x) < 0.01f, c.x) << p.x;
    EXPECT_EQ(std::fabs(p.y) < 0.01f, c.y) << p.y;
    EXPECT_EQ(std::fabs(go->transform().rotation()) < 0.01f, c.rot) << go->transform().rotation();
}

INSTANTIATE_TEST_SUITE_P(Cases, Freeze,
                         ::testing::Values(FreezeCase{"None", false, false, false}, FreezeCase{"X", true, false, false},
                                           FreezeCase{"Y", false, true, false},
                                           FreezeCase{"Rotation", false, false, true},
                                           FreezeCase{"XY", true, true, false}, FreezeCase{"All", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyTypeChangesAtTheNextStep) {
    GameObject* ball = Ball("ball", {0, 0}, 0.2f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Static;
    PhysicsSteps(10);
    EXPECT_EQ(ball->transform().position().y, 0);
    rb->SetIsKinematic(true);
    rb->velocity = {1, 0};
    PhysicsSteps(10);
    EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-3f);  // kinematic: its own velocity, no gravity
    EXPECT_EQ(ball->transform().position().y, 0);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    PhysicsSteps(10);
    EXPECT_LT(ball->transform().position().y, -0.1f);
}

TEST_F(PhysicsTest, ShapesFollowScaleAndFieldEdits) {
    GameObject* go = Box("box", {0, 0}, {1, 1});
    auto* box = go->GetComponent<BoxCollider2D>();
    PhysicsSteps(1);
    EXPECT_FALSE(box->OverlapPoint({0.8f, 0}));
    go->transform().SetLocalScale({2, 1, 1});
    PhysicsSteps(1);
    EXPECT_TRUE(box->OverlapPoint({0.8f, 0}));
    EXPECT_FALSE(box->OverlapPoint({0, 0.8f}));
    box->size = {1, 2};
    box->offset = {0, 1};
    PhysicsSteps(1);
    EXPECT_TRUE(box->OverlapPoint({0, 1.8f}));
    EXPECT_FALSE(box->OverlapPoint({0, -0.2f}));
    // Scaled to nothing while it pops in: no shape, and no crash.
    go->transform().SetLocalScale({0, 0, 1});
    PhysicsSteps(1);
    EXPECT_TRUE(box->fixtures().empty());
    go->transform().SetLocalScale({1, 1, 1});
    PhysicsSteps(1);
    EXPECT_EQ(box->fixtures().size(), 1u);
}

}  // namespace
}  // namespace qe::test
