/*
 * Spawns the treasure prefab and checks its two fates. Lava contact deactivates it, costs one
 * heart and brings up the lose popup after a delay, while the by-name call of Open plays the
 * chest's opening and throws short-lived coins. The fixture first builds the registry, the
 * gameplay control and the canvas hub, and results are read back from the preferences, the active
 * flags and the world's object list. The inherited helpers move time on by physics steps, frames
 * or seconds, so each check sits at a chosen moment.
 */
#include "elements/treasure.hpp"

#include "elements/anim_finish.hpp"
#include "elements/chest_burst.hpp"
#include "liquids_fixture.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/dynamic_call.hpp"
#include "play/parent_in_game.hpp"

using quillo::CanvasManager;

namespace liquids {
namespace {

class TreasureTest : public LiquidsTest {
protected:
    void SetUp() override {
        LiquidsTest::SetUp();
        qe::Network::SetOverride(true);
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        CanvasManager::hooks() = {};
        // With three hearts at the start, one loss reads as 2 and a double charge would read as 1.
        qe::Prefs::SetInt("Heath", 3);
        qe::Prefs::SetInt("Playing", 1);
        qe::Prefs::SetFloat("TimeHeath", 1500);  // no heart comes back during a test
        // The hub's LosePopup is filled in before the batch closes, together with the registry and
        // the control.
        qe::World::Get().BeginAwakeBatch();
        inGame = qe::GameObject::Create("Registries")->AddComponent<quillo::ParentInGame>();
        control = qe::GameObject::Create("Control")->AddComponent<quillo::ControllGameplay>();
        hub = qe::GameObject::Create("Hub")->AddComponent<CanvasManager>();
        losePopup = qe::GameObject::Create("LosePopup");
        losePopup->SetActive(false);
        hub->LosePopup.Reset(losePopup);
        qe::World::Get().EndAwakeBatch();
        Frames(1);
    }
    void TearDown() override {
        LiquidsTest::TearDown();
        // The network override and the pinned clock are global, so they are lifted here or they
        // would carry over into later tests.
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
    }
    quillo::ParentInGame* inGame = nullptr;
    quillo::ControllGameplay* control = nullptr;
    CanvasManager* hub = nullptr;
    qe::GameObject* losePopup = nullptr;
};

TEST_F(TreasureTest, TheFirstLavaDropletBurnsItAndTheLevelIsLostHalfASecondLater) {
    qe::GameObject* treasure = Spawn("Treasure", {0, 0});
    // Looked up before the burn, because the heap is moved under the registry and is then no
    // longer a child of the treasure.
    qe::GameObject* burnt = Child(treasure, "Burnt");
    ASSERT_NE(burnt, nullptr);
    PhysicsSteps(2);
    // Two droplets arrive in the same step; one more comes later.
    Spawn("LavaDroplet", {-0.1f, 0});
    Spawn("LavaDroplet", {0.1f, 0});
    PhysicsSteps(1);
    const double burntAt = qe::Time::time();
    EXPECT_FALSE(treasure->activeSelf());
    EXPECT_EQ(qe::Prefs::GetInt("Heath"), 2) << "one heart, not one per droplet";
    // The default of -1 keeps a missing key from passing as the 0 that is expected.
    EXPECT_EQ(qe::Prefs::GetInt("Playing", -1), 0);
    EXPECT_FALSE(control->alive) << "the player lost control";
    EXPECT_TRUE(burnt->activeInHierarchy()) << "the burnt heap shows in the treasure's place";
    EXPECT_EQ(burnt->transform().parent(), &inGame->transform()) << "and goes with the level";
    EXPECT_FALSE(losePopup->activeSelf());

    // This droplet arrives where the treasure has already gone inactive; the heart count at the
    // end must still be 2.
    Spawn("LavaDroplet", {0, 0});
    // The loop ends at 0.48 s or just after, and the 0.05 s that follows carries the time past
    // 0.53 s, so the popup is pinned to the half-second mark from both sides.
    while (qe::Time::time() - burntAt < 0.48) {
        Frames(1);
        EXPECT_FALSE(losePopup->activeSelf()) << "at " << qe::Time::time() - burntAt;
    }
    Seconds(0.05);
    EXPECT_TRUE(losePopup->activeSelf()) << "the scheduled call runs on the inactive treasure";
    // Another second gives a second loss, if one were scheduled, time to show in the heart count.
    Seconds(1.0);
    EXPECT_EQ(qe::Prefs::GetInt("Heath"), 2);
}

TEST_F(TreasureTest, OnlyLavaBurnsIt) {
    qe::GameObject* treasure = Spawn("Treasure", {0, 0});
    qe::GameObject* water = Spawn("WaterDroplet", {0, 0});
    qe::GameObject* visitor = qe::GameObject::Create("Visitor");
    // A hot stone with a body and a collider of its own touches the treasure, so what is tested is
    // the tag and not the mere contact.
    visitor->tag = "StoneHot";
    visitor->AddComponent<qe::Rigidbody2D>();
    visitor->AddComponent<qe::CircleCollider2D>()->radius = 0.1f;
    Seconds(1.0);
    EXPECT_TRUE(treasure->activeSelf());
    EXPECT_TRUE(water->activeSelf());
    EXPECT_EQ(qe::Prefs::GetInt("Heath"), 3);
    EXPECT_EQ(qe::Prefs::GetInt("Playing"), 1);
    EXPECT_FALSE(losePopup->activeSelf());
}

TEST_F(TreasureTest, TheHeroReachingItOpensTheChestAndThrowsCoinsThatFadeAway) {
    qe::GameObject* treasure = Spawn("Treasure", {0, 0});
    qe::GameObject* chest = Child(treasure, "Chest");
    ASSERT_NE(chest, nullptr);
    auto* finish = chest->GetComponent<quillo::AnimFinish>();
    auto* skel = chest->GetComponent<qe::SkeletonAnimation>();
    auto* burst = chest->GetComponent<quillo::ChestBurst>();
    ASSERT_TRUE(finish && skel && burst) << "the shipped treasure is the animated chest";
    Frames(2);
    // Gives an empty string when there is no state or no track, so a missing animation fails the
    // comparison instead of dereferencing null.
    auto playing = [&] {
        qe::TrackEntry* e = skel->state() ? skel->state()->GetCurrent(0) : nullptr;
        return e ? e->animationName() : std::string();
    };
    EXPECT_EQ(playing(), "close");
    EXPECT_EQ(burst->alive(), 0);

    // What the hero's treasure action calls once its "skill" ends.
    ASSERT_TRUE(quillo::CallIfPresent("AnimFinish", "Open"));
    Frames(1);
    EXPECT_EQ(playing(), "open");
    ASSERT_GT(burst->alive(), 0);
    int coins = 0;
    // Starts well below the chest at height 0, so the first piece found replaces it.
    float highest = -10;
    for (auto& go : qe::World::Get().objects())
        if (go->activeInHierarchy() && (go->name == "BurstCoin" || go->name == "BurstSparkle")) {
            ++coins;
            highest = std::max(highest, go->transform().position().y);
        }
    // The pieces found by name in the world must match the burst's own count, which ties the
    // counter to real objects.
    EXPECT_EQ(coins, burst->alive());
    Seconds(0.3);
    // This second scan looks at coins alone and leaves the sparkles out, so the rise of more than
    // 0.2 has to come from a coin.
    float later = -10;
    for (auto& go : qe::World::Get().objects())
        if (go->activeInHierarchy() && go->name == "BurstCoin")
            later = std::max(later, go->transform().position().y);
    EXPECT_GT(later, highest + 0.2f) << "thrown up out of the chest";

    Seconds(1.5);
    EXPECT_EQ(playing(), "idle") << "open, then idles open";
    EXPECT_EQ(burst->alive(), 0);
    // The rfind call at position 0 is a prefix test. Destroyed objects may still be listed, so
    // they are let through.
    for (auto& go : qe::World::Get().objects())
        EXPECT_TRUE(go->IsDestroyed() || go->name.rfind("Burst", 0) != 0) << go->name << " left behind";
}

}  // namespace
}  // namespace liquids
