/*
 * Tests the hero who can carry an umbrella and the separate umbrella figure he takes it from,
 * through glides, landings, a spring throw, turned gravity, a moving carrier, lava and a change of
 * controlled figure. Most tests build floors, spawn both figures, wait until they stand, choose
 * one through OnMouseDown and walk whichever figure the control points at. They then read the
 * hero's flags, gravity scale, velocity and animation. The same hero is held both as umbrellaHero
 * and as the inherited hero pointer, so the base fixture's helpers work on him too.
 */
#include "character_fixture.hpp"
#include "characters/player_controller_have_umbru.hpp"
#include "characters/umbru_controller.hpp"
#include "elements/check_spring.hpp"
#include "elements/flyflower.hpp"
#include "elements/spring_manager.hpp"
#include "platform/core/transform.hpp"

using namespace quillo;

namespace {

// The umbrella hero on a ledge whose edge is at x = 1, with a floor 3 units
// below; the umbrella figure beside him when a test asks for it.
class UmbrellaTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
    }
    PlayerControllerHaveUmbru* SpawnUmbrellaHero(qe::Vec2 at) {
        qe::GameObject* go = qe::Resources::Instantiate("HeroUmbrella");
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned.
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (!go) return nullptr;
        // Placed before the first frame runs, so physics never sees him at the prefab's own
        // position.
        go->transform().SetPosition({at.x, at.y, 0});
        umbrellaHero = go->GetComponent<PlayerControllerHaveUmbru>();
        // Landed() and Anim() come from the base fixture and need its own pointer set.
        hero = umbrellaHero;
        Frames(1);
        return umbrellaHero;
    }
    UmbruController* SpawnUmbrella(qe::Vec2 at) {
        qe::GameObject* go = qe::Resources::Instantiate("UmbrellaFigure");
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (!go) return nullptr;
        go->transform().SetPosition({at.x, at.y, 0});
        Frames(1);
        return go->GetComponent<UmbruController>();
    }
    // The ledge is centred at -1 and 4 wide, so it ends at x = 1. The tops lie at -0.1 + 0.1 = 0
    // and -3.1 + 0.1 = -3.
    void Ledge() {
        Support("Ledge", {-1, -0.1f}, {4, 0.2f});
        Support("Floor", {0, -3.1f}, {8, 0.2f});
    }
    // Walks the controlled figure until the condition holds.
    template <class F>
    bool WalkUntil(int direction, F done, int maxFrames = 400) {
        control->_OnMove(direction);
        const bool ok = FramesUntil(done, maxFrames);
        // Released even when the limit ran out, so that no held walk leaks into the next step. The
        // result tells whether the condition was met.
        control->_OffMove();
        return ok;
    }
    // Puts a figure 0.6 to the hero's right and walks it left into him. The hero must be spawned
    // already, with ground at y 0 under both: from 0.2 on the ledge the figure starts at 0.8, just
    // short of the edge at 1.
    void GiveUmbrella() {
        UmbruController* u = SpawnUmbrella({umbrellaHero->transform().position().x + 0.6f, 0.02f});
        ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround && u->setGround; }));
        // Choosing the figure makes it the one that walks; once it is taken, control is back with
        // the hero and the caller can walk him.
        u->OnMouseDown();
        ASSERT_TRUE(WalkUntil(-1, [&] { return umbrellaHero->HaveUmbru; }));
    }
    // An unset reference counts as not shown.
    bool Shown(const qe::Ref<qe::GameObject>& o) const { return o && o->activeSelf(); }

    PlayerControllerHaveUmbru* umbrellaHero = nullptr;
};

