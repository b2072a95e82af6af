#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace qe::test {
namespace {

// How a touching pair is ended, and whether the moving side still hears of it.
enum class End { MoveAway, DisableCollider, Deactivate, Destroy, DestroyRigidbodyParent, StopSimulating };

struct EndCase {
    const char* name;
    bool trigger;
    End end;
    int moverExits;  // exits reported on the moving object's side
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ContactEnd : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// The zone is static; the mover is a ball resting on it (solid) or floating
// inside it (trigger). With DestroyRigidbodyParent the ball's collider sits on
// a child of the rigidbody object and the parent is destroyed.
TEST_P(ContactEnd, EnterStayEveryStepThenOneExit) {
    const EndCase& c = GetParam();
    GameObject* zone = Box("zone", {0, 0}, {10, 1}, c.trigger);
    zone->tag = "Ground";
    auto* zoneRec = zone->AddComponent<Recorder>();

    GameObject* mover = nullptr;
    GameObject* rbObject = nullptr;
    const Vec2 start = c.trigger ? Vec2{0, 0.1f} : Vec2{0, 1.0f};
    if (c.end == End::DestroyRigidbodyParent) {
        rbObject = GameObject::Create("body");
        rbObject->transform().SetPosition(start);
        rbObject->AddComponent<Rigidbody2D>()->gravityScale = c.trigger ? 0.f : 1.f;
        mover = GameObject::Create("ballChild", &rbObject->transform());
        mover->AddComponent<CircleCollider2D>()->radius = 0.5f;
    } else {
        mover = Ball("ball", start, 0.5f, c.trigger ? 0.f : 1.f);
        rbObject = mover;
    }
    mover->tag = "Player";
    auto* moverRec = mover->AddComponent<Recorder>();

    const int before = counter->steps;
    PhysicsSteps(10);
    const int steps = counter->steps - before;
    EXPECT_EQ(zoneRec->enter(c.trigger), 1);
    EXPECT_EQ(moverRec->enter(c.trigger), 1);
    EXPECT_EQ(zoneRec->stay(c.trigger), steps - 1);
    EXPECT_EQ(moverRec->stay(c.trigger), steps - 1);
    EXPECT_EQ(zoneRec->exit(c.trigger), 0);
    ASSERT_FALSE(zoneRec->otherTags.empty());
    EXPECT_EQ(zoneRec->otherTags.front(), "Player");
    EXPECT_EQ(moverRec->otherTags.front(), "Ground");
    // The other kind of contact is never reported.
    EXPECT_EQ(zoneRec->enter(!c.trigger) + zoneRec->stay(!c.trigger), 0);

    switch (c.end) {
        case End::MoveAway: rbObject->transform().SetPosition({20, 20}); break;
        case End::DisableCollider: mover->GetComponent<CircleCollider2D>()->SetEnabled(false); break;
        case End::Deactivate: mover->SetActive(false); break;
        case End::Destroy: Destroy(mover); break;
        case End::DestroyRigidbodyParent: Destroy(rbObject); break;
        case End::StopSimulating: rbObject->GetComponent<Rigidbody2D>()->SetSimulated(false); break;
    }
    const int stayAtEnd = zoneRec->stay(c.trigger);
    const int moverStayAtEnd = moverRec->stay(c.trigger);
    PhysicsSteps(5);

    EXPECT_EQ(zoneRec->exit(c.trigger), 1);
    EXPECT_EQ(zoneRec->otherTags.back(), "Player");
    EXPECT_LE(zoneRec->stay(c.trigger), stayAtEnd + 1);  // at most the step that noticed the move
    EXPECT_EQ(zoneRec->enter(c.trigger), 1);
    if (c.end != End::Destroy && c.end != End::DestroyRigidbodyParent) {
        EXPECT_EQ(moverRec->exit(c.trigger), c.moverExits);
        EXPECT_LE(moverRec->stay(c.trigger), moverStayAtEnd + 1);
    }
    EXPECT_EQ(PhysicsSystem::Get().contactPairCount(), 0u);
}

// Destroyed objects hear nothing more; their Recorder is gone, so the check
// is that the zone alone got its exit and nothing crashed.
INSTANTIATE_TEST_SUITE_P(Cases, ContactEnd,
                         ::testing::Values(EndCase{"TriggerMoveAway", true, End::MoveAway, 1},
                                           EndCase{"TriggerDisable", true, End::DisableCollider, 1},
                                           EndCase{"TriggerDeactivate", true, End::Deactivate, 1},
                                           EndCase{"TriggerDestroy", true, End::Destroy, 0},
                                           EndCase{"TriggerDestroyBodyParent", true, End::DestroyRigidbodyParent, 0},
                                           EndCase{"TriggerStopSimulating", true, End::StopSimulating, 1},
                                           EndCase{"SolidMoveAway", false, End::MoveAway, 1},
                                           EndCase{"SolidDisable", false, End::DisableCollider, 1},
                                           EndCase{"SolidDeactivate", false, End::Deactivate, 1},
                                           EndCase{"SolidDestroy", false, End::Destroy, 0},
                                           EndCase{"SolidDestroyBodyParent", false, End::DestroyRigidbodyParent, 0},
                                           EndCase{"SolidStopSimulating", false, End::StopSimulating, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedSideGetsNoCallAfterDestroy) {
    GameObject* zone = Box("zone", {0, 0}, {4, 4}, true);
    zone->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, 0);
    auto* rec = ball->AddComponent<Recorder>();
    PhysicsSteps(3);
    const int stays = rec->triggerStay;
    // Destroy marks at once; the object lives to the end of the frame and its
    // contacts keep going for the zone, but its own components hear nothing.
    Destroy(ball);
    PhysicsSystem::Get().FixedStep(0.02f);
    EXPECT_EQ(rec->triggerStay, stays);
    EXPECT_EQ(rec->triggerExit, 0);
}

TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectIsSafe) {
    GameObject* zone = Box("zone", {0, 0}, {6, 6}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    int immediate = 0;
    zoneRec->onTriggerEnter = [&](Collider2D& other) {
        // Every other ball goes at once, mid-dispatch, the rest at the end of the frame.
        if (immediate++ % 2 == 0) World::Get().DestroyNow(&other.gameObject());
        else Destroy(&other.gameObject());
    };
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Ball("ball" + std::to_string(i), {-2.0f + 0.8f * float(i), 0}, 0.3f, 0);
        b->AddComponent<Recorder>();
        balls.emplace_back(b);
    }
    PhysicsSteps(3);
    EXPECT_EQ(zoneRec->triggerEnter, 6);
    EXPECT_EQ(zoneRec->triggerExit, 6);
    for (auto& b : balls) EXPECT_FALSE(b) << "ball still alive";
    EXPECT_EQ(PhysicsSystem::Get().contactPairCount(), 0u);
    EXPECT_TRUE(PhysicsSystem::Get().colliders().size() == 1);
}

TEST_F(PhysicsTest, HandlerDeactivatingItsOwnObjectEndsTheContactOnce) {
    GameObject* zone = Box("zone", {0, 0}, {6, 6}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    zoneRec->onTriggerEnter = [zone](Collider2D&) { zone->SetActive(false); };
    Ball("a", {-1, 0}, 0.3f, 0)->AddComponent<Recorder>();
    Ball("b", {1, 0}, 0.3f, 0)->AddComponent<Recorder>();
    PhysicsSteps(3);
    // The first enter switches the zone off, which ends both of its pairs.
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(PhysicsSystem::Get().contactPairCount(), 0u);
}

TEST_F(PhysicsTest, ContactsOfAMovingBallReportPointsAndRelativeVelocity) {
    Box("ground", {0, 0}, {10, 1});
    GameObject* ball = Ball("ball", {0, 3}, 0.5f);
    Vec2 seen;
    Vec2 normal;
    struct Probe final : Component {
        Vec2* v;
        Vec2* n;
        void OnCollisionEnter2D(Collision2D& c) override {
            *v = c.relativeVelocity;
            if (c.contactCount() > 0) *n = c.contacts()[0].normal;
        }
    };
    auto* probe = ball->AddComponent<Probe>();
    probe->v = &seen;
    probe->n = &normal;
    PhysicsSteps(60);
    EXPECT_GT(seen.y, 1.0f);    // the ground rises towards the falling ball
    EXPECT_LT(normal.y, -0.9f);  // from the ball towards the ground
}

}  // namespace
}  // namespace qe::test
