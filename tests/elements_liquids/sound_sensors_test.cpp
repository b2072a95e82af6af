/*
 * Checks two sensors that start a sound once enough droplets have passed: one for pouring water,
 * one for the hiss of water meeting lava. The tests send droplets through or leave them inside,
 * step the physics so that the sensor notices, and compare its counter, its flag and its collider
 * with the number of busy sound channels. They also cover leaving the level, which must keep the
 * pouring sensor silent, and the sensor's subscription to the event that announces it.
 */
#include "elements/lava_spawn.hpp"
#include "elements/water_spawn.hpp"
#include "liquids_fixture.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "play/parent_in_game.hpp"
#include "progress/keysave.hpp"

using quillo::Keysave;
using quillo::LavaSpawn;
using quillo::WaterSpawn;

namespace liquids {
namespace {

class SoundSensorsTest : public LiquidsTest {
protected:
    void SetUp() override {
        // Must come first: it resets the world, which would take the audio manager and the
        // registry with it.
        LiquidsTest::SetUp();
        audio = MakeAudio();
        inGame = qe::GameObject::Create("Registries")->AddComponent<quillo::ParentInGame>();
    }
    // One droplet runs in through the sensor and out the other side.
    void PassThrough(const char* prefab, qe::Vec2 sensor) {
        qe::GameObject* d = Spawn(prefab, sensor);
        // One step lets the sensor see the droplet inside, and the step after the move lets it see
        // the droplet gone. With both in a single step the sensor would never meet it.
        PhysicsSteps(1);
        MoveTo(d, {sensor.x + 3, sensor.y});
        PhysicsSteps(1);
        qe::Destroy(d);  // out of the way of the next one
        Frames(1);
    }
    quillo::AudioManager* audio = nullptr;
    quillo::ParentInGame* inGame = nullptr;
};

TEST_F(SoundSensorsTest, PouringSoundAfterTheEighthDropletAtMostOnceAndNeverAfterTheLevelWasLeft) {
    enum class Leave { Never, ByEventAfter5, ByClearingWithDropsInside };
    struct Case {
        const char* what;
        Leave leave;
        bool sounds;
    };
    const Case cases[] = {
        {"water keeps pouring", Leave::Never, true},
        {"level left after five droplets", Leave::ByEventAfter5, false},
        {"level cleared while water sits in the sensor", Leave::ByClearingWithDropsInside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qe::GameObject* sensor = Spawn("SoundWaterSpawn", {0, 0});
        auto* ws = sensor->GetComponent<WaterSpawn>();
        // Clearing the level may destroy the sensor, so the cleanup asks this reference and not
        // the raw pointer.
        qe::Ref<qe::GameObject> alive(sensor);
        inGame->trash_WaterSpawn = {qe::Ref<qe::GameObject>(sensor)};
        Frames(1);
        EXPECT_TRUE(ws->setSound);
        EXPECT_EQ(sensor->transform().parent(), &inGame->transform()) << "it goes with the level";

        // Twelve passes go beyond the eighth, so a second sound or further counting would be
        // noticed.
        for (int i = 1; i <= 12; ++i) {
            if (c.leave == Leave::ByEventAfter5 && i == 6) Keysave::ac_SoundWaterOff().InvokeCatching();
            if (c.leave == Leave::ByClearingWithDropsInside && i == 6) {
                // Ten droplets on top of the five already counted would make 15, well past eight,
                // if being let go by the sensor counted as pouring out.
                for (int k = 0; k < 10; ++k)
                    Spawn("WaterDroplet", {0.05f * float(k % 3), 0.05f * float(k / 3)});
                PhysicsSteps(1);
                // The hub clears the level's registry first, then raises the event.
                inGame->Clear();
                EXPECT_EQ(ws->countWater, 5) << "water let go by the retired sensor has not poured out";
                Keysave::ac_SoundWaterOff().InvokeCatching();
                EXPECT_FALSE(ws->setSound);
                // Gives a late exit one more step in which to start the sound before the final
                // check.
                PhysicsSteps(1);
                break;
            }
            PassThrough("WaterDroplet", {0, 0});
            if (c.leave == Leave::Never) {
                EXPECT_EQ(ws->countWater, std::min(i, 8)) << "the sensor stops counting once it sounded";
                EXPECT_EQ(SoundsPlaying(audio), i >= 8 ? 1 : 0) << "after droplet " << i;
                EXPECT_EQ(ws->setSound, i < 8);
                EXPECT_EQ(ws->colider->enabled(), i < 8);
            }
        }
        EXPECT_EQ(SoundsPlaying(audio), c.sounds ? 1 : 0);
        qe::AudioSystem::Get().StopAll();
        if (qe::GameObject* left = alive.Get()) qe::Destroy(left);
        inGame->trash.clear();
        Frames(1);
    }
}

TEST_F(SoundSensorsTest, PouringSensorListensOnlyWhileEnabled) {
    // Only the change against this number is compared, so other listeners do not matter.
    const size_t before = Keysave::ac_SoundWaterOff().Count();
    qe::GameObject* sensor = Spawn("SoundWaterSpawn", {0, 0});
    auto* ws = sensor->GetComponent<WaterSpawn>();
    EXPECT_EQ(Keysave::ac_SoundWaterOff().Count(), before + 1);
    ws->SetEnabled(false);
    EXPECT_EQ(Keysave::ac_SoundWaterOff().Count(), before);
    ws->SetEnabled(true);
    EXPECT_EQ(Keysave::ac_SoundWaterOff().Count(), before + 1);
    qe::Destroy(sensor);
    Frames(1);
    EXPECT_EQ(Keysave::ac_SoundWaterOff().Count(), before);
    Keysave::ac_SoundWaterOff().InvokeCatching();  // nothing left to call into
}

TEST_F(SoundSensorsTest, HissWhenTheSeventhWaterDropletPoursIntoLava) {
    struct Case {
        const char* what;
        int lavaDrainedFirst;
        bool quenchedInPlace;
        bool hisses;
    };
    // Lava counts when it leaves the sensor. Six drained droplets still allow the hiss, the
    // seventh shuts the sensor down without a sound, and lava switched off inside it counts for
    // nothing, so seven of those leave the counter at 0 and the hiss still comes.
    const Case cases[] = {
        {"water pours in", 0, false, true},
        {"six lava droplets drained first", 6, false, true},
        {"the lava drained away first", 7, false, false},
        {"seven lava droplets quenched in place", 7, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qe::GameObject* sensor = Spawn("SoundLavaSpawn", {0, 0});
        auto* ls = sensor->GetComponent<LavaSpawn>();
        PhysicsSteps(1);
        for (int i = 0; i < c.lavaDrainedFirst; ++i) {
            if (c.quenchedInPlace) {
                qe::GameObject* lava = Spawn("LavaDroplet", {0, 0});
                PhysicsSteps(1);
                lava->SetActive(false);  // what a water droplet does to it
                PhysicsSteps(1);
            } else {
                PassThrough("LavaDroplet", {0, 0});
            }
        }
        EXPECT_EQ(ls->countLava, c.quenchedInPlace ? 0 : c.lavaDrainedFirst);
        std::vector<qe::GameObject*> water;
        for (int i = 1; i <= 9; ++i) {
            // The water stays where it is put, 0.2 apart: unlike the pouring sensor, this one
            // counts droplets that have not left.
            water.push_back(Spawn("WaterDroplet", {-0.8f + 0.2f * float(i), 0}));
            PhysicsSteps(1);
            if (c.hisses) {
                EXPECT_EQ(SoundsPlaying(audio), i >= 7 ? 1 : 0) << "after water droplet " << i;
                // This flag runs opposite to the one in WaterSpawn: here it turns true with the
                // sound, there it is true until the sound.
                EXPECT_EQ(ls->setSound, i >= 7);
            }
        }
        EXPECT_EQ(SoundsPlaying(audio), c.hisses ? 1 : 0);
        // Holds for the silent case too, where the drained lava alone has ended the sensor's work.
        EXPECT_FALSE(ls->colider->enabled()) << "done either way";
        qe::AudioSystem::Get().StopAll();
        for (auto* w : water) qe::Destroy(w);
        qe::Destroy(sensor);
        Frames(1);
    }
}

}  // namespace
}  // namespace liquids