TEST_F(UmbrellaTest, BumpingIntoTheUmbrellaFigureTakesItOnlyWhenItsIndexIsThree) {
    for (int index : {3, 2}) {
        SCOPED_TRACE(index);
        TearDown();
        SetUp();
        Support("Floor", {0, -0.1f}, {6, 0.2f});
        SpawnUmbrellaHero({-0.6f, 0.02f});
        UmbruController* u = SpawnUmbrella({0.4f, 0.02f});
        // Set after the spawn, so the same prefab serves for both the index that is taken and one
        // that is not.
        u->IconSkin = index;
        ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround && u->setGround; }));
        EXPECT_FALSE(Shown(umbrellaHero->UmbruIdle) || Shown(umbrellaHero->UmbruFalling))
            << "no umbrella yet";

        u->OnMouseDown();
        EXPECT_EQ(control->characterBase.Get(), u);
        EXPECT_EQ(marker->transform().parent(), &u->pointer->transform()) << "the marker follows the choice";
        // With index 2 the condition is never met and the walk uses up all 90 frames, so the
        // result is not asserted here.
        WalkUntil(
            -1, [&] { return umbrellaHero->HaveUmbru; }, 90);
        // Comparing with index == 3 lets the same lines check both rounds: for 2 the figure stays
        // visible, in control, and the hero without umbrella.
        EXPECT_EQ(umbrellaHero->HaveUmbru, index == 3);
        EXPECT_EQ(u->gameObject().activeSelf(), index != 3);
        EXPECT_EQ(Shown(umbrellaHero->UmbruIdle), index == 3);
        EXPECT_EQ(control->characterBase.Get() == umbrellaHero, index == 3)
            << "control back to the hero at once";
        if (index == 3) {
            EXPECT_EQ(marker->transform().parent(), &umbrellaHero->pointer->transform());
        }
    }
}

TEST_F(UmbrellaTest, WalkingOffALedgeGlidesOnlyWithTheUmbrellaAndLandingEndsTheGlide) {
    for (bool withUmbrella : {true, false}) {
        SCOPED_TRACE(withUmbrella);
        TearDown();
        SetUp();
        Ledge();
        SpawnUmbrellaHero({0.2f, 0.02f});
        if (withUmbrella) GiveUmbrella();
        ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
        control->_OnMove(1);
        // The moment the feet lose the ground; the frame counts below start here.
        ASSERT_TRUE(FramesUntil([&] { return !umbrellaHero->setGround; }));
        control->_OffMove();
        // 3 frames are 0.05 s and 8 frames about 0.13 s, so the two pose checks fall on either
        // side of the 0.1 s delay.
        Frames(3);
        EXPECT_NE(Anim(), "jump1") << "not yet: the pose waits 0.1 s";
        Frames(5);
        EXPECT_EQ(Anim(), "jump1");
        EXPECT_EQ(umbrellaHero->gliding(), withUmbrella);
        // The glide works by cutting the pull to a twentieth; a fall without the umbrella keeps
        // the full scale.
        EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, withUmbrella ? 0.05f : 1.0f);
        EXPECT_EQ(Shown(umbrellaHero->UmbruFalling), withUmbrella);
        EXPECT_FALSE(Shown(umbrellaHero->UmbruIdle));

        // The speed is read about 0.63 s after leaving the ledge, while he is still in the air in
        // both rounds.
        Frames(30);
        const float vy = umbrellaHero->Rig->velocity.y;
        if (withUmbrella) {
            EXPECT_GT(vy, -0.6f) << "a glide falls slowly";
        } else {
            EXPECT_LT(vy, -3.0f);
        }

        // The limit is as long as 15 s because a glide over the 3 units down is slow.
        ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround; }, 900));
        EXPECT_FALSE(umbrellaHero->gliding());
        EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, 1.0f);
        // Carrying the umbrella leaves him at mass 10 on the ground, while gravity returns to 1
        // either way.
        EXPECT_FLOAT_EQ(umbrellaHero->Rig->mass, withUmbrella ? 10.0f : 1.0f);
        EXPECT_EQ(Shown(umbrellaHero->UmbruIdle), withUmbrella);
        EXPECT_FALSE(Shown(umbrellaHero->UmbruFalling));
        EXPECT_EQ(Anim(), "idle");
    }
}

