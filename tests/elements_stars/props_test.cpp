/*
 * Checks small scene props: skeleton animations that follow one another, a blinking tap cue, a
 * debug outline, and the prefabs and pictures of these elements. The animation tests write a tiny
 * skeleton file to a temporary folder and point the asset root there, so they do not depend on the
 * real art. The prefab tests set the root to the real assets. Because the root and the caches are
 * shared by the whole process, TearDown puts the root back and clears the skeleton cache after
 * each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "elements/anim_finish.hpp"
#include "elements/anim_name.hpp"
#include "elements/click_anim.hpp"
#include "elements/gizmo_box.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/time.hpp"

using namespace quillo;
namespace fs = std::filesystem;

namespace {

class PropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        // The cache may hold the temporary prop_test skeleton, and a later test with another
        // length must not be given that one.
        qe::SkeletonData::ClearCache();
        // The path is empty unless Prop ran, so tests without a temporary skeleton delete nothing.
        if (!tmp.empty()) fs::remove_all(tmp);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    // A one-bone prop with the named animations, each `length` seconds long.
    qe::SkeletonAnimation* Prop(std::initializer_list<const char*> names, float length) {
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, one folder.
        tmp = fs::temp_directory_path() / ("quillo-props-" + std::to_string(getpid()));
        fs::create_directories(tmp / "skeletons");
        nlohmann::json anims = nlohmann::json::object();
        // Each animation turns the root bone from 0 to 10 degrees, and its last key at `length` is
        // what gives the animation its duration.
        for (const char* n : names)
            anims[n] = {
                {"bones",
                 {{"root", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", length}, {"angle", 10}}}}}}}}};
        nlohmann::json doc = {{"bones", {{{"name", "root"}}}}, {"animations", anims}};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the skeleton is loaded from it.
        std::ofstream(tmp / "skeletons" / "prop_test.json") << doc.dump();
        qe::SetAssetRoot(tmp.string());
        qe::SkeletonData::ClearCache();
        qe::GameObject* go = qe::GameObject::Create("Prop");
        auto* sa = go->AddComponent<qe::SkeletonAnimation>();
        sa->SetSkeletonDataName("prop_test");
        return sa;
    }
    static std::string Playing(qe::SkeletonAnimation* sa, bool* loop = nullptr) {
        // GetCurrent gives null when nothing plays on track 0. The name is then empty and the
        // caller's loop value stays as it was.
        qe::TrackEntry* e = sa->state()->GetCurrent(0);
        if (loop && e) *loop = e->loop;
        return e ? e->animationName() : "";
    }
    fs::path tmp;
};

TEST_F(PropsTest, ChestStaysClosedUntilOpenedThenIdlesOpen) {
    qe::World::Get().BeginAwakeBatch();
    qe::SkeletonAnimation* sa = Prop({"close", "open", "idle"}, 0.3f);
    auto* chest = sa->gameObject().AddComponent<AnimFinish>();
    chest->sa.Reset(sa);
    qe::World::Get().EndAwakeBatch();
    Frames(1);
    EXPECT_EQ(AnimFinish::Instance, chest);
    // Starts as true, so the check for false below passes only if Playing really wrote the value.
    bool loop = true;
    EXPECT_EQ(Playing(sa, &loop), "close");
    EXPECT_FALSE(loop);
    // One second is more than three times the 0.3 s animation, so the chest must hold its closed
    // pose and not move on by itself.
    Seconds(1.0f);
    EXPECT_EQ(Playing(sa), "close") << "holds closed";
    chest->Open();
    EXPECT_EQ(Playing(sa, &loop), "open");
    EXPECT_FALSE(loop);
    // Longer than the 0.3 s opening, so the looping idle must have taken over without another
    // call.
    Seconds(0.5f);
    EXPECT_EQ(Playing(sa, &loop), "idle");
    EXPECT_TRUE(loop);
}

TEST_F(PropsTest, AppearingPropPlaysItsEntranceOnceThenIdles) {
    qe::World::Get().BeginAwakeBatch();
    qe::SkeletonAnimation* sa = Prop({"xuat_hien", "idle"}, 0.4f);
    sa->gameObject().AddComponent<AnimName>()->sa.Reset(sa);
    qe::World::Get().EndAwakeBatch();
    Frames(1);
    bool loop = true;
    EXPECT_EQ(Playing(sa, &loop), "xuat_hien");
    EXPECT_FALSE(loop);
    // The 0.4 s entrance is over by now, and nothing but passing time may start the idle.
    Seconds(0.6f);
    EXPECT_EQ(Playing(sa, &loop), "idle");
    EXPECT_TRUE(loop);
}

TEST_F(PropsTest, TapCueBlinksEveryThreeTenthsAndAgainWhenShownAgain) {
    qe::GameObject* cue = qe::GameObject::Create("Cue");
    qe::GameObject* hand = qe::GameObject::Create("Hand", &cue->transform());
    cue->AddComponent<clickAnim>()->click.Reset(hand);
    Frames(1);
    EXPECT_FALSE(hand->activeSelf());
    // The hand changes at about 0.3 and 0.6 s. Checking at 0.35 and 0.65 s stays clear of the
    // moment of change, where one step more or less would decide the result.
    Seconds(0.35f);
    EXPECT_TRUE(hand->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(hand->activeSelf());
    // The hand is off at this moment, so finding it on 0.35 s later needs the blink to be running
    // again.
    cue->SetActive(false);
    cue->SetActive(true);
    Seconds(0.35f);
    EXPECT_TRUE(hand->activeSelf()) << "still blinking after being hidden and shown";
}

TEST_F(PropsTest, GizmoOutlinesTheScreenOfItsSizeClassOnlyInTheDebugOverlay) {
    struct Case {
        GizmoBox::SizeScreen size;
        qe::Vec2 centre, extent;
    };
    const Case cases[] = {
        {GizmoBox::SizeScreen::SamSung, {-0.01f, -0.795f}, {4.484179f, 10.03154f}},
        {GizmoBox::SizeScreen::FullHD, {-0.05f, -0.795f}, {5.617085f, 10.03154f}},
        {GizmoBox::SizeScreen::Ipad, {0.0f, -0.795f}, {7.52309f, 10.03154f}},
    };
    qe::GameObject* level = qe::GameObject::Create("Level");
    level->transform().SetPosition({0, 0.8f, 0});
    auto* box = level->AddComponent<GizmoBox>();
    auto* cam = qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
    for (const Case& c : cases) {
        box->sizeScreen = c.size;
        const auto k = box->WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, both moved by the level's
        // height of 0.8. For the first row x is -0.01 - 4.484179 / 2 = -2.2521 and y is 0.8 -
        // 0.795 - 10.03154 / 2 = -5.0108.
        EXPECT_NEAR(k[0].x, c.centre.x - c.extent.x / 2, 1e-4f);
        EXPECT_NEAR(k[0].y, 0.8f + c.centre.y - c.extent.y / 2, 1e-4f);
        EXPECT_NEAR(k[2].x, c.centre.x + c.extent.x / 2, 1e-4f);
        EXPECT_NEAR(k[2].y, 0.8f + c.centre.y + c.extent.y / 2, 1e-4f);
        // A new queue for each size starts at zero items, so the count shows what this box alone
        // added.
        qe::RenderQueue q(cam, {540, 960});
        EXPECT_FALSE(box->Draw(q, false));
        EXPECT_EQ(q.itemCount(), 0u) << "nothing in the game itself";
        EXPECT_TRUE(box->Draw(q, true));
        EXPECT_GT(q.itemCount(), 0u);
    }
}

TEST_F(PropsTest, ThePrefabsOfTheseElementsLoad) {
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    // Drops cached resources so that the prefabs are read again under the root just set.
    qe::Resources::ClearCache();
    for (const char* name : {"Pin", "PinPush", "Star", "StarHidden", "StarFly", "Coin", "Chest",
                             "EffectsMove", "EffectsSparkle", "EffectsVodoroDie", "EffectsFirefly"}) {
        // A fresh list for each prefab keeps one prefab's errors out of the message for the next.
        std::vector<std::string> errors;
        EXPECT_TRUE(qe::Resources::Validate(std::string("Prefabs/") + name, errors))
            << name << ": " << (errors.empty() ? "" : errors.front());
    }
    // The chest draws through its skeleton: the animations its component
    // plays, on pictures that exist.
    auto chest = qe::SkeletonData::Load("chest");
    ASSERT_TRUE(chest);
    for (const char* anim : {"close", "open", "idle"}) EXPECT_TRUE(chest->FindAnimation(anim)) << anim;
    ASSERT_TRUE(chest->DefaultSkin());
    // Goes through the attachments of each slot in the default skin and turns the region name into
    // a picture path, so a missing picture is reported by name.
    for (const auto& slot : chest->DefaultSkin()->attachments)
        for (const auto& [name, a] : slot)
            EXPECT_TRUE(fs::exists(fs::path(QUILLO_ASSETS_DIR) / "art" / "kit" / (a.region + ".svg"))) << a.region;
}

// A gate pin is drawn by its picture alone: a placeholder shape left under it
// showed past the picture's edge as a grey-blue half-disc riding with the pin.
TEST_F(PropsTest, TheGatePinDrawsOnlyItsPicture) {
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    qe::Resources::ClearCache();
    qe::GameObject* gate = qe::Resources::Instantiate("Prefabs/PinPush");
    ASSERT_NE(gate, nullptr) << qe::Resources::LastError();
    int shapes = 0, pictures = 0;
    // A std::function is used because the lambda has to call itself for the children. It counts
    // components, so two renderers on one object count as two.
    std::function<void(qe::Transform&)> walk = [&](qe::Transform& t) {
        shapes += int(t.gameObject().GetComponents<qe::ShapeRenderer>().size());
        pictures += int(t.gameObject().GetComponents<qe::SpriteRenderer>().size());
        for (qe::Transform* c : t.children()) walk(*c);
    };
    walk(gate->transform());
    EXPECT_EQ(shapes, 0);
    // Exactly one, so a gate that lost its picture fails here just as one with an extra picture
    // does.
    EXPECT_EQ(pictures, 1);
}

}  // namespace
