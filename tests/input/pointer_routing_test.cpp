/*
 * Drives InputSystem with injected pointer events and checks which object receives which hook, in
 * what order. The fixture builds a fresh World with a camera, a canvas and a world picker; a test
 * adds UI boxes or world objects carrying a Recorder, injects presses at their screen points and
 * compares the shared gLog with the expected lines. A separate table test checks the mapping
 * between reference and window pixels in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {
namespace {

// Shared by the Recorders; SetUp empties it, and a test that injects several presses must clear it
// between them.
std::vector<std::string> gLog;

// Writes "object:Event" for every pointer hook it receives.
class Recorder final : public Component {
  public:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

  private:
    void Note(const char* what) { gLog.push_back(gameObject().name + ":" + what); }
};

// Picks world objects within half a unit of their position, the last made on top.
class NearestPicker final : public IWorldPicker {
  public:
    // Plain pointers that are not owned here; an object has to leave this list before it is
    // destroyed, or PickAt would follow a dangling pointer.
    std::vector<GameObject*> objects;
    GameObject* PickAt(Vec2 p) override {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Vec2::Distance((*it)->transform().position().xy(), p) < 0.5f) return *it;
        return nullptr;
    }
};

class PointerRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Get().Reset();
        // Half the 1080 by 1920 reference size, so one window pixel equals two reference units in
        // the sums of these tests.
        Screen::SetSize(540, 960);
        gLog.clear();
        GameObject* cam = GameObject::Create("cam");
        cam->AddComponent<Camera>();
        input.SetWorldPicker(&picker);
        // Measured in window pixels, like the injected positions; the drag cases below are chosen
        // around this value.
        input.dragThreshold = 10;
        canvasObj = GameObject::Create("canvas");
        canvasObj->AddComponent<RectTransform>();
        canvas = canvasObj->AddComponent<Canvas>();
    }
    void TearDown() override { World::Get().Reset(); }

    // Shares its name with the World class. World::Get() still works inside the fixture, because
    // name lookup before :: ignores functions.
    GameObject* World(const char* name, Vec2 pos, bool handles = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(pos);
        if (handles) go->AddComponent<Recorder>();
        picker.objects.push_back(go);
        return go;
    }
    // A UI box in reference units centred at pos (from the canvas centre).
    GameObject* Ui(const char* name, GameObject* parent, Vec2 pos, Vec2 size, bool handles = true) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // The Image makes the box a raycast target even when no Recorder is added, which is how a
        // test gets a box that blocks without handling.
        go->AddComponent<Image>();
        if (handles) go->AddComponent<Recorder>();
        return go;
    }
    Vec2 At(GameObject* go) { return InputSystem::ScreenPointOf(*go); }

    InputSystem input;
    NearestPicker picker;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

using Log = std::vector<std::string>;
// Injected pointers act as touches: a lifted finger leaves what it was over,
// hence the trailing Exit after each release.

TEST_F(PointerRouting, UiCoversTheWorldBelowIt) {
    GameObject* under = World("under", {0, 0});
    // Three units down is well outside the panel, whose 300 reference units reach just 75 window
    // pixels from the centre.
    GameObject* beside = World("beside", {0, -3});
    Ui("panel", canvasObj, {0, 0}, {300, 300});
    input.InjectClick(At(under));
    EXPECT_EQ(gLog, (Log{"panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));
    gLog.clear();
    input.InjectClick(At(beside));
    EXPECT_EQ(gLog, (Log{"beside:Down", "beside:Up", "beside:Click", "beside:Exit"}));
}

TEST_F(PointerRouting, TopMostUiElementWins) {
    GameObject* a = Ui("a", canvasObj, {0, 0}, {300, 300});
    Ui("b", canvasObj, {50, 0}, {300, 300});  // later sibling draws over a
    GameObject* otherCanvas = GameObject::Create("canvas2");
    otherCanvas->AddComponent<RectTransform>();
    auto* c2 = otherCanvas->AddComponent<Canvas>();
    c2->sortingOrder = -1;
    Ui("c", otherCanvas, {0, 0}, {600, 600});
    // 20 pixels are 40 reference units. There a (-150 to 150), b (-100 to 200) and c (-300 to 300)
    // all overlap, so the drawing order alone decides.
    Vec2 overlap = At(a) + Vec2{20, 0};
    struct Case {
        int secondCanvasOrder;
        const char* expect;
    };
    for (Case k : {Case{-1, "b:Down"}, Case{1, "c:Down"}}) {
        // Canvas order outranks order within a canvas: at 1 the box c wins over b, although b is
        // the later sibling of a.
        c2->sortingOrder = k.secondCanvasOrder;
        gLog.clear();
        input.InjectPointerDown(overlap);
        input.InjectPointerUp(overlap);
        ASSERT_FALSE(gLog.empty());
        EXPECT_EQ(gLog.front(), k.expect);
    }
    // Puts the second canvas back underneath; otherwise c would also cover the point pressed next.
    c2->sortingOrder = -1;
    gLog.clear();
    // 60 pixels are 120 reference units, so the point lies at -120: left of b's edge at -100,
    // still inside a's at -150.
    input.InjectPointerDown(At(a) - Vec2{60, 0});  // a's part not under b
    EXPECT_EQ(gLog, (Log{"a:Down"}));
}

TEST_F(PointerRouting, PressGoesToTheFirstHandlingAncestor) {
    GameObject* button = Ui("button", canvasObj, {0, 0}, {400, 400});
    // The icon lies over the button's centre and has no handler, so the press hits the icon and
    // climbs to its parent.
    Ui("icon", button, {0, 0}, {100, 100}, false);
    input.InjectClick(At(button));
    EXPECT_EQ(gLog, (Log{"button:Down", "button:Up", "button:Click", "button:Exit"}));

    // A raycast target without any handler still swallows the press.
    gLog.clear();
    GameObject* under = World("under", {0, 3});
    // Moves the blocker onto the world object: 3 units at 96 pixels each, times 2 reference units
    // per pixel, is 576. The button ends at 200, so it cannot be what takes the press.
    Ui("blocker", canvasObj, {0, 0}, {1080, 200}, false)->GetComponent<RectTransform>()->anchoredPosition = {
        0, 3 * 96 * 2};
    input.InjectClick(At(under));
    EXPECT_EQ(gLog, Log{});
}

// Two moves are sent so that the start of a drag can be told from its continuation: the first move
// past the threshold gives BeginDrag and Drag, the second just Drag. A drag drops the Click and
// puts EndDrag after Up. With 6 pixels the farthest point is about 6.1 away, under the threshold
// of 10.
TEST_F(PointerRouting, ClickOnlyWithoutDrag) {
    struct Case {
        float move;
        Log expect;
    };
    GameObject* target = World("w", {0, 0});
    const Case cases[] = {
        {0, {"w:Down", "w:Up", "w:Click", "w:Exit"}},
        {6, {"w:Down", "w:Up", "w:Click", "w:Exit"}},  // inside the threshold
        {30, {"w:Down", "w:BeginDrag", "w:Drag", "w:Drag", "w:Up", "w:EndDrag", "w:Exit"}},
    };
    for (const Case& c : cases) {
        gLog.clear();
        Vec2 p = At(target);
        input.InjectPointerDown(p);
        input.InjectPointerMove(p + Vec2{c.move, 0});
        input.InjectPointerMove(p + Vec2{c.move, 1});
        input.InjectPointerUp(p + Vec2{c.move, 1});
        EXPECT_EQ(gLog, c.expect) << "moved " << c.move;
    }
}

// In a window the real cursor keeps sending motion: a press the driver holds
// must not be dragged off its target by it.
TEST_F(PointerRouting, RealMouseMotionLeavesAnInjectedPressAlone) {
    GameObject* target = World("w", {0, 0});
    const Vec2 p = At(target);
    input.InjectPointerDown(p);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Far beyond the drag threshold: if this motion counted, the log would show a drag and no
    // Click.
    motion.motion.x = int(p.x) + 300;
    motion.motion.y = int(p.y) + 300;
    input.HandleEvent(motion);
    input.InjectPointerUp(p);
    EXPECT_EQ(gLog, (Log{"w:Down", "w:Up", "w:Click", "w:Exit"}));
}

// The box reaches 25 pixels from its centre, so a 200 pixel move leaves it. Exit comes at that
// move and is not repeated after the release, while Up still goes to the pressed object.
TEST_F(PointerRouting, LeavingThePressedObjectSendsExitAndNoClick) {
    GameObject* a = Ui("a", canvasObj, {0, 0}, {100, 100});
    input.dragThreshold = 1000;  // a long press-slide, not a drag
    input.InjectPointerDown(At(a));
    input.InjectPointerMove(At(a) + Vec2{200, 0});
    input.InjectPointerUp(At(a) + Vec2{200, 0});
    EXPECT_EQ(gLog, (Log{"a:Down", "a:Exit", "a:Up"}));
}

TEST_F(PointerRouting, CanvasGroupWithoutRaycastBlockingLetsPressesThrough) {
    GameObject* under = World("under", {0, 0});
    Ui("panel", canvasObj, {0, 0}, {300, 300});
    // The group sits on the canvas object, the panel's parent, so its flag has to reach down to
    // children. It is changed between presses without rebuilding anything.
    auto* group = canvasObj->AddComponent<CanvasGroup>();
    struct Case {
        bool blocks;
        const char* expect;
    };
    for (Case k : {Case{true, "panel:Down"}, Case{false, "under:Down"}}) {
        group->blocksRaycasts = k.blocks;
        gLog.clear();
        input.InjectPointerDown(At(under));
        input.InjectPointerUp(At(under));
        ASSERT_FALSE(gLog.empty());
        EXPECT_EQ(gLog.front(), k.expect);
    }
}

TEST_F(PointerRouting, DestroyedPressTargetEndsQuietly) {
    GameObject* w = World("w", {0, 0});
    Vec2 p = At(w);
    input.InjectPointerDown(p);
    // Emptied before the destroy because the picker would otherwise read the dead object on the
    // next move.
    picker.objects.clear();
    Destroy(w);
    World::Get().Step(1.0f / 60);
    // 50 pixels would start a drag on a living target. Here no hook may run, yet the release must
    // still end the pressed state.
    input.InjectPointerMove(p + Vec2{50, 0});
    input.InjectPointerUp(p + Vec2{50, 0});
    EXPECT_EQ(gLog, (Log{"w:Down"}));
    EXPECT_FALSE(input.pressed());
}

// The 1080 by 1920 reference is scaled to fit and centred. In a 1920 by 1080 window the scale is
// 1080 / 1920 = 0.5625, the column 1080 * 0.5625 = 607.5 wide, and its left edge (1920 - 607.5) /
// 2 = 656.25. Mapping back must return the starting point.
TEST(ReferenceMapping, ReferencePixelsToWindowPixels) {
    struct Case {
        Vec2 screen;
        Vec2 ref;
        Vec2 expect;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0}, {0, 0}},
        {{540, 960}, {1080, 1920}, {540, 960}},
        {{540, 960}, {540, 480}, {270, 240}},
        {{1080, 1920}, {100, 200}, {100, 200}},
        {{1920, 1080}, {0, 0}, {656.25f, 0}},  // letterboxed column 607.5 wide
        {{1920, 1080}, {1080, 1920}, {1263.75f, 1080}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(int(c.screen.x), int(c.screen.y));
        Vec2 s = InputSystem::ReferenceToScreen(c.ref);
        EXPECT_NEAR(s.x, c.expect.x, 0.01f);
        EXPECT_NEAR(s.y, c.expect.y, 0.01f);
        Vec2 back = InputSystem::ScreenToReference(s);
        EXPECT_NEAR(back.x, c.ref.x, 0.01f);
        EXPECT_NEAR(back.y, c.ref.y, 0.01f);
    }
    // The screen size is global, so the size the fixture uses is restored for whatever runs next.
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace qe
