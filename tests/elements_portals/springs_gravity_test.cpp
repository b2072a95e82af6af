/*
 * Checks the spring pad's throw and the gravity switch. For the pad, figures settle on it until
 * its check lists them, Release throws them, and the tests follow the flight to a landing point or
 * past the end of the floor. The launch arithmetic is also tested on its own, without a world
 * step. For the switch, presses are made within one frame and the gravity and scale of the figure
 * and the listeners are read after the next step.
 */
#include <cmath>

#include "../characters/character_fixture.hpp"
#include "elements/check_spring.hpp"
#include "elements/gravitation_button.hpp"
#include "elements/set_gravity_scale.hpp"
#include "elements/spring_manager.hpp"
#include "platform/render/sprite_renderer.hpp"

using namespace quillo;

namespace {

class SpringsGravityTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
    }
    // A pad at the origin on a floor ending at |x| = 1; landing points on
    // either side, level with the floor, over nothing.
    SpringManager* Pad() {
        Floor("Floor", 0, 2);
        qe::GameObject* pad = qe::Resources::Instantiate("SpringPad");
        EXPECT_NE(pad, nullptr) << qe::Resources::LastError();
        // The component under test sits on a child of the prefab, so it is reached by its path.
        // Renaming either object in the prefab breaks this lookup.
        auto* handle = pad->transform().Find("Rail/SpringHandle")->gameObject().GetComponent<SpringManager>();
        right = qe::GameObject::Create("LandRight");
        right->transform().SetPosition({kLandX, 0, 0});
        left = qe::GameObject::Create("LandLeft");
        left->transform().SetPosition({-kLandX, 0, 0});
        // The landing points are scene objects that the prefab cannot know, so they are linked
        // here by hand.
        handle->posR.Reset(right);
        handle->posL.Reset(left);
        return handle;
    }
    PlayerController* Figure(float x, int facing) {
        PlayerController* f = SpawnHero({x, 0.02f});
        f->forw = facing;
        return f;
    }
    // Where the figure's path crosses the landing height on the way down.
    static float CrossingX(CharacterBase& f, float dt, int maxSteps = 400) {
        // Steps the world and looks for the pair of positions that straddles y = 0, then takes x
        // on the straight line between them. From (2.9, 0.1) to (3.1, -0.1) this gives 2.9 + 0.2 *
        // 0.1 / 0.2 = 3.0. Without it the answer could be off by the distance covered in a step.
        qe::Vec2 prev = f.Rig->position();
        for (int i = 0; i < maxSteps; ++i) {
            qe::World::Get().Step(dt);
            const qe::Vec2 p = f.Rig->position();
            if (prev.y >= 0 && p.y < 0 && p.y < prev.y)
                return prev.x + (p.x - prev.x) * prev.y / (prev.y - p.y);
            prev = p;
        }
        // The figure did not come down through y = 0 in time. NaN fails the caller's EXPECT_NEAR,
        // because no comparison with it holds.
        return NAN;
    }
    static constexpr float kLandX = 3.0f;
    qe::GameObject *right = nullptr, *left = nullptr;
};

TEST_F(SpringsGravityTest, ThrownFigureLandsOnItsPointAtEitherFrameRate) {
    for (float dt : {1 / 60.f, 1 / 30.f}) {
        SCOPED_TRACE(dt);
        TearDown();
        SetUp();
        SpringManager* s = Pad();
        PlayerController* f = Figure(0, 1);
        Frames(20);
        // Release acts on the figures listed here, so with an empty list the crossing below would
        // mean nothing.
        ASSERT_EQ(s->check->player.size(), 1u);
        s->Release();
        EXPECT_NEAR(CrossingX(*f, dt), kLandX, 0.05f);
    }
}

