#include "characters/enemy_carnivorous_plants_style_0.hpp"
#include "characters/enemy_carnivorous_plants_style_1.hpp"
#include "characters/enemy_group_spider.hpp"
#include "characters/enemy_spider_ground_two.hpp"
#include "characters/stone_enemy.hpp"
#include "enemies_fixture.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

// The spiders used here start out shown, so they strike at once.
void ShownFromTheStart(EnemyBase* e) {
    if (auto* g = dynamic_cast<EnemyGroupSpider*>(e)) {
        g->typeSpider = TypeSpider::Frist;
        g->Spider.Reset(g);
    }
}

struct KillCase {
    const char* prefab;
    int iconSkin;
    const char* figurePose;  // "die": struck dead where it stands; "hurt": the enemy death
    bool dragged;            // pulled into the ground under the enemy
    const char* enemyPose;   // what the enemy plays once it struck (or keeps playing)
};

void PrintTo(const KillCase& k, std::ostream* os) {
    *os << k.prefab << " index " << k.iconSkin;
}

class EnemyKills : public EnemyTest, public ::testing::WithParamInterface<KillCase> {};

// The hero walks into the enemy: struck dead or dragged down as the enemy
// kills, one heart, and the lose popup.
TEST_P(EnemyKills, TheHeroWalkingIntoItDiesAsThisEnemyKills) {
    const KillCase& k = GetParam();
    MakeServices();
    Floor("Floor", 0, 6);
    EnemyBase* enemy = SpawnEnemy(k.prefab, {0.6f, 0});
    ShownFromTheStart(enemy);
    SpawnHero({-1.2f, 0.05f}, false);
    hero->IconSkin = k.iconSkin;
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    Seconds(0.2f);
    control->_OnMove(1);
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }, 400));
    Frames(1);
    EXPECT_EQ(Anim(), k.figurePose);
    EXPECT_EQ(AnimOf(enemy), k.enemyPose);
    EXPECT_TRUE(enemy->Alive);
    if (k.dragged) {
        EXPECT_FLOAT_EQ(hero->transform().localPosition().z, -1) << "under the ground";
        EXPECT_FLOAT_EQ(hero->Rig->gravityScale, 0);
        Seconds(2.1f);
        EXPECT_NEAR(hero->transform().localScale().x, 0, 1e-3f) << "swallowed";
        EXPECT_NEAR(hero->transform().position().x, enemy->transform().position().x, 0.05f);
        EXPECT_NEAR(hero->transform().position().y, enemy->transform().position().y - 0.5f, 0.05f);
    } else {
        EXPECT_NE(hero->transform().localPosition().z, -1) << "not dragged";
        Seconds(1);
        EXPECT_NEAR(hero->transform().localScale().x, 1, 1e-3f);
    }
    if (std::string(k.figurePose) == "die") {
        EXPECT_FLOAT_EQ(hero->Rig->mass, 1.1f);
        ASSERT_TRUE(FramesUntil([&] { return hub->LosePopup->activeSelf(); }, 180))
            << "when \"die\" has played";
    }
    EXPECT_TRUE(hub->LosePopup->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Heath"), 4);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, EnemyKills,
    ::testing::Values(
        KillCase{"PlantSnap", 0, "die", false, "idle"}, KillCase{"PlantSnap", 2, "hurt", true, "attack"},
        KillCase{"PlantLurk", 0, "hurt", true, "attack2"}, KillCase{"SpiderGroup", 0, "hurt", true, "attack"},
        KillCase{"SpiderOne", 0, "die", false, "idle"}, KillCase{"SpiderOne", 3, "hurt", true, "attack"},
        KillCase{"SpiderTwo", 0, "hurt", true, "attack"}, KillCase{"Worm", 0, "hurt", true, "attack"},
        KillCase{"StoneMonster", 0, "die", false, "run"},
        // The swimmer is knocked down where it stands, and the monster walks on.
        KillCase{"StoneMonster", 1, "hurt", false, "run"}),
    [](const auto& info) {
        return std::string(info.param.prefab) + "_" + std::to_string(info.param.iconSkin);
    });

