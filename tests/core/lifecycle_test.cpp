/*
 * Checks the order in which the world runs component hooks, and what happens to objects when they
 * are switched off, destroyed, moved to another parent or carried over a scene load. Recorder
 * components append each hook they receive to one shared log, which the tests compare with the
 * expected sequence. Most stages clear the log first, so a comparison covers only what happened
 * since. Hooks run either at once, inside the call that causes them, or when a frame is stepped,
 * and the tests tell the two apart by checking before and after a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

using namespace qe;

namespace {

// Global so that entries outlive the components that wrote them; OnDestroy can be checked after
// its recorder is gone.
std::vector<std::string> gLog;

class Recorder : public Component {
public:
    explicit Recorder(std::string n) : tagName(std::move(n)) {}
    std::string tagName;
    void Awake() override { gLog.push_back(tagName + ".Awake"); }
    void OnEnable() override { gLog.push_back(tagName + ".OnEnable"); }
    void Start() override { gLog.push_back(tagName + ".Start"); }
    void Update() override { gLog.push_back(tagName + ".Update"); }
    void OnDisable() override { gLog.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tagName + ".OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, std::string name) {
    // The name goes in through the constructor because Awake already runs inside AddComponent and
    // logs it.
    return go->AddComponent<Recorder>(std::move(name));
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        SceneManager::Reset();
        Time::Reset();
        // Cleared last, so anything logged during the resets is dropped as well.
        gLog.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    // One frame is 1/60 s of game time at normal time scale, so 30 frames make half a second.
    static void Frame() { World::Get().Step(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, HookOrderAcrossCreateFrameDeactivateDestroy) {
    GameObject* go = GameObject::Create("a");
    AddRecorder(go, "a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gLog.clear();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Start", "a.Update"}));
    gLog.clear();
    go->SetActive(false);
    // This frame adds nothing to the log: an inactive object gets no Update.
    Frame();
    go->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    gLog.clear();
    Destroy(go);
    EXPECT_TRUE(gLog.empty()) << "destruction waits for the end of the frame";
    EXPECT_EQ(GameObject::Find("a"), go);
    Frame();
    // An object marked for destruction still gets the Update of that frame, and OnDisable comes
    // before OnDestroy. There is no second "a.Start", so switching an object off and on does not
    // start it again.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", &parent->transform());
    // The child's own flag is on, but its parent is inactive, so even Awake is held back until the
    // parent is activated.
    AddRecorder(child, "c");
    Frame();
    EXPECT_TRUE(gLog.empty());
    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    gLog.clear();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
    GameObject* go = GameObject::Create("a");
    // Without the batch, AddRecorder would run Awake and OnEnable at once, before
    // SetEnabled(false) could take effect.
    World::Get().BeginAwakeBatch();
    auto* r = AddRecorder(go, "a");
    r->SetEnabled(false);
    World::Get().EndAwakeBatch();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake"}));
    gLog.clear();
    r->SetEnabled(true);
    Frame();
    // Start was held back along with OnEnable and runs in the first enabled frame; Awake is not
    // repeated.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, AwakeBatchWaitsUntilAllObjectsExist) {
    struct Peer : Component {
        std::string seen;
        // Looks for an object that is created after this one, so the result shows whether Awake
        // ran too early.
        void Awake() override { seen = GameObject::Find("second") ? "second exists" : "missing"; }
    };
    World::Get().BeginAwakeBatch();
    auto* first = GameObject::Create("first")->AddComponent<Peer>();
    GameObject::Create("second");
    // An empty string means Awake has not run yet; an early run would have left "missing" here.
    EXPECT_TRUE(first->seen.empty());
    World::Get().EndAwakeBatch();
    EXPECT_EQ(first->seen, "second exists");
}

TEST_F(LifecycleTest, DestroyedObjectLeavesParentAndRefsGoEmpty) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    GameObject* grandchild = GameObject::Create("g", &child->transform());
    AddRecorder(grandchild, "g");
    Ref<GameObject> refChild(child);
    // Points two levels below the destroyed object's parent, to show that destroying a child takes
    // its whole subtree and empties references to components too.
    Ref<Recorder> refComp(grandchild->GetComponent<Recorder>());
    Destroy(child);
    EXPECT_TRUE(refChild);
    Frame();
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(GameObject::Find("g"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 25 frames are about 0.42 s of the 0.5 s delay. The 60 frozen frames add nothing, and 10 more
    // bring the total to about 0.58 s, past the delay.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(ref) << "frozen time holds the delay";
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetLocalPosition({2, 3, 0});
    a->transform().SetLocalRotation(90);
    a->transform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({5, 1, 0});
    b->transform().SetRotation(30);
    // Relative to a, b lies at (3, -2). Undoing a's 90 degree turn gives (-2, -3), and dividing by
    // its scale of 2 gives a local position of (-1, -1.5).
    b->transform().SetParent(&a->transform());
    EXPECT_NEAR(b->transform().position().x, 5, 1e-4);
    EXPECT_NEAR(b->transform().position().y, 1, 1e-4);
    EXPECT_NEAR(b->transform().rotation(), 30, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);
    // With a at the origin, still turned and scaled, b's unchanged local position maps to (3, -2)
    // in the world. Detaching b must then keep that pose.
    a->transform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().position().x, 3, 1e-4);
    b->transform().SetParent(nullptr);
    EXPECT_NEAR(b->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(b->transform().position().y, -2, 1e-4);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReparentingIntoInactiveDisables) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    AddRecorder(child, "c");
    GameObject* hidden = GameObject::Create("h");
    hidden->SetActive(false);
    gLog.clear();
    parent->SetActive(false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching off a parent leaves the child's own flag alone, which is why the child comes back
    // when the parent does.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    gLog.clear();
    // The child was active until now, so moving it under an inactive parent has to disable it just
    // as switching off its parent would.
    child->transform().SetParent(&hidden->transform());
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    std::vector<int> built;
    SceneManager::SetBuilder([&](int index, const std::string&) {
        built.push_back(index);
        // Leaves an object named after the index, so a test can see by name which scene's objects
        // exist.
        GameObject::Create("scene" + std::to_string(index));
        return true;
    });
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    GameObject::Create("temp");
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("temp"), nullptr);
    EXPECT_NE(GameObject::Find("scene1"), nullptr);

    auto op = SceneManager::LoadSceneAsync(3);
    // While activation is held, progress stops at 0.9 and the load is not done, however many
    // frames pass.
    op->allowSceneActivation = false;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("scene1"), nullptr) << "held activation keeps the old scene";
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
    EXPECT_EQ(GameObject::Find("scene1"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    // The builder ran once for each load, in the order requested.
    EXPECT_EQ(built, (std::vector<int>{1, 3}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Update runs every frame; without this guard each frame would add another object and
            // more log entries.
            if (spawned) return;
            spawned = true;
            AddRecorder(GameObject::Create("late"), "late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable ran at once, inside the spawner's Update, but the new component has to
    // wait for the next frame for Start and Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    gLog.clear();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"late.Start", "late.Update"}));
}

}  // namespace

namespace {

// Only objects with an enabled component are walked each frame; the walk must
// still follow creation order and treat objects switched during it as a walk
// over every object would.
TEST_F(LifecycleTest, ObjectsSwitchedDuringTheFrameKeepCreationOrder) {
    struct Switcher : Component {
        GameObject* early = nullptr;
        GameObject* late = nullptr;
        bool on = false;
        void Update() override {
            gLog.push_back("m.Update");
            // Applied on each Update, whether or not the state changes. The log entry above comes
            // first, so hooks caused by the switch appear after "m.Update".
            early->SetActive(on);
            late->SetActive(on);
        }
    };
    GameObject* early = GameObject::Create("e");
    AddRecorder(early, "e");
    GameObject* mid = GameObject::Create("m");
    auto* sw = mid->AddComponent<Switcher>();
    GameObject* late = GameObject::Create("l");
    AddRecorder(late, "l");
    // Both pointers must be set before the first frame, because Update uses them without a check.
    sw->early = early;
    sw->late = late;
    Frame();  // everyone starts; the switcher turns both neighbours off
    gLog.clear();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"m.Update"}));
    gLog.clear();
    sw->on = true;
    Frame();
    // The earlier object comes back after its turn, the later one before it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"m.Update", "e.OnEnable", "l.OnEnable", "l.Update"}));
    gLog.clear();
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"e.Update", "m.Update", "l.Update"}));
    gLog.clear();
    sw->on = false;
    Frame();
    // The earlier object had its Update before it was switched off; the later one is switched off
    // before its turn and gets none.
    EXPECT_EQ(gLog, (std::vector<std::string>{"e.Update", "m.Update", "e.OnDisable", "l.OnDisable"}));
}

}  // namespace
