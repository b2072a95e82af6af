/*
 * Lays out, draws and hit-tests the screen-space UI. ComputeRoot derives the root rectangle and
 * scale from the current screen size on each query, so nothing is cached across a resize. DrawAll
 * and Raycast share one traversal: RootCanvases gives the order and Walk visits the graphics while
 * passing alpha, raycast blocking and clip down the tree. Because both use the same order, the
 * last graphic hit is the one drawn on top.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask_2d.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Canvas, "Canvas");

namespace {
// Initialising this constant is what registers DrawAll with the render system.
const int kUiPass = RenderSystem::RegisterOverlayPass(100, &Canvas::DrawAll);
uint64_t gEnableSeq = 0;

bool Intersect(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Written from locals only, so out may be the same rectangle as a or b, as in Walk. Rectangles
    // that do not overlap give zero width or height instead of a negative one.
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return out.w > 0 && out.h > 0;
}
bool Contains(const SDL_FRect& r, Vec2 p) {
    // Right and bottom edges are excluded, so a point on the border of two adjacent rectangles
    // belongs to one of them.
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}
}  // namespace

void Canvas::Describe(Describer<Canvas>& d) {
    d.Field("sortingOrder", &Canvas::sortingOrder);
    d.Field("referenceResolution", &Canvas::referenceResolution);
    d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    d.Field("letterbox", &Canvas::letterbox);
}

std::vector<Canvas*>& Canvas::Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

void Canvas::OnEnable() {
    // A canvas that is disabled and enabled again gets a new number and moves behind its equals in
    // sortingOrder, which draws it above them.
    enableSeq_ = ++gEnableSeq;
    Enabled().push_back(this);
    (void)kUiPass;
}
void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

void Canvas::ComputeRoot(Vec2 screen, Vec2 ref, float match, bool letterbox, SDL_FRect& root, float& scale) {
    if (ref.x <= 0 || ref.y <= 0) ref = {1080, 1920};
    // Wider than the reference (landscape windows, tablets): a centred column
    // of the reference aspect, so a layout made for phones keeps its shape.
    if (letterbox && screen.x * ref.y > screen.y * ref.x * 1.001f) {
        // A 1920x1080 window with a 1080x1920 reference gives scale 0.5625 and a column 607.5 wide
        // starting at x = 656.25.
        scale = screen.y / ref.y;
        float w = ref.x * scale;
        root = {(screen.x - w) * 0.5f, 0, w, screen.y};
        return;
    }
    const float m = Clamp01(match);
    // Mixing logarithms gives a geometric mean. A 1080x2400 screen with a 1080x1920 reference has
    // ratios 1 and 1.25; at match 0.5 the scale is about 1.118, the square root of 1.25.
    const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    scale = std::exp2(Lerp(lw, lh, m));
    root = {0, 0, screen.x, screen.y};
}

SDL_FRect Canvas::rootRect() const {
    SDL_FRect r;
    float s;
    ComputeRoot(Screen::size(), referenceResolution, matchWidthOrHeight, letterbox, r, s);
    return r;
}

float Canvas::scaleFactor() const {
    SDL_FRect r;
    float s;
    ComputeRoot(Screen::size(), referenceResolution, matchWidthOrHeight, letterbox, r, s);
    return s;
}

Vec2 Canvas::canvasSize() const {
    SDL_FRect r;
    float s;
    ComputeRoot(Screen::size(), referenceResolution, matchWidthOrHeight, letterbox, r, s);
    return {r.w / s, r.h / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 u) const {
    SDL_FRect r;
    float s;
    ComputeRoot(Screen::size(), referenceResolution, matchWidthOrHeight, letterbox, r, s);
    // The y axis flips here: canvas y = 0 lands on the bottom edge of the root, r.y + r.h.
    return {r.x + u.x * s, r.y + r.h - u.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    SDL_FRect r;
    float s;
    ComputeRoot(Screen::size(), referenceResolution, matchWidthOrHeight, letterbox, r, s);
    return {(p.x - r.x) / s, (r.y + r.h - p.y) / s};
}

bool Canvas::isRoot() const {
    // Starts at the parent so the canvas does not find itself. Nested canvases are left out of the
    // root list because the walk from their root already reaches them.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    });
    return out;
}

void Canvas::Walk(GameObject& go, WalkState s,
                  const std::function<void(Graphic&, const WalkState&)>& visit) const {
    if (!go.activeInHierarchy() || go.IsDestroyed()) return;
    // Interactability is passed as true and ignored afterwards, since neither drawing nor hit
    // tests use it.
    CanvasGroup::State g = CanvasGroup::Apply(go, {s.alpha, true, s.blocks});
    s.alpha = g.alpha;
    s.blocks = g.blocksRaycasts;
    for (auto* gr : go.GetComponents<Graphic>())
        if (gr->isActiveAndEnabled()) visit(*gr, s);
    // Applied after the object's own graphics were visited, so a mask clips its descendants but
    // not itself. The state is passed by value, which keeps the clip from reaching siblings.
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            SDL_FRect r = rt->ScreenRect();
            if (s.clipped)
                Intersect(s.clip, r, s.clip);
            else
                s.clip = r;
            s.clipped = true;
        }
    }
    // By index over the live list: no copy per object and frame. Drawing and
    // hit tests do not change the hierarchy.
    const auto& children = go.transform().children();
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), s, visit);
}

GameObject* Canvas::Raycast(Vec2 p) {
    GameObject* hit = nullptr;
    for (Canvas* c : RootCanvases()) {
        c->Walk(c->gameObject(), {1.0f, true, false, {}}, [&](Graphic& g, const WalkState& s) {
            if (!g.raycastTarget || !s.blocks) return;
            // Parts cut away by a mask cannot be hit, even though the graphic's rectangle extends
            // there.
            if (s.clipped && !Contains(s.clip, p)) return;
            RectTransform* rt = g.rectTransform();
            if (rt && rt->ContainsScreenPoint(p)) hit = &g.gameObject();
        });
    }
    return hit;  // the last hit in draw order is on top
}

void Canvas::DrawAll(RenderSystem& rs) {
    SDL_Renderer* r = rs.renderer();
    if (!r) return;
    for (Canvas* c : RootCanvases()) {
        c->Walk(c->gameObject(), {1.0f, true, false, {}}, [&](Graphic& g, const WalkState& s) {
            if (s.alpha <= 0) return;
            if (s.clipped) {
                SDL_Rect clip{int(std::floor(s.clip.x)), int(std::floor(s.clip.y)), int(std::ceil(s.clip.w)),
                              int(std::ceil(s.clip.h))};
                if (clip.w <= 0 || clip.h <= 0) return;
                SDL_RenderSetClipRect(r, &clip);
            } else {
                SDL_RenderSetClipRect(r, nullptr);
            }
            UiDrawContext ctx{rs, *c, s.alpha};
            g.Draw(ctx);
        });
    }
    // The clip belongs to the renderer, so it is cleared to keep later drawing from inheriting it.
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace qe