struct DeathCase {
    const char* prefab;
    const char* killer;  // "lava" or "bomb"
    const char* death;
    bool leaves;  // deactivated once its death has played
};

void PrintTo(const DeathCase& d, std::ostream* os) {
    *os << d.prefab << " by " << d.killer;
}

class EnemyDeaths : public EnemyTest, public ::testing::WithParamInterface<DeathCase> {};

// Killed, it plays its death, and a figure touching it afterwards is left alone.
TEST_P(EnemyDeaths, KilledItNeverStrikesAgain) {
    const DeathCase& d = GetParam();
    MakeServices();
    Floor("Floor", 0, 6);
    EnemyBase* enemy = SpawnEnemy(d.prefab, {0.6f, 0});
    ShownFromTheStart(enemy);
    Frames(2);
    qe::GameObject* killer = std::string(d.killer) == "lava" ? Lava({0.6f, 0.5f}) : Bomb({0.6f, 0.6f});
    ASSERT_TRUE(FramesUntil([&] { return !enemy->Alive; }, 120));
    Frames(1);
    EXPECT_EQ(AnimOf(enemy), d.death);
    killer->SetActive(false);

    // A figure arrives while it dies, and the hero once it is gone or lies still.
    CharacterBase* friendFigure = Companion(2, {0.6f, 0.05f});
    Seconds(0.3f);
    EXPECT_TRUE(friendFigure->Alive);
    Seconds(2.0f);
    EXPECT_EQ(enemy->gameObject().activeSelf(), !d.leaves);
    SpawnHero({0.6f, 0.05f});
    Seconds(1.0f);
    EXPECT_TRUE(hero->Alive);
    EXPECT_TRUE(friendFigure->Alive);
    EXPECT_FALSE(hub->LosePopup->activeSelf());
    if (!d.leaves) {
        EXPECT_EQ(AnimOf(enemy), d.death) << "it stays on its last frame";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, EnemyDeaths,
    ::testing::Values(DeathCase{"PlantSnap", "lava", "dead", true},
                      DeathCase{"PlantLurk", "lava", "dead2", false},
                      DeathCase{"SpiderGroup", "lava", "chet", false},
                      DeathCase{"SpiderOne", "lava", "chet", false},
                      DeathCase{"SpiderTwo", "lava", "chet", false}, DeathCase{"Worm", "lava", "die", false},
                      DeathCase{"Worm", "bomb", "die", false}, DeathCase{"StoneMonster", "lava", "die", true},
                      DeathCase{"StoneMonster", "bomb", "die", true}),
    [](const auto& info) { return std::string(info.param.prefab) + "_" + info.param.killer; });

// Lava pours onto an enemy and onto the figure inside it in one step: both
// die, and the level costs one heart however the contacts are ordered.
TEST_F(EnemyTest, LavaReachingAnEnemyAndTheHeroInOneStepCostsOneHeart) {
    for (const char* prefab : {"PlantSnap", "Worm"}) {
        SCOPED_TRACE(prefab);
        qe::World::Get().Reset();
        Prefs::SetInt("Heath", 5);
        MakeServices();
        Floor("Floor", 0, 6);
        EnemyBase* enemy = SpawnEnemy(prefab, {0, 0});
        SpawnHero({0, 0.05f}, false);
        Lava({0, 0.1f});
        Lava({0.1f, 0.1f});
        Frames(1);
        EXPECT_FALSE(hero->Alive);
        EXPECT_FALSE(enemy->Alive);
        Seconds(3);
        EXPECT_TRUE(hub->LosePopup->activeSelf());
        EXPECT_EQ(Prefs::GetInt("Heath"), 4);
        EXPECT_NE(AnimOf(enemy), "attack") << "a dying enemy eats nothing";
    }
}

// The snapping plant is busy eating one figure when the hero walks in: the
// hero is struck all the same, and the plant goes back to idling afterwards.
TEST_F(EnemyTest, AFigureReachingAPlantDuringItsAttackIsTakenToo) {
    MakeServices();
    Floor("Floor", 0, 6);
    auto* plant = SpawnEnemy<EnemyCarnivorousPlantsStyle_0>("PlantSnap", {0.6f, 0});
    CharacterBase* friendFigure = Companion(2, {0.6f, 0.05f});
    ASSERT_TRUE(FramesUntil([&] { return !friendFigure->Alive; }, 30));
    EXPECT_EQ(AnimOf(plant), "attack");
    SpawnHero({0.6f, 0.05f});
    Frames(2);
    EXPECT_FALSE(hero->Alive);
    EXPECT_EQ(Anim(), "die");
    ASSERT_TRUE(FramesUntil([&] { return AnimOf(plant) == "idle"; }, 300)) << "attack, free_style, idle";
    EXPECT_EQ(Prefs::GetInt("Heath"), 4);
}

// The lurking plant faces the selection marker, except while it eats.
TEST_F(EnemyTest, TheLurkingPlantStopsTurningWhileItAttacks) {
    MakeServices();
    Floor("Floor", 0, 8);
    auto* plant = SpawnEnemy<EnemyCarnivorousPlantsStyle_1>("PlantLurk", {0, 0});
    marker->transform().SetPosition({2, 0, 0});
    Frames(2);
    const float sx = plant->scaleX;
    EXPECT_FLOAT_EQ(plant->sa->transform().localScale().x, sx) << "faces right, toward the marker";
    marker->transform().SetPosition({-2, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(plant->sa->transform().localScale().x, -sx);

    CharacterBase* friendFigure = Companion(1, {0, 0.05f});
    ASSERT_TRUE(FramesUntil([&] { return !friendFigure->Alive; }, 30));
    EXPECT_TRUE(plant->setAttack);
    marker->transform().SetPosition({2, 0, 0});
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(plant->sa->transform().localScale().x, -sx) << "busy eating, it does not turn";
    ASSERT_TRUE(FramesUntil([&] { return AnimOf(plant) == "idle2"; }, 300));
    Frames(1);
    EXPECT_FALSE(plant->setAttack);
    EXPECT_FLOAT_EQ(plant->sa->transform().localScale().x, sx) << "turns again after free_style2";
}

// A companion eaten or struck down hands control back to the hero, with the
// selection marker.
TEST_F(EnemyTest, ACompanionKilledByAnEnemyHandsControlBackToTheHero) {
    for (const char* prefab : {"Worm", "PlantSnap", "StoneMonster"}) {
        SCOPED_TRACE(prefab);
        qe::World::Get().Reset();
        MakeServices();
        Floor("Floor", 0, 8);
        SpawnHero({-2.5f, 0.05f});
        CharacterBase* friendFigure = Companion(2, {-0.8f, 0.05f});
        SpawnEnemy(prefab, {0.4f, 0});
        ASSERT_TRUE(FramesUntil([&] { return Landed() && friendFigure->setGround; }));
        friendFigure->ChoosePlay();
        ASSERT_EQ(control->characterBase.Get(), friendFigure);
        control->_OnMove(1);
        ASSERT_TRUE(FramesUntil([&] { return !friendFigure->Alive; }, 400));
        Frames(2);
        EXPECT_EQ(control->characterBase.Get(), hero);
        EXPECT_TRUE(hero->setChoosePlay);
        EXPECT_EQ(marker->transform().parent(), &hero->pointer->transform());
        EXPECT_TRUE(hero->Alive);
        EXPECT_FALSE(hub->LosePopup->activeSelf());
        EXPECT_EQ(Prefs::GetInt("Heath"), 5);
    }
}

}  // namespace
