/*
 * Steps three kinds of tappable spider through simulated time and checks when each is out, hidden,
 * feeding or dead. The ring tests start from two group spiders linked to each other, while the two
 * ground spider tests build their own scene. Time moves on only when a test asks for it, so each
 * check depends on the sum of the waits before it. Many waits stop just before and just after a
 * deadline to pin it down.
 */
#include "characters/enemy_group_spider.hpp"
#include "characters/enemy_spider_ground_one.hpp"
#include "characters/enemy_spider_ground_two.hpp"
#include "enemies_fixture.hpp"

using namespace quillo;

namespace {

class SpiderTest : public EnemyTest {
protected:
    // A ring of two: A is out first, B waits hidden.
    void Ring() {
        MakeServices();
        Floor("Floor", 0, 8);
        a = SpawnEnemy<EnemyGroupSpider>("SpiderGroup", {-1, 0});
        b = SpawnEnemy<EnemyGroupSpider>("SpiderGroup", {1, 0});
        a->typeSpider = TypeSpider::Frist;
        // Each spider points at the other, so the turn b hands on comes back to a. The links and
        // a's type are set before the first frame runs.
        a->Spider.Reset(b);
        b->Spider.Reset(a);
        Frames(1);
    }
    // Flag and collider must agree. A spider with only one of them switched is neither shown nor
    // hidden, so EXPECT_TRUE on either helper also catches a half-done change.
    static bool Shown(EnemySpider* s) { return !s->setTouch && ColliderOn(s); }
    static bool Hidden(EnemySpider* s) { return s->setTouch && !ColliderOn(s); }

