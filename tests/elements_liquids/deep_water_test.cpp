/*
 * Checks what deep water does to a figure that enters it: a splash, and for one that cannot swim
 * also death, a heavier body and loss of control to the hero. Each case builds a fresh world with
 * a hero and a second figure on either side of the water, gives control to the second one, moves
 * it in and compares its state with what was noted before.
 */
#include "characters/character_base.hpp"
#include "elements/water_map.hpp"
#include "liquids_fixture.hpp"
#include "platform/anim/animation_state.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"

using quillo::CharacterBase;

namespace liquids {
namespace {

class DeepWaterTest : public LiquidsTest {
protected:
    // A figure as the character templates build it: tagged "Player", a body
    // and a support sensor on the character layer, a skeleton child.
    static CharacterBase* Figure(const char* name, int iconSkin, const char* skeleton, qe::Vec2 at) {
        // The batch stays open until every component is added and its fields are filled, so the
        // figure wakes as a finished whole.
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create(name);
        go->tag = "Player";
        go->SetLayer(9);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::Rigidbody2D>()->mass = 0.7f;
        go->AddComponent<qe::CircleCollider2D>()->radius = 0.3f;
        // This second collider reaches down to 0.4 below the centre (0.2 offset plus 0.2 radius),
        // the body circle to 0.3. Having two is what puts the single splash per figure to the
        // test.
        auto* feet = go->AddComponent<qe::CircleCollider2D>();
        feet->radius = 0.2f;
        feet->offset = {0, -0.2f};
        feet->isTrigger = true;
        qe::GameObject* art = qe::GameObject::Create("Art", &go->transform());
        auto* sa = art->AddComponent<qe::SkeletonAnimation>();
        sa->SetSkeletonDataName(skeleton);
        sa->animationName = "idle";
        auto* cb = go->AddComponent<CharacterBase>();
        cb->IconSkin = iconSkin;
        qe::World::Get().EndAwakeBatch();
        return cb;
    }
    static std::string Track0(CharacterBase* cb) {
        qe::TrackEntry* e = cb->sa->state()->GetCurrent(0);
        // The loop mark is part of the result, so a comparison with "die" also demands that the
        // animation does not loop.
        return e ? e->animationName() + (e->loop ? " (loop)" : "") : "<none>";
    }
};

TEST_F(DeepWaterTest, DrownsFiguresThatCannotSwim) {
    struct Case {
        const char* what;
        int iconSkin;
        const char* skeleton;
        bool deadBefore;
        bool drowns;
    };
    const Case cases[] = {
        {"the hero", 0, "quillo", false, true},
        {"the swimmer", 1, "swimmer", false, false},
        {"the companion", 2, "companion", false, true},
        {"a figure already dead", 0, "quillo", true, false},
    };
    for (const auto& c : cases) {
        qe::World::Get().Reset();
        // Reset removed the counter made in SetUp, and PhysicsSteps reads this one to know when to
        // stop.
        counter = qe::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
        quillo::AudioManager* audio = MakeAudio();
        auto* control = qe::GameObject::Create("Control")->AddComponent<quillo::ControllGameplay>();
        CharacterBase* hero = Figure("Hero", 0, "quillo", {-3, 0});
        CharacterBase* figure = Figure("Figure", c.iconSkin, c.skeleton, {3, 0});
        control->characterBaseMain.Reset(hero);
        control->characterBase.Reset(figure);
        if (c.deadBefore) {
            figure->Die();  // a death elsewhere: the body moves to the dead-figure layer
            ASSERT_EQ(figure->gameObject().layer(), 16);
            // Silences whatever is playing by now, so that the splash count starts from zero.
            qe::AudioSystem::Get().StopAll();
        }
        Spawn("WaterDeepArea", {0, 0});
        PhysicsSteps(1);
        ASSERT_EQ(SoundsPlaying(audio), 0) << c.what;
        // Taken before the move, since a swimmer or a dead figure must keep the animation it had.
        const std::string animBefore = Track0(figure);

        MoveTo(&figure->gameObject(), {0, 0});
        PhysicsSteps(2);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SoundsPlaying(audio), 1) << "one splash per figure, though two of its colliders entered";
        // A figure dead beforehand does not drown, yet is not alive either, so both flags are
        // needed here.
        EXPECT_EQ(figure->Alive, !c.drowns && !c.deadBefore);
        EXPECT_FLOAT_EQ(figure->Rig->mass, c.drowns ? 1.1f : 0.7f);
        EXPECT_EQ(Track0(figure), c.drowns ? "die" : animBefore);
        EXPECT_EQ(control->characterBase.Get(), c.drowns ? hero : figure) << "control goes back to the hero";
        EXPECT_TRUE(hero->Alive);

        // Bobbing out and back in is not a new splash for a figure that stayed wet.
        MoveTo(&figure->gameObject(), {0, 0.05f});
        PhysicsSteps(2);
        EXPECT_EQ(SoundsPlaying(audio), 1);
    }
}

}  // namespace
}  // namespace liquids