TEST_F(UmbrellaTest, ASpringThrowWithTheUmbrellaIsAPlainFallUntilTheNextLanding) {
    Support("Floor", {0, -0.1f}, {2, 0.2f});
    Support("FarFloor", {4, -2.1f}, {3, 0.2f});
    qe::GameObject* pad = qe::Resources::Instantiate("SpringPad");
    ASSERT_NE(pad, nullptr) << qe::Resources::LastError();
    auto* spring = pad->transform().Find("Rail/SpringHandle")->gameObject().GetComponent<SpringManager>();
    // The throw is aimed at this point, which lies on top of the far floor: -2.1 + 0.1 = -2, at
    // the middle of its x range 2.5 to 5.5.
    qe::GameObject* landing = qe::GameObject::Create("LandRight");
    landing->transform().SetPosition({4, -2, 0});
    spring->posR.Reset(landing);
    SpawnUmbrellaHero({-0.6f, 0.02f});
    GiveUmbrella();
    // The pad's check must list the hero before the release, or there would be nobody to throw.
    ASSERT_TRUE(WalkUntil(1, [&] { return spring->check->player.size() == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    // Facing is set by hand to the right, the side of the landing point given to posR.
    umbrellaHero->forw = 1;

    spring->Release();
    // A third of a second is well past the 0.1 s delay of the falling pose, so a glide would have
    // begun by now if the throw allowed one.
    Frames(20);
    EXPECT_TRUE(umbrellaHero->jumpSpring);
    EXPECT_EQ(Anim(), "jump1");
    EXPECT_FALSE(umbrellaHero->gliding()) << "a thrown umbrella does not glide";
    EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround; }, 200));
    EXPECT_NEAR(umbrellaHero->transform().position().x, 4, 0.3f) << "the arc reached its point";
    EXPECT_FALSE(umbrellaHero->jumpSpring) << "the landing clears it: the next fall glides";
}

TEST_F(UmbrellaTest, UnderTurnedGravityTheGlideAndTheLandingKeepTheGravitysDirection) {
    // The switch is pressed mid-glide: the hero rises slowly to the ceiling.
    Ledge();
    // Spans x 0 to 4 with its underside at 2.0, so it covers the place beyond the edge where the
    // hero rises.
    Support("Ceiling", {2, 2.1f}, {4, 0.2f});
    SpawnUmbrellaHero({0.2f, 0.02f});
    GiveUmbrella();
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    control->_OnMove(1);
    ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->gliding(); }, 120));
    control->_OffMove();
    hub->SetGravityScale.Invoke();
    // Only the sign turns: 0.05 becomes -0.05, so the glide goes on at the same strength.
    EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, -0.05f);
    Frames(30);
    EXPECT_GT(umbrellaHero->Rig->velocity.y, 0.0f);
    EXPECT_LT(umbrellaHero->Rig->velocity.y, 0.6f) << "still a glide, upwards";
    ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround; }, 900));
    EXPECT_GT(umbrellaHero->transform().position().y, 1.5f) << "on the ceiling";
    // Landing restores the full strength but keeps the sign, giving -1; a landing that always set
    // 1 would drop him from the ceiling.
    EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, -1.0f) << "standing there, not drifting off it";
    Frames(30);
    EXPECT_TRUE(umbrellaHero->setGround);
    // Turning gravity back while he stands must restore both the sign and his flipped scale.
    hub->SetGravityScale.Invoke();
    EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, 1.0f);
    EXPECT_GT(umbrellaHero->transform().localScale().y, 0.0f) << "upright again";
}