    // Set by Ring, and null in the tests that build their own scene.
    EnemyGroupSpider* a = nullptr;
    EnemyGroupSpider* b = nullptr;
};

TEST_F(SpiderTest, ARingShowsOneSpiderAtATimeOnItsTimer) {
    // The first spider comes out at about 2 s and hides at about 6 s; b follows from 6.5 to 10.5
    // s, and a returns at 11 s. The checks at 6.1, 6.6, 10.6 and 11.1 s each fall about 0.1 s
    // after a change.
    Ring();
    EXPECT_TRUE(Hidden(b));
    EXPECT_EQ(AnimOf(b), "tron");
    EXPECT_FALSE(a->sa->gameObject().activeSelf()) << "the first one waits unseen";
    Seconds(2.05f);
    EXPECT_TRUE(a->sa->gameObject().activeSelf());
    EXPECT_EQ(AnimOf(a), "xuat_hien");
    Seconds(1);
    EXPECT_EQ(AnimOf(a), "idle");
    Seconds(3.05f);  // out for 4 s
    EXPECT_TRUE(Hidden(a));
    EXPECT_EQ(AnimOf(a), "tron");
    EXPECT_TRUE(Hidden(b));
    Seconds(0.5f);
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(AnimOf(b), "xuat_hien");
    Seconds(4.0f);
    EXPECT_TRUE(Hidden(b));
    Seconds(0.5f);
    EXPECT_TRUE(Shown(a)) << "and round again";
}

// Taps: a hidden or busy spider ignores them; a shown one hides at once and
// the next of the ring comes out half a second later.
TEST_F(SpiderTest, ATapHidesAShownSpiderOnlyAndBringsTheNextOneOut) {
    Ring();
    audio->VW_KP_GP_SpiderTouch = "stub_touch";
    // The tap is called straight on the component, so the disabled collider cannot be what stops
    // it; the spider itself has to refuse.
    b->OnMouseDown();
    EXPECT_EQ(OneShots(), 0u) << "hidden: nothing happens";
    EXPECT_EQ(AnimOf(b), "tron");
    Seconds(2.05f);
    // Mid-appearance it is already out, so a tap takes.
    ASSERT_EQ(AnimOf(a), "xuat_hien");
    a->OnMouseDown();
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_TRUE(Hidden(a));
    EXPECT_EQ(AnimOf(a), "tron");
    a->OnMouseDown();  // while it hides
    EXPECT_EQ(OneShots(), 1u);
    // The two waits enclose the half-second gap: b is still hidden at 0.45 s and out at 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(Hidden(b));
    Seconds(0.1f);
    EXPECT_TRUE(Shown(b));
    EXPECT_TRUE(Hidden(a));
    // The tapped spider's own timer was stopped: it does not hide b's turn short.
    Seconds(3.3f);
    EXPECT_TRUE(Shown(b));
}

TEST_F(SpiderTest, AFigureWalksPastAHiddenSpiderAndIsTakenByAShownOne) {
    Ring();
    Seconds(2.05f);
    CharacterBase* friendFigure = Companion(2, {1, 0.05f});  // into hidden b
    Seconds(0.5f);
    EXPECT_TRUE(friendFigure->Alive);
    // Taken out of the scene so that only the second figure is left for the spiders to meet.
    friendFigure->gameObject().SetActive(false);
    CharacterBase* other = Companion(2, {-1, 0.05f});  // into shown a
    ASSERT_TRUE(FramesUntil([&] { return !other->Alive; }, 20));
    EXPECT_EQ(AnimOf(a), "attack");
    EXPECT_TRUE(Hidden(a)) << "busy: no taps while it eats";
    Seconds(0.85f);
    EXPECT_EQ(AnimOf(a), "idle");
    EXPECT_TRUE(Shown(a)) << "fed, it is out again";
    // The new 4 s stay counts from the end of the meal: the spider is still out 4.75 s after the
    // catch and hidden by 4.95 s.
    Seconds(3.9f);  // past the turn its first timer would have ended
    EXPECT_TRUE(Shown(a)) << "the meal stopped that timer and a new one began";
    EXPECT_TRUE(Hidden(b));
    Seconds(0.2f);
    EXPECT_TRUE(Hidden(a));
}

// A spider of the ring that lava killed neither shows itself nor hands on.
TEST_F(SpiderTest, ADeadSpiderBreaksTheRing) {
    Ring();
    Seconds(2.05f);
    Lava({-1, 0.3f});
    ASSERT_TRUE(FramesUntil([&] { return !a->Alive; }, 60));
    EXPECT_EQ(AnimOf(a), "chet");
    a->OnMouseDown();
    b->ShowSpider();
    EXPECT_TRUE(Shown(b)) << "the live one can still be shown";
    // Covers b's 4 s out, the 0.5 s gap and 0.1 s more, by which time a living partner would have
    // appeared.
    Seconds(4.6f);
    EXPECT_TRUE(Hidden(b));
    EXPECT_EQ(AnimOf(a), "chet") << "the dead one is not shown in its turn";
    Seconds(5);
    EXPECT_TRUE(Hidden(b)) << "and nobody hands the turn back";
}

TEST_F(SpiderTest, TheLoneSpiderRetreatsForFourSecondsWhenTapped) {
    MakeServices();
    Floor("Floor", 0, 6);
    audio->VW_KP_GP_SpiderTouch = "stub_touch";
    auto* s = SpawnEnemy<EnemySpiderGroundOne>("SpiderOne", {0, 0});
    Frames(1);
    Seconds(2.7f);
    ASSERT_EQ(AnimOf(s), "idle");
    s->OnMouseDown();
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_TRUE(Hidden(s));
    EXPECT_EQ(AnimOf(s), "tron");
    s->OnMouseDown();
    EXPECT_EQ(OneShots(), 1u) << "a retreated spider ignores taps";
    CharacterBase* walker = Companion(2, {0, 0.05f});
    // Stops 0.1 s short of the four-second retreat; the later 0.15 s wait ends just past it.
    Seconds(3.9f);
    EXPECT_TRUE(walker->Alive) << "walks past while it is away";
    // Removed before the spider returns, so nothing stands on the spot when its appearance is
    // checked.
    walker->gameObject().SetActive(false);
    Seconds(0.15f);
    EXPECT_TRUE(Shown(s));
    EXPECT_EQ(AnimOf(s), "xuat_hien");
}

TEST_F(SpiderTest, TheBusySpiderIsOutUntilTappedThenKeepsComingOut) {
    MakeServices();
    Floor("Floor", 0, 6);
    auto* first = SpawnEnemy<EnemySpiderGroundTwo>("SpiderTwo", {-1, 0});
    auto* waiting = SpawnEnemy<EnemySpiderGroundTwo>("SpiderTwo", {1, 0});
    // Must be set before the first frame; the other spider keeps its default type and starts
    // shown.
    waiting->typeSpider = EnemySpiderGroundTwo::TypeSpider::None;
    Frames(1);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(AnimOf(first), "idle");
    EXPECT_TRUE(Hidden(waiting));
    Seconds(10);
    EXPECT_TRUE(Shown(first)) << "a first one stays out until tapped";
    EXPECT_TRUE(Hidden(waiting)) << "one that starts hidden waits for a ShowSpider call";

    first->OnMouseDown();
    EXPECT_TRUE(Hidden(first));
    Seconds(3.95f);
    EXPECT_TRUE(Hidden(first));
    Seconds(0.1f);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(AnimOf(first), "xuat_hien");
    Seconds(1);
    EXPECT_EQ(AnimOf(first), "idle") << "queued after its appearance";
    // Back since about 4 s after the tap, it hides again at about 8 s and returns at 8.5 s. Only
    // the retreat after a tap lasts four seconds.
    Seconds(3);  // out 4 s, away 0.5 s, out again
    EXPECT_TRUE(Hidden(first));
    Seconds(0.5f);
    EXPECT_TRUE(Shown(first));

    waiting->ShowSpider();
    EXPECT_TRUE(Shown(waiting));
}

}  // namespace
