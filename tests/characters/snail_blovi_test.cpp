/*
 * Runs the Snail and Blovi prefabs in a simulated world, one frame at a time, and checks their
 * position, their animation and what becomes of the figures and stones that touch them. Each
 * fixture builds the services before it instantiates its prefab, then runs one frame, so a test
 * begins with a started object. The tests call the press and pointer handlers directly instead of
 * feeding in real input, and then advance frames until a state is reached or a frame limit runs
 * out.
 */
#include "character_fixture.hpp"
#include "characters/blovi.hpp"
#include "characters/snail.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/pointer_event_data.hpp"

using namespace quillo;

namespace {

std::string AnimOf(qe::SkeletonAnimation* s) {
    qe::TrackEntry* e = s ? s->state()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : "<none>";
}

// A snail at the level's origin on a floor at y 0, its path 0 -> 2 along x.
class SnailTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        audio->soundLava = "stub_lava";
        level = qe::GameObject::Create("Level");
        Support("Floor", {0, -0.1f}, {12, 0.2f})->transform().SetParent(&level->transform());
        qe::GameObject* go = qe::Resources::Instantiate("Snail", &level->transform());
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        // Kept inactive while its path and duration are filled in; the Awake call made by hand
        // comes after both, and activation last.
        go->SetActive(false);
        snail = go->GetComponent<Snail>();
        for (float x : {0.0f, 2.0f}) {
            qe::GameObject* m = qe::GameObject::Create("P");
            // The points share the snail's parent, so their local positions and X() are in the
            // same space.
            m->transform().SetParent(&level->transform());
            m->transform().SetLocalPosition({x, 0, 0});
            snail->pathPoints.emplace_back(m);
        }
        snail->duration = 1.0f;
        snail->Awake();
        go->SetActive(true);
        Frames(1);
    }
    float X() const { return snail->transform().localPosition().x; }
    // Presses once and waits up to 300 frames for the crawl to end. It returns the position even
    // if the limit ran out, so a stuck snail shows up as a wrong x in the caller.
    float Crawl() {
        snail->Press();
        FramesUntil([&] { return !snail->active; }, 300);
        return X();
    }
    qe::GameObject* level = nullptr;
    Snail* snail = nullptr;
};

TEST_F(SnailTest, OneTapCrawlsItForthTheNextBackAndTapsOnTheWayAreIgnored) {
    snail->Press();
    EXPECT_EQ(AnimOf(snail->Anim.Get()), "Skill");
    // With duration at 1, twenty frames end well inside the crawl, so the second press comes on
    // the way. If it counted, the snail would not finish at 2 with the next crawl leading back to
    // 0.
    Frames(20);
    snail->Press();
    ASSERT_TRUE(FramesUntil([&] { return !snail->active; }, 300));
    EXPECT_NEAR(X(), 2, 1e-3f);
    EXPECT_EQ(AnimOf(snail->Anim.Get()), "idle");
    EXPECT_NEAR(Crawl(), 0, 1e-3f);
    EXPECT_NEAR(Crawl(), 2, 1e-3f);
}

TEST_F(SnailTest, WhatRidesOnItsShellMovesWithItAndStaysWhereItStepsOff) {
    SpawnHero({0.22f, 1.1f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    EXPECT_EQ(hero->transform().parent(), &snail->transform());
    // The hero landed 0.22 to the right of the snail's origin, so after a crawl from 0 to 2 he
    // should stand near 2.22.
    const float end = Crawl();
    EXPECT_NEAR(hero->transform().position().x, end + 0.22f, 0.03f) << "carried without slipping";
    control->_OnMove(1);
    ASSERT_TRUE(FramesUntil([&] { return hero->transform().parent() != &snail->transform(); }, 120));
    // The parent changes as soon as he steps off; the extra frames carry him clear of the shell
    // before the button is released.
    Frames(20);
    control->_OffMove();
    EXPECT_EQ(hero->transform().parent(), &level->transform());
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }, 200));
    const float x = hero->transform().position().x;
    // This crawl takes the snail back the other way, so a hero still attached to it would be moved
    // from the noted x.
    Crawl();
    EXPECT_NEAR(hero->transform().position().x, x, 0.02f) << "left behind";
}