TEST_F(UmbrellaTest, AGlideEndsOnAMovingCarrierAndTheHeroRidesIt) {
    qe::GameObject* level = qe::GameObject::Create("Level");
    Support("Ledge", {-1.5f, -0.1f}, {2, 0.2f});  // its edge at x -0.5
    qe::GameObject* go = qe::Resources::Instantiate("FlyingLotus", &level->transform());
    ASSERT_NE(go, nullptr) << qe::Resources::LastError();
    // Kept inactive until its path, speed and start are set, with Awake called by hand after them.
    go->SetActive(false);
    auto* lotus = go->GetComponent<Flyflower>();
    std::vector<qe::Ref<qe::GameObject>> pts;
    // The path runs at y -1.5, below the ledge, from under it at -0.8 to 1.2, and so passes
    // beneath the edge at -0.5 where the hero steps off.
    for (float x : {-0.8f, 1.2f}) {
        qe::GameObject* m = qe::GameObject::Create("P");
        m->transform().SetParent(&level->transform());
        m->transform().SetLocalPosition({x, -1.5f, 0});
        pts.emplace_back(m);
    }
    lotus->LstTrans.push_back({pts});
    lotus->Speed = 2.0f;  // slow: it is still on its way when the glide ends
    go->transform().SetLocalPosition({-0.8f, -1.5f, 0});
    lotus->Awake();
    go->SetActive(true);
    SpawnUmbrellaHero({-1.8f, 0.02f});
    GiveUmbrella();
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    control->_OnMove(1);
    ASSERT_TRUE(FramesUntil([&] { return !umbrellaHero->setGround; }));
    control->_OffMove();
    // Started only once he has left the ledge, so that it is still moving when he comes down on
    // it.
    lotus->Press();
    ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->gliding(); }, 30));
    ASSERT_TRUE(FramesUntil([&] { return umbrellaHero->setGround; }, 600));
    // Without this the rest could pass on a carrier that had already stopped.
    ASSERT_TRUE(lotus->active) << "landed while the carrier moves";
    EXPECT_FALSE(umbrellaHero->gliding());
    EXPECT_FLOAT_EQ(umbrellaHero->Rig->gravityScale, 1.0f);
    // The distance at touchdown is the reference: riding means that it stays the same, wherever on
    // the carrier he landed.
    const float offset = umbrellaHero->transform().position().x - go->transform().position().x;
    // 20 rounds of 20 frames watch about 6.7 s of the ride, so a brief loss of the parent or a
    // slow slip is caught on the way, not only at the end.
    for (int i = 0; i < 20; ++i) {
        Frames(20);
        ASSERT_EQ(umbrellaHero->transform().parent(), &go->transform()) << "riding, step " << i;
        EXPECT_NEAR(umbrellaHero->transform().position().x - go->transform().position().x, offset, 0.02f);
    }
    ASSERT_TRUE(FramesUntil([&] { return !lotus->active; }, 900));
    Frames(10);
    EXPECT_NEAR(umbrellaHero->transform().position().x - go->transform().position().x, offset, 0.05f)
        << "carried without slipping";
    EXPECT_NEAR(umbrellaHero->Rig->velocity.y, 0, 0.05f) << "and without jitter";
}