TEST_F(SpringsGravityTest, ReleaseThrowsEachFigureOnThePadTheWayItFaces) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, int>> figures;  // x on the pad, facing
    };
    const Case cases[] = {
        {"nobody on the pad: the spring only springs", {}},
        {"facing right", {{0, 1}}},
        {"facing left", {{0, -1}}},
        {"two facing opposite ways", {{0.3f, 1}, {-0.3f, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SpringManager* s = Pad();
        std::vector<PlayerController*> figs;
        for (auto [x, facing] : c.figures) figs.push_back(Figure(x, facing));
        // Gives the figures time to settle and be listed by the pad's check before the release.
        Frames(20);
        EXPECT_EQ(s->check->player.size(), figs.size());
        // Taken before the release, since the rise is measured against the resting height.
        const float springY = s->Spring->transform().localPosition().y;
        s->Release();
        // Read with no step in between, so Release itself must put the handle at its lowest point.
        EXPECT_NEAR(s->transform().localPosition().y, SpringManager::kPullLow, 1e-5f);
        Frames(18);
        EXPECT_GT(s->Spring->transform().localPosition().y, springY + 0.3f) << "the spring snaps up";
        Frames(120);
        EXPECT_NEAR(s->transform().localPosition().y, s->posFirst.y, 1e-3f) << "the handle is back";
        // The floor ends at |x| = 1, so a figure lower than -1 must have left it; one still
        // standing on the pad would fail.
        for (size_t i = 0; i < figs.size(); ++i)
            EXPECT_LT(figs[i]->transform().position().y, -1.0f) << "thrown off the pad, past the floor's end";
        for (size_t i = 0; i < figs.size(); ++i)
            EXPECT_EQ(figs[i]->transform().position().x > 0, c.figures[i].second > 0) << "figure " << i;
    }
}

TEST_F(SpringsGravityTest, LaunchDataReachesTheTarget) {
    const float g = -9.81f;
    struct Case {
        qe::Vec2 from, to;
        float h;
    };
    for (const Case& c :
         {Case{{0, 0}, {3, 0}, 0.7f}, Case{{0, 0}, {-2, -1.5f}, 1.2f}, Case{{1, 2}, {4, 2.5f}, 0.5f}}) {
        // The result is put back into the motion formula, start + v * t + g * t * t / 2, with no
        // use of how it was computed. Gravity is passed as a negative number, and the landing need
        // not be level with the start.
        const SpringManager::LaunchData d = SpringManager::CalculateLaunchData(c.from, c.to, c.h, g);
        const float t = d.timeToTarget;
        EXPECT_NEAR(c.from.x + d.initialVelocity.x * t, c.to.x, 1e-4f);
        EXPECT_NEAR(c.from.y + d.initialVelocity.y * t + 0.5f * g * t * t, c.to.y, 1e-3f);
    }
    // A target above the top of the arc, or no height at all: no NaN.
    for (const Case& c : {Case{{0, 0}, {1, 3}, 0.5f}, Case{{0, 0}, {1, 0}, 0}}) {
        const SpringManager::LaunchData d = SpringManager::CalculateLaunchData(c.from, c.to, c.h, g);
        // Arrival is not checked for these two inputs, only that the velocity is finite. An arc of
        // zero height lasts no time, so dividing by its duration would not give a usable number.
        EXPECT_TRUE(std::isfinite(d.initialVelocity.x) && std::isfinite(d.initialVelocity.y));
    }
}

TEST_F(SpringsGravityTest, GravitySwitchFlipsEveryListenerAndTwoPressesInOneFrameRestore) {
    Floor("Floor", 0, 4);
    SpawnHero({0, 0.02f});
    auto make = [](const char* name) {
        qe::GameObject* go = qe::GameObject::Create(name);
        // The body is added before the listener, which is later read through its Rig. The 0.5
        // scale differs from the figure's 1, so a flip that set a fixed value rather than changing
        // the sign would show.
        go->AddComponent<qe::Rigidbody2D>()->gravityScale = 0.5f;
        return go->AddComponent<SetGravityScale>();
    };
    SetGravityScale* stone = make("Stone");
    SetGravityScale* drop = make("Drop");
    qe::GameObject* sw = qe::Resources::Instantiate("GravitySwitch");
    auto* button = sw->GetComponent<Gravitation_button>();
    Frames(2);
    struct Case {
        const char* name;
        int presses;  // in one frame
        bool dropDisabled;
        float heroScale, stoneScale, dropScale;
    };
    const Case cases[] = {
        {"one press turns everyone over", 1, false, -1, -0.5f, -0.5f},
        {"a second press in the same frame turns them back", 2, false, 1, 0.5f, 0.5f},
        {"a disabled listener keeps its gravity", 1, true, -1, -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world, so gravity and scale are put back by hand; a row that turned
        // everything over would otherwise leave the next one starting upside down.
        hero->Rig->gravityScale = 1;
        hero->transform().SetLocalScale({1, 1, 1});
        for (SetGravityScale* l : {stone, drop}) {
            l->Rig->gravityScale = 0.5f;
            l->transform().SetLocalScale({1, 1, 1});
        }
        drop->SetEnabled(!c.dropDisabled);
        // The button's picture is not reset between rows, so its state is noted here and compared
        // relative to it.
        const bool flipped = button->spriteRenderer->flipY;
        // No world step runs between the presses, which is what makes them fall in the same frame.
        for (int i = 0; i < c.presses; ++i) button->Press();
        button->Unpress();
        Frames(1);
        EXPECT_FLOAT_EQ(hero->Rig->gravityScale, c.heroScale);
        EXPECT_FLOAT_EQ(hero->transform().localScale().y, c.heroScale);
        EXPECT_FLOAT_EQ(stone->Rig->gravityScale, c.stoneScale);
        // The listener's scale changes sign but keeps its size of 1: a gravity of -0.5 goes with a
        // y scale of -1, not -0.5.
        EXPECT_FLOAT_EQ(stone->transform().localScale().y, c.stoneScale > 0 ? 1 : -1);
        EXPECT_FLOAT_EQ(drop->Rig->gravityScale, c.dropScale);
        // An odd number of presses turns the picture over and an even number leaves it as it was.
        EXPECT_EQ(button->spriteRenderer->flipY, c.presses % 2 ? !flipped : flipped);
        EXPECT_EQ(button->spriteRenderer->sprite, button->SpriteDefault) << "released look";
    }
}

}  // namespace