TEST_F(SnailTest, LavaOrAnEnemyKillsItAndItIsGoneAfterItsDie) {
    for (const char* tag : {"Trap_Lava", "Enemy"}) {
        SCOPED_TRACE(tag);
        // The test framework prepares the world once per test, so each tag rebuilds it by hand;
        // the last world is left for the final TearDown.
        TearDown();
        SetUp();
        const size_t before = OneShots();
        // The killer covers x 0.8 to 1.0, across the path from 0 to 2, so the snail reaches it
        // before its goal.
        Support("Killer", {0.9f, 0.2f}, {0.2f, 0.4f}, tag, true)->transform().SetParent(&level->transform());
        snail->Press();
        ASSERT_TRUE(FramesUntil([&] { return snail->dying(); }, 120));
        EXPECT_EQ(AnimOf(snail->Anim.Get()), "die");
        // Compares two truth values: the count of sounds must grow for lava and stay the same for
        // the enemy.
        EXPECT_EQ(OneShots() - before > 0, std::string(tag) == "Trap_Lava") << "the hiss for lava only";
        const float x = X();
        Frames(30);
        EXPECT_NEAR(X(), x, 1e-4f) << "a dead snail crawls no more";
        // A press on the dying snail must not put off its removal, which the last check would
        // show.
        snail->Press();
        EXPECT_FALSE(qe::GameObject::Find("Snail") == nullptr) << "still there before 0.8 s";
        // 30 and 25 frames make about 0.92 s since the death was seen, so the two searches fall on
        // either side of 0.8 s.
        Frames(25);
        EXPECT_EQ(qe::GameObject::Find("Snail"), nullptr);
    }
}

TEST_F(SnailTest, TheWinMakesItHappy) {
    hub->onCompleteLevel.Invoke();
    EXPECT_EQ(AnimOf(snail->Anim.Get()), "happy");
}

class BloviTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        qe::GameObject* go = qe::Resources::Instantiate("Blovi");
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        blovi = go->GetComponent<Blovi>();
        Frames(1);
    }
    Blovi* blovi = nullptr;
    qe::PointerEventData e;
};

TEST_F(BloviTest, ItSpinsAndItsWhirlStopsWhatFallsOnlyWhileHeld) {
    qe::GameObject* stone = Support("Stone", {0, 2}, {0.3f, 0.3f}, "StoneBig");
    // The added body is what lets the stone fall.
    auto* rb = stone->AddComponent<qe::Rigidbody2D>();
    EXPECT_FALSE(blovi->boxArea->enabled());
    blovi->OnPointerDown(e);
    EXPECT_TRUE(blovi->boxArea->enabled());
    EXPECT_EQ(AnimOf(blovi->anim.Get()), "spin");
    Frames(90);
    // The stone is 0.3 high, so a centre at 1.05 puts its underside near 0.9, where the whirl
    // holds it.
    EXPECT_NEAR(stone->transform().position().y, 1.05f, 0.05f) << "resting on the whirl";
    EXPECT_NEAR(rb->velocity.y, 0, 0.05f);
    blovi->OnPointerUp(e);
    EXPECT_FALSE(blovi->boxArea->enabled());
    EXPECT_EQ(AnimOf(blovi->anim.Get()), "idle");
    Frames(30);
    EXPECT_LT(stone->transform().position().y, 0.5f) << "falls through once it stops";
}

TEST_F(BloviTest, SlidingOffItStopsTheSpinAtOnceAndTheWinCheersIt) {
    blovi->OnPointerDown(e);
    // No OnPointerUp follows, so leaving has to end the spin by itself.
    blovi->OnPointerExit(e);
    EXPECT_FALSE(blovi->boxArea->enabled());
    EXPECT_EQ(AnimOf(blovi->anim.Get()), "idle");
    hub->onCompleteLevel.Invoke();
    EXPECT_EQ(AnimOf(blovi->anim.Get()), "win");
}

}  // namespace