TEST_F(UmbrellaTest, TheUmbrellaFigureWalksIsDismissedAndGoesInLava) {
    struct Case {
        const char* name;
        bool lava;
    };
    for (Case c : {Case{"action button", false}, Case{"lava", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Support("Floor", {0, -0.1f}, {6, 0.2f});
        SpawnUmbrellaHero({-1.5f, 0.02f});
        UmbruController* u = SpawnUmbrella({0.5f, 0.02f});
        ASSERT_TRUE(FramesUntil([&] { return u->setGround; }));
        u->OnMouseDown();
        const float heroX = umbrellaHero->transform().position().x;
        const float startX = u->transform().position().x;
        // The condition is never true, so this walks for exactly 20 frames.
        WalkUntil(
            1, [] { return false; }, 20);
        EXPECT_GT(u->transform().position().x, startX + 0.1f) << "the walk buttons move the chosen figure";
        EXPECT_NEAR(umbrellaHero->transform().position().x, heroX, 1e-3f);
        if (c.lava) {
            // Placed relative to where the walk ended: its near side is 0.6 - 0.2 = 0.4 ahead of
            // the figure, which still has to walk into it.
            Support("Lava", {u->transform().position().x + 0.6f, 0.15f}, {0.4f, 0.3f}, "Trap_Lava", true);
            WalkUntil(
                1, [&] { return !u->gameObject().activeSelf(); }, 120);
        } else {
            control->actionSkill();
        }
        EXPECT_FALSE(u->gameObject().activeSelf());
        // Dismissal only hides the figure and leaves it alive, while lava kills it; in both cases
        // control goes back to the hero, who gains no umbrella.
        EXPECT_EQ(u->Alive, !c.lava);
        EXPECT_EQ(control->characterBase.Get(), umbrellaHero);
        EXPECT_FALSE(umbrellaHero->HaveUmbru);
        EXPECT_TRUE(umbrellaHero->Alive) << "the umbrella's end is not the level's";
    }
}

TEST_F(UmbrellaTest, LeavingTheTreasureDoesNotSkipTheTutorialAndTheWinCheersTheUmbrella) {
    hub->ButtonSkipToturial.Reset(Obj("SkipTutorial"));
    Support("Floor", {0, -0.1f}, {6, 0.2f});
    qe::GameObject* chest = Support("Chest", {1, 0.3f}, {0.3f, 0.6f}, "Treasure", true);
    SpawnUmbrellaHero({0, 0.02f});
    UmbruController* u = SpawnUmbrella({-1.5f, 0.02f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    // With the chest inactive the hero cannot really touch it, so the flag and the exit call below
    // decide the outcome alone.
    chest->SetActive(false);  // stepping in and out again, without winning
    umbrellaHero->setTreasure = true;
    umbrellaHero->OnTriggerExit2D(*chest->GetComponent<qe::BoxCollider2D>());
    EXPECT_FALSE(umbrellaHero->setTreasure);
    EXPECT_TRUE(hub->ButtonSkipToturial->activeSelf()) << "the tutorial goes on";

    chest->SetActive(true);
    // A win also clears Alive, so this waits for the end of the level; the popup check then tells
    // a win from a death.
    ASSERT_TRUE(WalkUntil(1, [&] { return !umbrellaHero->Alive; }));
    EXPECT_TRUE(hub->WinPopup->activeSelf());
    // This figure was never chosen or taken, yet it has to cheer as well.
    qe::TrackEntry* e = u->sa->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animationName(), "win");
}

TEST_F(UmbrellaTest, SwitchingFiguresWhileWalkingStopsTheOneLeftBehind) {
    Support("Floor", {0, -0.1f}, {8, 0.2f});
    SpawnUmbrellaHero({-2, 0.02f});
    UmbruController* u = SpawnUmbrella({1, 0.02f});
    ASSERT_TRUE(FramesUntil([&] { return Landed() && u->setGround; }));
    control->_OnMove(1);
    Frames(10);
    ASSERT_GT(umbrellaHero->Rig->velocity.x, 0.5f);
    u->OnMouseDown();  // a second finger taps the umbrella while the walk is held
    Frames(10);
    // The button is still held, but the change of figure must stop the old one and must not pass
    // the walk on to the new one.
    EXPECT_NEAR(umbrellaHero->Rig->velocity.x, 0, 0.05f) << "the hero does not slide on";
    EXPECT_EQ(Anim(), "idle");
    EXPECT_FALSE(umbrellaHero->setMove);
    EXPECT_NEAR(u->Rig->velocity.x, 0, 0.05f) << "the new figure waits for its own press";
    // The held press is let go before a new one is made; only that new press moves the chosen
    // figure.
    control->_OffMove();
    control->_OnMove(-1);
    Frames(10);
    EXPECT_LT(u->Rig->velocity.x, -0.5f);
    control->_OffMove();
}

}  // namespace
