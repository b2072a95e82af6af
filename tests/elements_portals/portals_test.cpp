/*
 * Drives figures and loose bodies through portals, pipes and spinning holes and checks where, when
 * and in what state they come out. The fixture places prefabs in a world with a floor and moves
 * time on with Frames, so the expectations depend on how many steps have run since entry. The
 * passages share the figure's Alive flag and the control's setControll: both drop on entry and
 * return at the end. Tests that loop over cases rebuild the fixture for each one.
 */
#include <cmath>

#include "../characters/character_fixture.hpp"
#include "elements/portal.hpp"
#include "elements/potral_in_out.hpp"
#include "elements/spin_portal.hpp"
#include "platform/physics/circle_collider2d.hpp"

using namespace quillo;

namespace {

class PortalsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
    }
    template <class T>
    T* Place(const char* prefab, qe::Vec2 at) {
        // A failed load is reported with the loader's last error, but EXPECT does not stop the
        // helper, so the next line would then dereference null.
        qe::GameObject* go = qe::Resources::Instantiate(prefab);
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        go->transform().SetPosition({at.x, at.y, 0});
        return go->GetComponent<T>();
    }
    // Two portals over one floor, naming each other.
    void PortalPair() {
        Floor("Floor", 0, 8);
        a = Place<Portal>("Portal", {-2, 0.5f});
        b = Place<Portal>("Portal", {2, 0.5f});
        // The links can be set only after both portals exist, since each one points at the other.
        a->Target.Reset(b);
        b->Target.Reset(a);
    }
    static float X(const CharacterBase& c) { return c.transform().position().x; }
    static qe::GameObject* Body(const char* name, qe::Vec2 at, const char* tag) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::Rigidbody2D>();
        go->AddComponent<qe::CircleCollider2D>()->radius = 0.1f;
        return go;
    }
    Portal *a = nullptr, *b = nullptr;
};

TEST_F(PortalsTest, PortalPassagePausesControlShrinksAndComesOutAtThePartner) {
    PortalPair();
    SpawnHero({-2, 0}, false);
    // The size is taken before the first step, while the figure is still whole, to compare with
    // the shrunken and restored sizes.
    const float s = hero->transform().localScale().x;
    Frames(1);
    EXPECT_FALSE(hero->Alive) << "travelling";
    EXPECT_FALSE(control->setControll);
    EXPECT_FALSE(b->setBit) << "the partner refuses arrivals";
    // With the step above this makes 59, just short of the move; the four that follow carry the
    // figure over to the partner.
    Frames(58);
    EXPECT_NEAR(hero->transform().localScale().x, s / 5, 0.03f) << "shrunk after 1 s";
    Frames(4);
    EXPECT_NEAR(X(*hero), 2, 0.01f) << "placed at the partner once in the mouth";
    Frames(60);
    EXPECT_TRUE(hero->Alive);
    EXPECT_TRUE(control->setControll);
    EXPECT_NEAR(hero->transform().localScale().x, s, 1e-4f);
    // The figure now stands inside a working portal's mouth. Sixty more steps would show a bounce
    // back to x = -2 if the partner took it in again.
    Frames(60);
    EXPECT_NEAR(X(*hero), 2, 0.05f) << "standing in the partner, not sent back";
    EXPECT_TRUE(hero->Alive);
    // Moves the figure 1.5 units out of the partner's mouth by hand, which is what lets the
    // partner accept arrivals again.
    hero->transform().SetPosition({0.5f, 0.05f, 0});
    Frames(3);
    EXPECT_TRUE(b->setBit) << "walked out: the partner works again";
}

TEST_F(PortalsTest, TwoFiguresEnteringInOneStepBothTravel) {
    PortalPair();
    SpawnHero({-2, 0}, false);
    // The next SpawnHero call puts the new figure in hero, so the first one has to be kept here.
    CharacterBase* first = hero;
    SpawnHero({-2, 0}, false);
    Frames(1);
    EXPECT_FALSE(first->Alive);
    EXPECT_FALSE(hero->Alive);
    Frames(125);
    // The cast gives both list entries one type, which a braced list in a range-for needs. The
    // wider 0.3 tolerance leaves room for two bodies arriving at the same spot.
    for (CharacterBase* c : {first, static_cast<CharacterBase*>(hero)}) {
        EXPECT_TRUE(c->Alive);
        EXPECT_NEAR(X(*c), 2, 0.3f);
    }
}

