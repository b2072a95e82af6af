/*
 * Checks the UI widgets from layout to pixels and pointer events, using objects built in the
 * shared World. Plain tests compare computed rects with hand-worked numbers, the UiRender fixture
 * draws frames and reads pixels back, and the UiInput fixture injects pointer events and inspects
 * widget state and listener counts. Two small builders make the canvas and its rects, in canvas
 * units, while expected values are in screen pixels. World and Screen are global, so the world is
 * reset around each test that uses it, and the screen size has to be set before any rect is
 * measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace qe {

// Target of scene-bound button actions.
class ClickCounter final : public Component {
  public:
    // Sum of the arguments of the Add calls, so a test can tell both whether an action ran and
    // which argument it got.
    int total = 0;
    void Add(int n) { total += n; }
    // The op name here and the registered component name together form the string
    // "ClickCounter.Add" used in the button test's JSON. Renaming either one breaks that lookup.
    static void Describe(Describer<ClickCounter>& d) { d.Op("Add", &ClickCounter::Add); }
};
QE_REGISTER_COMPONENT(ClickCounter, "ClickCounter");

namespace {

// Builds a root object with no parent. The canvas keeps its default settings, and the expected
// numbers in the tests below rest on these: a 540x960 screen gives half a pixel per unit.
GameObject* MakeCanvas(const char* name = "canvas") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go;
}

// Sets the whole layout of a child in canvas units. Anchors and pivot are fractions of a rect with
// y pointing up, so {1, 0} is bottom right, whereas ScreenRect has y pointing down. The size is
// added to the span between the anchors: a zero width with anchors 0 and 1 fills the parent, and
// with equal anchors it is the plain size.
RectTransform* MakeRect(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                        Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Compares in pixels with a small tolerance for float rounding. The checks are non-fatal, so one
// failure still shows the other sides, and the label tells which rect was wrong.
void ExpectRect(SDL_FRect r, SDL_FRect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

TEST(CanvasScaling, FromTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        SDL_FRect root;
        float scale;
    };
    // With match 0.5 the scale is the geometric mean of both ratios: sqrt(1 * 1.21875) is about
    // 1.104, not the arithmetic mean of 1.109. The tolerance of 1e-4 tells the two apart.
    const float tall =
        std::sqrt(2340.0f / 1920.0f);  // half-way between width (1) and height (1.219) in log space
    // Only the screen that is wider than the reference gets bars: at 1920x1080 the root is 1080 *
    // 1080 / 1920 = 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25. The taller 1080x2340
    // screen keeps its full area, and there match decides the scale.
    const Case cases[] = {
        {{540, 960}, 0.5f, {0, 0, 540, 960}, 0.5f},
        {{1080, 1920}, 0.0f, {0, 0, 1080, 1920}, 1.0f},
        {{1920, 1080}, 0.5f, {656.25f, 0, 607.5f, 1080}, 0.5625f},  // letterboxed
        {{1080, 2340}, 0.5f, {0, 0, 1080, 2340}, tall},
        {{1080, 2340}, 0.0f, {0, 0, 1080, 2340}, 1.0f},
    };
    for (const Case& c : cases) {
        SDL_FRect root;
        float s;
        Canvas::ComputeRoot(c.screen, {1080, 1920}, c.match, true, root, s);
        ExpectRect(root, c.root, "root");
        EXPECT_NEAR(s, c.scale, 1e-4f);
    }
}

TEST(CanvasScaling, RectTransformsPlaceInTheScaledCanvas) {
    World::Get().Reset();
    GameObject* canvas = MakeCanvas();
    // Bottom-right corner badge 200x100 units, pivot at its corner, 20 units in.
    RectTransform* badge = MakeRect("badge", canvas, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
    // Top bar stretched over the full width, 150 units high.
    RectTransform* bar = MakeRect("bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
    // A child centred in the bar, scaled 2x by its parent.
    RectTransform* dot =
        MakeRect("dot", &bar->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    struct Case {
        Vec2 screen;
        SDL_FRect badge, bar, dot;
    };
    // On the first screen a unit is 0.5 px, so the badge's pivot lies 10 px in from the corner, at
    // (530, 950), and its 100x50 px extend left and up to (430, 900). On the second a unit is
    // 0.5625 px and the right edge is that of the letterboxed root, 656.25 + 607.5 = 1263.75, not
    // that of the screen.
    const Case cases[] = {
        {{540, 960}, {430, 900, 100, 50}, {0, 0, 540, 75}, {267.5f, 35, 5, 5}},
        {{1920, 1080},
         {1263.75f - 11.25f - 112.5f, 1080 - 11.25f - 56.25f, 112.5f, 56.25f},
         {656.25f, 0, 607.5f, 84.375f},
         {960 - 2.8125f, 42.1875f - 2.8125f, 5.625f, 5.625f}},
    };
    for (const Case& c : cases) {
        // No world step runs between the resize and the checks, so ScreenRect has to reflect the
        // current screen size at the time of the call.
        Screen::SetSize(int(c.screen.x), int(c.screen.y));
        ExpectRect(badge->ScreenRect(), c.badge, "badge");
        ExpectRect(bar->ScreenRect(), c.bar, "bar");
        ExpectRect(dot->ScreenRect(), c.dot, "dot");
    }
    // The dot's centre was 37.5 px below the top edge, which is where the pivot lies, so doubling
    // moves it to 75 px and the dot's size from 5 to 10 px. That gives the corner (265, 70).
    bar->transform().SetLocalScale({2, 2, 1});  // scales about the bar's pivot (top centre)
    Screen::SetSize(540, 960);
    ExpectRect(dot->ScreenRect(), {265, 70, 10, 10}, "scaled dot");
    World::Get().Reset();
}

TEST(SafeAreaFit, AnchorsFollowTheSafeRect) {
    World::Get().Reset();
    Screen::SetSize(540, 960);
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("safe", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* sa = rt->gameObject().AddComponent<SafeArea>();
    // Fractions of the screen, not pixels: on 960 px the top inset is 0.05 * 960 = 48 and the
    // height 0.9 * 960 = 864.
    SDL_FRect notch{0, 0.05f, 1, 0.9f};
    SafeArea::SetOverride(&notch);
    sa->Apply();
    ExpectRect(rt->ScreenRect(), {0, 48, 540, 864}, "safe");
    // The override is set through a static call and not on the component, so it is taken away
    // again here. Apply then has to restore the full-screen anchors, which shows that it doesn't
    // build on the earlier inset.
    SafeArea::SetOverride(nullptr);
    sa->Apply();
    ExpectRect(rt->ScreenRect(), {0, 0, 540, 960}, "full");
    World::Get().Reset();
}

class UiRender : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Get().Reset();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null canvas. TearDown still runs.
        ASSERT_TRUE(render.Init(true, 540, 960));
        GameObject* cam = GameObject::Create("cam");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // The world is emptied while the renderer still exists, the reverse of the order in which
        // SetUp builds them.
        World::Get().Reset();
        render.Shutdown();
    }
    // Share of pixels on a grid inside r that are not background.
    float Coverage(SDL_FRect r) {
        // Samples every 8 px, starting 2 px inside the edge; a 400x400 rect gives 50 x 50 = 2500
        // samples. Only the red channel counts, so blue content reads as background, while red,
        // white and yellow read as lit. An empty rect returns 0 instead of dividing by zero.
        int lit = 0, total = 0;
        for (float y = r.y + 2; y < r.y + r.h; y += 8)
            for (float x = r.x + 2; x < r.x + r.w; x += 8) {
                SDL_Color c = render.ReadPixel(int(x), int(y));
                lit += c.r > 128;
                ++total;
            }
        return total ? float(lit) / float(total) : 0;
    }
    bool Lit(Vec2 p) { return render.ReadPixel(int(p.x), int(p.y)).r > 128; }

    RenderSystem render;
    GameObject* canvas = nullptr;
};

TEST_F(UiRender, FilledImagesDrawTheirShare) {
    RectTransform* rt =
        MakeRect("fill", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
    auto* img = rt->gameObject().AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    img->type = ImageType::Filled;
    const SDL_FRect r = rt->ScreenRect();  // 400 x 400 px at (70, 280)
    // Probe points 60 px in from the middle of each edge. They stay clear of the fill boundary at
    // half, and also at a quarter, where the filled band is 100 px deep.
    const Vec2 left{r.x + 60, r.y + r.h / 2}, right{r.x + r.w - 60, r.y + r.h / 2};
    const Vec2 top{r.x + r.w / 2, r.y + 60}, bottom{r.x + r.w / 2, r.y + r.h - 60};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float share;
        Vec2 lit, dark;
    };
    // Origin 0 is left for horizontal, and bottom for vertical and radial fills; origin 1 is the
    // opposite side for the linear ones, and origin 2 is the top for radial. A clockwise quarter
    // from the bottom covers the lower left, hence the corner probes in that case. A full fill has
    // no dark point, so {-1, -1} marks it as absent.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 0.5f, left, right},
        {FillMethod::Horizontal, 1, 0.5f, 0.5f, right, left},
        {FillMethod::Vertical, 0, 0.5f, 0.5f, bottom, top},
        {FillMethod::Vertical, 1, 0.25f, 0.25f, top, bottom},
        {FillMethod::Radial360, 0, 0.5f, 0.5f, left, right},  // from the bottom, clockwise: the left half
        {FillMethod::Radial360, 2, 0.5f, 0.5f, right, left},
        {FillMethod::Radial360, 0, 0.25f, 0.25f, Vec2{r.x + 60, r.y + r.h - 60}, Vec2{r.x + 60, r.y + 60}},
        {FillMethod::Radial360, 0, 1.0f, 1.0f, right, Vec2{-1, -1}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        render.Render();
        // The tolerance absorbs the sampling grid: a quarter of 50 rows comes out as 12 or 13,
        // which is 0.24 or 0.26.
        EXPECT_NEAR(Coverage(r), c.share, 0.03f) << int(c.method) << "/" << c.origin << " at " << c.amount;
        EXPECT_TRUE(Lit(c.lit)) << int(c.method) << "/" << c.origin;
        // A negative x means there is no dark point, and reading a pixel there would be off the
        // screen.
        if (c.dark.x >= 0) {
            EXPECT_FALSE(Lit(c.dark)) << int(c.method) << "/" << c.origin;
        }
    }
    // Same origin and amount as the first radial case, so only the direction differs and the lit
    // and dark sides have to swap.
    img->fillClockwise = false;  // from the bottom anticlockwise: the right half
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 0;
    img->SetFillAmount(0.5f);
    render.Render();
    EXPECT_TRUE(Lit(right));
    EXPECT_FALSE(Lit(left));
}

TEST_F(UiRender, CanvasGroupAlphaAndDrawOrder) {
    RectTransform* back = MakeRect("back", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back->gameObject().AddComponent<Image>()->color = {0, 0, 1, 1};
    RectTransform* front =
        MakeRect("front", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    front->gameObject().AddComponent<Image>()->color = {1, 0, 0, 1};
    render.Render();
    // The screen centre, covered by both images. Later siblings draw on top, so the opaque red one
    // hides the blue.
    SDL_Color c = render.ReadPixel(270, 480);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
    auto* group = front->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    render.Render();
    c = render.ReadPixel(270, 480);
    // Half of red over opaque blue: 0.5 * 255 in each channel. The margin of 3 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 127, 3);
    front->transform().SetAsFirstSibling();  // now drawn under the back panel
    render.Render();
    c = render.ReadPixel(270, 480);
    // The opaque blue panel is now drawn last and hides the half-transparent red completely.
    EXPECT_EQ(c.r, 0);
}

TEST_F(UiRender, TextDrawsAndCachesItsTexture) {
    RectTransform* rt =
        MakeRect("label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 80;
    render.Render();
    // Fatal because the size and pixel checks that follow mean nothing if no text was ever
    // rasterised.
    ASSERT_EQ(text->rebuildCount(), 1) << "no default font found";
    EXPECT_GT(text->renderedSize().x, 20);
    EXPECT_GT(Coverage(rt->ScreenRect()), 0.01f);
    render.Render();
    text->color = {1, 1, 0, 1};
    render.Render();
    EXPECT_EQ(text->rebuildCount(), 1);  // tinting needs no new texture
    text->SetText("Level 13");
    render.Render();
    EXPECT_EQ(text->rebuildCount(), 2);
    float narrow = text->renderedSize().x;
    // Writes the field directly instead of calling SetText. The next render still has to notice
    // the change, and it accounts for the third rebuild.
    text->text = "Level 13 is a long line of text that has to wrap";
    render.Render();
    // The rendered size is in pixels, like ScreenRect, so the 800-unit label allows 400 px. One
    // extra pixel is allowed for rounding.
    EXPECT_LE(text->renderedSize().x, rt->ScreenRect().w + 1);
    EXPECT_GT(text->renderedSize().y, 0);
    EXPECT_GT(narrow, 0);
    text->font = "no-such-font";  // falls back to the default
    render.Render();
    // One rebuild each for the first draw, "Level 13", the long line and the font change. The
    // renders in between, with nothing changed or only a new colour, add none.
    EXPECT_EQ(text->rebuildCount(), 4);
    EXPECT_GT(text->renderedSize().x, 0);
}

class UiInput : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Get().Reset();
        // No renderer is started in this fixture, so the screen size is set by hand. Input tests
        // need only layout, not drawing.
        Screen::SetSize(540, 960);
        GameObject::Create("cam")->AddComponent<Camera>();
        canvas = MakeCanvas();
    }
    void TearDown() override { World::Get().Reset(); }
    InputSystem input;
    GameObject* canvas = nullptr;
};

TEST_F(UiInput, ButtonRunsSceneBoundActions) {
    RectTransform* rt =
        MakeRect("play", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    rt->gameObject().AddComponent<Image>();
    auto* button = rt->gameObject().AddComponent<Button>();
    GameObject* target = GameObject::Create("counter");
    auto* counter = target->AddComponent<ClickCounter>();

    // Goes through the same field description that a scene load would use, so the test covers the
    // JSON reader and not just the listener list.
    const FieldInfo* f = TypeRegistry::Get().Find("Button")->FindField("onClick");
    ASSERT_NE(f, nullptr);
    LoadContext ctx;
    ctx.resolveId = [&](const Json& id) { return id == "c1" ? target : nullptr; };
    std::string err;
    // The second record is well formed but names an op that doesn't exist. Reading and fixups both
    // accept it; the error only shows up when the button is clicked.
    Json calls = Json::parse(R"([{"target": "c1", "method": "ClickCounter.Add", "args": [2]},
                                 {"target": "c1", "method": "ClickCounter.Nope"}])");
    ASSERT_TRUE(f->read(static_cast<Component*>(button), calls, ctx, err)) << err;
    // Reading only records the references; the fixups then complete them and can fail on their
    // own. They have to run before the first click.
    for (auto& fix : ctx.fixups) ASSERT_TRUE(fix(err)) << err;
    int native = 0;
    // Code listeners share the event with the scene-bound actions, so one click has to run both
    // kinds.
    button->onClick.AddListener([&] { ++native; });

    // Empties the log first so that the error found below can only come from this click.
    ClearLog();
    Vec2 at = InputSystem::ScreenPointOf(rt->gameObject());
    input.InjectClick(at);
    // The valid action adds 2 once. The failing action beside it stops neither this one nor the
    // native listener.
    EXPECT_EQ(counter->total, 2);
    EXPECT_EQ(native, 1);
    bool loggedBadOp = false;
    for (auto& l : LogLines())
        loggedBadOp |= l.error && l.text.find("ClickCounter.Nope") != std::string::npos;
    EXPECT_TRUE(loggedBadOp);

    struct Case {
        bool interactable;
        bool groupInteractable;
        int expectTotal;
    };
    auto* group = canvas->AddComponent<CanvasGroup>();
    // A click counts only if both the button and the group on its canvas are interactable. The
    // total stays at 2 for the two blocked cases and goes to 4 when both flags are set.
    for (Case c : {Case{false, true, 2}, Case{true, false, 2}, Case{true, true, 4}}) {
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        input.InjectClick(at);
        EXPECT_EQ(counter->total, c.expectTotal);
    }
    // A malformed record is a load error, not a crash.
    LoadContext ctx2;
    EXPECT_FALSE(f->read(static_cast<Component*>(button),
                         Json::parse(R"([{"target": "c1", "method": "NoDot"}])"), ctx2, err));
}

TEST_F(UiInput, ButtonTintsWhilePressed) {
    RectTransform* rt = MakeRect("b", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    auto* img = rt->gameObject().AddComponent<Image>();
    auto* button = rt->gameObject().AddComponent<Button>();
    Vec2 at = rt->ScreenCenter();
    input.InjectPointerDown(at);
    EXPECT_EQ(img->tint, button->pressedColor);
    // The button is 150 px wide, so 400 px to the side is well outside it. The tint has to return
    // to white on leaving, before the release.
    input.InjectPointerMove(at + Vec2{400, 0});
    EXPECT_EQ(img->tint, (Color{1, 1, 1, 1}));
    input.InjectPointerUp(at + Vec2{400, 0});
    EXPECT_EQ(img->tint, (Color{1, 1, 1, 1}));
}

TEST_F(UiInput, SliderFollowsThePointer) {
    RectTransform* rt =
        MakeRect("volume", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
    rt->gameObject().AddComponent<Image>();
    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    RectTransform* fill = MakeRect("fill", &rt->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    slider->fillRect.Reset(fill);
    std::vector<float> changes;
    int ends = 0;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider->onDragEnd.AddListener([&] { ++ends; });
    SDL_FRect r = rt->ScreenRect();
    // The slider is 400 px wide on screen, and a press jumps straight to that point: 0.75 of the
    // range 0 to 10 is 7.5. No drag is needed first.
    input.InjectPointerDown({r.x + r.w * 0.75f, r.y + 10});
    EXPECT_NEAR(slider->value, 7.5f, 1e-3f);
    input.InjectPointerMove({r.x + r.w * 0.25f, r.y + 10});
    input.InjectPointerMove({r.x - 100, r.y + 10});  // past the end clamps
    EXPECT_EQ(ends, 0);
    input.InjectPointerUp({r.x - 100, r.y + 10});
    // One event each for the press and the two moves. The release is at the same clamped position
    // and so adds none; it only raises onDragEnd. The check is fatal because the next lines index
    // the vector.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[1], 2.5f, 1e-3f);
    EXPECT_EQ(changes[2], 0.0f);
    EXPECT_EQ(ends, 1);
    slider->SetValue(4);
    // The fill's right anchor is the normalized value, 4 / 10 = 0.4. This call is also the fourth
    // change event.
    EXPECT_NEAR(fill->anchorMax.x, 0.4f, 1e-5f);
    slider->SetValue(4);  // unchanged: no event
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(UiInput, ScrollViewPositionsAndDragsOverButtons) {
    RectTransform* view =
        MakeRect("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
    view->gameObject().AddComponent<Image>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // Anchored to the view's left edge and stretched to its height. At 3000 units in a 1000-unit
    // view, there are 2000 units to scroll, so position 0.5 means an x of -1000.
    RectTransform* content =
        MakeRect("content", &view->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3000, 0});
    scroll->content.Reset(content);
    RectTransform* item =
        MakeRect("item", &content->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 200});
    item->gameObject().AddComponent<Image>();
    int clicks = 0;
    item->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
    SDL_FRect cr = content->ScreenRect(), vr = view->ScreenRect();
    EXPECT_NEAR(cr.x + cr.w, vr.x + vr.w, 0.01f);  // right edges meet
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.x, -1000, 0.01f);

    scroll->SetHorizontalNormalizedPosition(0);
    Vec2 at = item->ScreenCenter();
    input.InjectClick(at);
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the button scrolls the view and does not click.
    input.InjectPointerDown(at);
    input.InjectPointerMove(at - Vec2{50, 0});
    input.InjectPointerMove(at - Vec2{100, 0});
    // The content has moved 100 px along with the pointer, so the release is still over the
    // button. The missing click is therefore due to the drag and not to leaving the button.
    input.InjectPointerUp(at - Vec2{100, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200.0f / 2000.0f,
                1e-3f);  // 100 px = 200 units of 2000
    // Dragging the other way stops at the start.
    Vec2 v = view->ScreenCenter();
    // After the scroll the view's centre is clear of the item, so this drag starts on the view
    // itself. It asks for 800 units back where only 200 were scrolled, which has to clamp at 0.
    input.InjectPointerDown(v);
    input.InjectPointerMove(v + Vec2{400, 0});
    input.InjectPointerUp(v + Vec2{400, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
}

}  // namespace
}  // namespace qe

#include "platform/tween/tween_manager.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace qe {
namespace {

// The reopened unnamed namespace is the same one as above within this source file, which is why
// the fixture and MakeRect can be used here.
TEST_F(UiInput, FillSliderAndScrollValueTweensReachTheirEnds) {
    auto* img = MakeRect("fill", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
    img->fillAmount = 0.2f;
    auto* slider = MakeRect("slider", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 200}, {300, 40})
                       ->gameObject()
                       .AddComponent<Slider>();
    // Starts outside the values being tweened, so a slider that never reported would be noticed.
    float lastReported = -1;
    slider->onValueChanged.AddListener([&](float v) { lastReported = v; });
    RectTransform* view = MakeRect("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content.Reset(MakeRect("content", &view->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3000, 0}));

    UiTweens::FillAmount(*img, 1.0f, 0.5f)->SetEase(Ease::Linear);
    UiTweens::SliderValue(*slider, 0.75f, 0.5f);
    UiTweens::HorizontalNormalizedPosition(*scroll, 1.0f, 0.5f);
    // 15 steps of 1/60 s are 0.25 s, half of each tween. The fill is then at 0.2 + 0.5 * 0.8 =
    // 0.6, with a tolerance of about one frame. The scroll's out-quad ease gives 1 - 0.5 * 0.5 =
    // 0.75.
    for (int i = 0; i < 15; ++i) World::Get().Step(1 / 60.f);
    EXPECT_NEAR(img->fillAmount, 0.6f, 0.03f) << "linear: halfway in time is halfway in value";
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.5f) << "out-quad runs ahead of linear";
    // Brings the total to 35 steps, about 0.58 s, which is past the 0.5 s end. The values have to
    // land on their targets and not overshoot.
    for (int i = 0; i < 20; ++i) World::Get().Step(1 / 60.f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    EXPECT_FLOAT_EQ(lastReported, 0.75f) << "the slider reports tweened values";
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);

    // A widget destroyed mid-tween ends its tween untouched.
    UiTweens::FillAmount(*img, 0.0f, 1.0f);
    Destroy(&img->gameObject());
    World::Get().Step(1 / 60.f);
    // Zero also requires that the three finished tweens are gone, not just the one whose image was
    // destroyed.
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

}  // namespace
}  // namespace qe

#include "platform/ui/pointer_actions.hpp"

namespace qe {
namespace {

TEST_F(UiInput, PointerActionsRunOnPressAndOnceOnReleaseOrExit) {
    RectTransform* r = MakeRect("hold", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    r->gameObject().AddComponent<Image>();
    auto* pa = r->gameObject().AddComponent<PointerActions>();
    int downs = 0, ups = 0;
    pa->onDown.AddListener([&] { ++downs; });
    pa->onUp.AddListener([&] { ++ups; });
    Vec2 at = r->ScreenCenter();
    input.InjectPointerDown(at);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    input.InjectPointerUp(at);
    EXPECT_EQ(ups, 1);
    input.InjectPointerDown(at);
    // The rect is 100 px wide on screen, so this move leaves it with the pointer still down. The
    // exit raises onUp, and the release that follows must not raise it again.
    input.InjectPointerMove(at + Vec2{400, 0});  // slides off the button
    input.InjectPointerUp(at + Vec2{400, 0});
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2) << "leaving releases once";
}

}  // namespace
}  // namespace qe
