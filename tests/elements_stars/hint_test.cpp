/*
 * Checks when a hint may be spent and how the firefly leads to a star. Build writes the saved
 * values first, then makes the hub, a level with three stars and the map's hint component, which
 * all read or share the hint count and the stars' flags. One test goes through the cases in which
 * a press changes nothing saved; the other follows a hint from the press to the collected star.
 */
#include "elements/star.hpp"
#include "map/select_map_hint.hpp"
#include "play/level_manager.hpp"
#include "stars_fixture.hpp"

using namespace quillo;

namespace {

class HintTest : public StarsTest {
protected:
    enum class Stars { Open, CollectedBefore, AllTapped };

    void Build(int levelHere, int hints, Stars state) {
        qe::Prefs::SetInt("LevelHere", levelHere);
        qe::Prefs::SetInt("totalHind", hints);
        // These marks have to be saved before the level is built, so that the stars find them when
        // they start.
        if (state == Stars::CollectedBefore)
            for (int i = 0; i < 3; ++i) qe::Prefs::SetInt("start_L_0_" + std::to_string(i), 1);
        MakeHub();
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* level = qe::GameObject::Create("Level");
        auto* lm = level->AddComponent<LevelManager>();
        for (int i = 0; i < 3; ++i) {
            qe::GameObject* s = Spawn("Star", {-1.0f + float(i), 1.0f}, &level->transform());
            stars.push_back(s->GetComponent<star>());
            lm->l_Star.emplace_back(stars.back());
        }
        qe::GameObject* map = qe::GameObject::Create("Map");
        hint = map->AddComponent<SelectMapHint>();
        firefly = Spawn("EffectsFirefly", {0, 0});
        hint->lomdom.Reset(firefly);
        button = qe::GameObject::Create("HintButton");
        button->transform().SetPosition({2, -4, 0});
        hint->Btnlomdom.Reset(button);
        qe::World::Get().EndAwakeBatch();
        Frames(2);
        // Tapped is a state of live stars and is not saved, so it is set after they have started.
        if (state == Stars::AllTapped)
            for (star* s : stars) s->setClick = true;
    }
    bool FireflyCollider() const { return firefly->GetComponent<qe::CircleCollider2D>()->enabled(); }

    std::vector<star*> stars;
    SelectMapHint* hint = nullptr;
    qe::GameObject* firefly = nullptr;
    qe::GameObject* button = nullptr;
};

TEST_F(HintTest, NoHintInTheFirstLevelWithoutHintsOrWithoutAStarLeft) {
    struct Case {
        const char* name;
        int levelHere, hints;
        Stars state;
        bool hintStaysOn;
    };
    const Case cases[] = {
        {"first level", 0, 3, Stars::Open, true},
        {"no hints", 2, 0, Stars::Open, true},
        {"all collected in earlier wins", 2, 3, Stars::CollectedBefore, false},
        {"every star tapped", 2, 3, Stars::AllTapped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::World::Get().Reset();
        // Clears what the last row saved. The collected marks would otherwise carry over into the
        // row where every star is merely tapped.
        qe::Prefs::DeleteAll();
        qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
        // The old pointers belong to the world that was just reset, and Build appends to this
        // list.
        stars.clear();
        Build(c.levelHere, c.hints, c.state);
        hint->hind();
        // The default of -1 tells a missing key from a true count of 0, which one row expects.
        EXPECT_EQ(qe::Prefs::GetInt("totalHind", -1), c.hints) << "no hint spent";
        EXPECT_EQ(hub->totalHind, c.hints);
        EXPECT_FALSE(firefly->activeSelf());
        // With no star left the hint switches itself off; in the first level or with no hints it
        // stays on.
        EXPECT_EQ(hint->setHind, c.hintStaysOn);
        for (star* s : stars) EXPECT_FALSE(s->hind);
    }
}

TEST_F(HintTest, AHintIsSpentAndTheFireflyRestsOnTheStarUntilItIsCollected) {
    Build(2, 3, Stars::Open);
    stars[0]->setClick = true;  // already revealed: the hint skips it
    hint->hind();
    EXPECT_EQ(qe::Prefs::GetInt("totalHind", -1), 2);
    EXPECT_EQ(hub->totalHind, 2);
    EXPECT_FALSE(hint->setHind) << "one hint at a time";
    EXPECT_TRUE(stars[1]->hind);
    EXPECT_TRUE(firefly->activeSelf());
    EXPECT_TRUE(FireflyCollider());
    // The count stays at 2 because setHind is false until the firefly arrives.
    hint->hind();  // pressed again mid-flight
    EXPECT_EQ(qe::Prefs::GetInt("totalHind", -1), 2);

    Seconds(1.55f);
    const qe::Vec3 at = firefly->transform().position(), target = stars[1]->transform().position();
    EXPECT_NEAR(at.x, target.x, 1e-3f);
    EXPECT_NEAR(at.y, target.y, 1e-3f);
    // The collider is on during the flight and off at rest, and the arrival also allows the next
    // hint.
    EXPECT_FALSE(FireflyCollider());
    EXPECT_TRUE(hint->setHind);

    // The ball is dropped from one unit above the star, so it collects the star by touching it as
    // a player's figure would.
    Ball("Hero", "Player", {target.x, target.y + 1.0f}, 0.1f);
    Seconds(1.0f);
    EXPECT_FALSE(stars[1]->Alive);
    EXPECT_FALSE(stars[1]->hind);
    EXPECT_FALSE(firefly->activeSelf()) << "collecting the hinted star hides the firefly";
}

}  // namespace