TEST_F(PortalsTest, WhoTravelsThroughPortalsAndPipes) {
    struct Case {
        const char* name;
        const char* element;
        bool heroDead;
        bool dropletFirst;
        bool travels;
    };
    const Case cases[] = {
        {"a living figure takes the portal", "Portal", false, false, true},
        {"a dead figure does not", "Portal", true, false, false},
        {"a living figure takes the pipe", "Pipe", false, false, true},
        {"a dead figure does not, and spends the pipe", "Pipe", true, false, false},
        {"a droplet spends the pipe first", "Pipe", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh world. The framework has already run SetUp once and will
        // run TearDown once more at the end, so calling them in this order keeps the pairs
        // matched.
        TearDown();
        SetUp();
        Floor("Floor", 0, 8);
        qe::Component* element = nullptr;
        if (std::string(c.element) == "Portal") {
            PortalPair();
            element = a;
        } else {
            element = Place<Potral_InOut>("Pipe", {-2, 0.35f});
        }
        // The droplet gets two steps alone with the pipe, so the pipe is spent before a figure
        // exists.
        if (c.dropletFirst) {
            Body("Drop", {-2, 0.35f}, "Liquid");
            Frames(2);
        }
        // The figure is spawned two units away from the element, so that its Alive flag can be set
        // before the two touch.
        SpawnHero({-4, 0});
        if (c.heroDead) hero->Alive = false;
        hero->transform().SetPosition({-2, 0, 0});
        Frames(2);
        EXPECT_EQ(control->setControll, !c.travels);
        // The cast gives null for the portal rows, so this check covers the pipe rows. There the
        // pipe ends up spent whether a living figure, a dead one or a droplet touched it.
        if (auto* pipe = dynamic_cast<Potral_InOut*>(element)) {
            EXPECT_FALSE(pipe->Alive) << "spent";
        }
        Frames(150);
        // A figure counts as having travelled when it ends more than 0.5 from the entry at x = -2;
        // the portal's partner, for instance, is 4 away.
        EXPECT_EQ(std::fabs(X(*hero) - (-2)) > 0.5f, c.travels) << "x " << X(*hero);
        EXPECT_EQ(hero->Alive, !c.heroDead);
        EXPECT_TRUE(hero->gameObject().activeSelf());
    }
}

// Gravity turned over stays turned over: the passage shrinks and grows the
// figure without setting it back on its feet.
TEST_F(PortalsTest, AFigureTurnedOverByGravityComesOutStillTurnedOver) {
    for (const char* element : {"Portal", "Pipe"}) {
        SCOPED_TRACE(element);
        TearDown();
        SetUp();
        if (std::string(element) == "Portal")
            PortalPair();
        else
            Place<Potral_InOut>("Pipe", {-2, 0.35f});
        SpawnHero({-4, 0});
        hero->RotationFollowGravity();
        hero->Rig->gravityScale = 0;  // held where it is put
        const qe::Vec3 before = hero->transform().localScale();
        // Makes sure the turn really shows as a negative y scale; otherwise the comparison at the
        // end would prove nothing.
        ASSERT_LT(before.y, 0);
        hero->transform().SetPosition({-2, 0.3f, 0});
        Frames(2);
        ASSERT_FALSE(hero->Alive) << "travelling";
        Frames(150);
        EXPECT_TRUE(hero->Alive);
        EXPECT_NEAR(hero->transform().localScale().x, before.x, 1e-4f);
        EXPECT_NEAR(hero->transform().localScale().y, before.y, 1e-4f) << "still upside down";
    }
}

TEST_F(PortalsTest, InPipeHidesTheFigureAndStepsItOutAlongItsRight) {
    Floor("Floor", 0, 8);
    auto* pipe = Place<Potral_InOut>("Pipe", {0, 0.35f});
    SpawnHero({0, 0});
    // No Frames call stands between the spawn and this check, so the figure must have gone in by
    // the time SpawnHero returns.
    EXPECT_FALSE(hero->gameObject().activeSelf());
    // The figure is shown again before it is Alive again, so the two flags are checked at separate
    // moments.
    Frames(122);
    EXPECT_TRUE(hero->gameObject().activeSelf());
    EXPECT_FALSE(hero->Alive) << "still stepping out";
    Frames(20);
    EXPECT_TRUE(hero->Alive);
    EXPECT_TRUE(control->setControll);
    // The pipe stands at x = 0, so the figure's x is the step-out distance itself.
    EXPECT_NEAR(X(*hero), Potral_InOut::kStepOutDistance, 0.05f);
    EXPECT_FALSE(pipe->Alive);
}

TEST_F(PortalsTest, SpinningHolesSendAnyBodyButTheGroundAndDoNotSendArrivalsBack) {
    auto* in = Place<SpinPortal>("SpinHole", {-2, 0});
    auto* out = Place<SpinPortal>("SpinHole", {2, 0});
    in->positionOut.Reset(out);
    out->positionOut.Reset(in);
    Frames(1);
    qe::GameObject* ground = Support("Ledge", {-2, 0}, {0.3f, 0.3f});
    qe::GameObject* first = Body("Stone", {-2, 0}, "Tag_Stone");
    // There is no floor under the holes, so the bodies are made weightless to stay at the height
    // where they are put.
    first->GetComponent<qe::Rigidbody2D>()->gravityScale = 0;
    Frames(2);
    EXPECT_NEAR(first->transform().position().x, 2, 0.01f);
    EXPECT_FALSE(out->activeSpin);
    EXPECT_NEAR(ground->transform().position().x, -2, 1e-5f) << "the ground never travels";
    // Sent while the receiving hole is still disarmed by the first body, which shows that the
    // disarming does not block the sending hole.
    qe::GameObject* second = Body("Drop", {-2, 0}, "Liquid");
    second->GetComponent<qe::Rigidbody2D>()->gravityScale = 0;
    Frames(10);
    EXPECT_NEAR(second->transform().position().x, 2, 0.05f) << "a second body within 0.5 s is sent too";
    EXPECT_NEAR(first->transform().position().x, 2, 0.05f) << "arrivals are not sent back";
    // With the ten steps before, 41 have passed since the second body was placed, about 0.68 s at
    // 60 steps a second.
    Frames(31);
    EXPECT_TRUE(out->activeSpin) << "re-armed 0.5 s after the last send";
}

}  // namespace
