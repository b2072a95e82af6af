/*
 * Walks a level's object tree and returns one line of text for each placement or movement found to
 * break the screen rules. Positions become level coordinates by subtracting the root's position,
 * and are then held against the play area and the HUD. Things the player touches or meets are
 * tested where they stand. Bodies that move are reduced to outline points, which are stepped along
 * straight paths and tested against the HUD only. Stars are also tested against rock, in world
 * coordinates. One Checker carries the rules, the origin and the growing error list through a run.
 */
#include "levels/screen_contract.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "characters/character_base.hpp"
#include "characters/enemy_base.hpp"
#include "elements/buttonlever.hpp"
#include "elements/door_btn.hpp"
#include "elements/flyflower.hpp"
#include "elements/gravitation_button.hpp"
#include "elements/lever.hpp"
#include "elements/lever_wheel.hpp"
#include "elements/pin.hpp"
#include "elements/star.hpp"
#include "elements/stock_btn.hpp"
#include "elements/wheel.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/polygon_collider2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "progress/keysave.hpp"

namespace quillo {

namespace {
using qe::Vec2;
constexpr float kStep = 0.05f;  // world units between the positions checked along a path

// Lives for one Check call: rules and label are references, so it must not outlast the caller's
// arguments. Only the root's position is taken off, not its rotation or scale.
struct Checker {
    const ScreenRules& rules;
    const std::string& label;
    Vec2 origin;
    std::vector<std::string> errors;

    Vec2 Local(qe::Vec3 world) const { return {world.x - origin.x, world.y - origin.y}; }
    Vec2 Local(Vec2 world) const { return {world.x - origin.x, world.y - origin.y}; }

    void Report(const qe::GameObject& go, const std::string& what, Vec2 at) {
        std::ostringstream o;
        // Coordinates are rounded to two decimals, so 1.2345 is reported as 1.23.
        o << label << ": object \"" << go.name << "\": " << what << " at (" << std::round(at.x * 100) / 100
          << ", " << std::round(at.y * 100) / 100 << ")";
        errors.push_back(o.str());
    }

    // One breach per object is enough to find it.
    void MustBeInPlay(const qe::GameObject& go, Vec2 p, const std::string& what) {
        if (rules.InPlay(p)) return;
        Report(go,
               what + " leaves the play area (x " + Range(rules.playMinX, rules.playMaxX) + ", y " +
                   Range(rules.playMinY, rules.playMaxY) + ", out of the top corners)",
               p);
    }

    static std::string Range(float a, float b) {
        std::ostringstream o;
        o << a << " .. " << b;
        return o.str();
    }

    // Whether any outline point, moved by `by`, is over the HUD; reports the first.
    bool OverHud(const qe::GameObject& go, const std::vector<Vec2>& outline, Vec2 by,
                 const std::string& what) {
        for (Vec2 p : outline) {
            // Movement is a pure shift: the outline keeps its angle and size all along a path.
            const Vec2 q = p + by;
            if (rules.InHud(q)) {
                Report(go, what + " enters the HUD", q);
                return true;
            }
        }
        return false;
    }

    // A body's outline moved in a straight line from its place by 0 .. `to`; true at the first breach.
    bool Travel(const qe::GameObject& go, const std::vector<Vec2>& outline, Vec2 to,
                const std::string& what) {
        const float length = std::sqrt(to.x * to.x + to.y * to.y);
        // Rounding up keeps the gap between positions at kStep or less: a path of 0.12 gives 3
        // steps, tested at 0, 0.04, 0.08 and 0.12. The minimum of 1 avoids dividing by zero when
        // start and end coincide.
        const int n = std::max(1, int(std::ceil(length / kStep)));
        for (int i = 0; i <= n; ++i)
            if (OverHud(go, outline, to * (float(i) / float(n)), what)) return true;
        return false;
    }
};

// Points every 0.1 units around the object's colliders (its own and its children's), in level coordinates;
// the origin alone when it has none.
std::vector<Vec2> Outline(qe::GameObject& go, const Checker& c) {
    std::vector<Vec2> pts;
    auto polygon = [&](qe::Transform& t, const std::vector<Vec2>& local) {
        for (size_t i = 0; i < local.size(); ++i) {
            // Corners are transformed before the edge is divided, so the spacing holds in world
            // units even for scaled objects. The modulo joins the last corner back to the first.
            const Vec2 a = t.TransformPoint(local[i]), b = t.TransformPoint(local[(i + 1) % local.size()]);
            const Vec2 d = b - a;
            // An edge of 0.25 is cut into 3 pieces, with points at 0, 1/3 and 2/3 of it. The far
            // corner is left out because the next edge begins with it.
            const int n = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / 0.1f)));
            for (int k = 0; k < n; ++k) pts.push_back(c.Local(a + d * (float(k) / float(n))));
        }
    };
    for (auto* box : go.GetComponentsInChildren<qe::BoxCollider2D>(true)) {
        // Triggers add no points, here and for the other two shapes.
        if (box->isTrigger) continue;
        const Vec2 h = box->size * 0.5f, o = box->offset;
        polygon(
            box->transform(),
            {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
    }
    for (auto* poly : go.GetComponentsInChildren<qe::PolygonCollider2D>(true)) {
        if (poly->isTrigger) continue;
        std::vector<Vec2> local = poly->points;
        for (Vec2& p : local) p = p + poly->offset;
        polygon(poly->transform(), local);
    }
    for (auto* circle : go.GetComponentsInChildren<qe::CircleCollider2D>(true)) {
        if (circle->isTrigger) continue;
        std::vector<Vec2> local;
        // The circle becomes a polygon with a corner every 30 degrees, so it passes through the
        // transform like the other shapes and follows its scale.
        for (int k = 0; k < 12; ++k) {
            const float a = float(k) * 3.14159265f / 6.0f;
            local.push_back(circle->offset + Vec2{std::cos(a), std::sin(a)} * circle->radius);
        }
        polygon(circle->transform(), local);
    }
    // Callers can rely on at least one point, which the minimum and maximum searches over a pin's
    // body need.
    if (pts.empty()) pts.push_back(c.Local(go.transform().position()));
    return pts;
}

// A difference of two world positions; the root's offset cancels out, so the result can be added
// to level coordinates directly.
Vec2 Delta(const qe::GameObject& from, const qe::GameObject& to) {
    const qe::Vec3 a = from.transform().position(), b = to.transform().position();
    return {b.x - a.x, b.y - a.y};
}

// Visits the parent before its children. A return inside f ends the work on that object only; its
// children are still visited.
void Walk(qe::GameObject& go, const std::function<void(qe::GameObject&)>& f) {
    f(go);
    for (qe::Transform* c : go.transform().children()) Walk(c->gameObject(), f);
}

// Whether p lies inside a rock collider (boxes and polygons of objects tagged "Ground").
bool InRock(qe::GameObject& root, Vec2 world) {
    bool inside = false;
    auto test = [&](qe::Transform& t, const std::vector<Vec2>& local) {
        // The point is brought into the collider's own space, so the corners can be used as stored
        // whatever the object's rotation or scale.
        const Vec2 p = t.InverseTransformPoint(world);
        bool in = false;
        // Even-odd test: counts the edges crossed by a ray from p towards +x, and an odd count
        // means inside. For a box from -0.5 to 0.5 and p at (0, 0), only the right edge is
        // crossed, so p is inside; from (2, 0) none is. Comparing the two ends' heights first also
        // skips level edges, which would divide by zero.
        for (size_t i = 0, j = local.size() - 1; i < local.size(); j = i++) {
            const Vec2 a = local[i], b = local[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        inside = inside || in;
    };
    Walk(root, [&](qe::GameObject& go) {
        // Once a hit is found the rest of the walk does nothing. The tag is read on each object
        // itself, so a child's collider counts only if the child carries the tag too.
        if (inside || go.tag != Keysave::ground) return;
        for (auto* box : go.GetComponents<qe::BoxCollider2D>()) {
            if (box->isTrigger) continue;
            const Vec2 h = box->size * 0.5f, o = box->offset;
            test(box->transform(), {{o.x - h.x, o.y - h.y},
                                    {o.x + h.x, o.y - h.y},
                                    {o.x + h.x, o.y + h.y},
                                    {o.x - h.x, o.y + h.y}});
        }
        for (auto* poly : go.GetComponents<qe::PolygonCollider2D>()) {
            if (poly->isTrigger) continue;
            std::vector<Vec2> local = poly->points;
            for (Vec2& p : local) p = p + poly->offset;
            test(poly->transform(), local);
        }
    });
    return inside;
}

}  // namespace

// Each object is handled by the first branch that matches it, so one with several of these
// components is judged by the earliest. Missing markers and bodies are skipped without an error,
// and an empty result means no breach was found.
std::vector<std::string> ScreenContract::Check(qe::GameObject& root, const std::string& label,
                                               const ScreenRules& rules) {
    const qe::Vec3 o = root.transform().position();
    Checker c{rules, label, {o.x, o.y}, {}};
    Walk(root, [&](qe::GameObject& go) {
        const Vec2 at = c.Local(go.transform().position());
        if (auto* p = go.GetComponent<pin>()) {
            const std::vector<Vec2> body = Outline(go, c);
            if (p->type == pin::typePin::Free) {
                c.MustBeInPlay(go, at, "the pin");
                // The whole ring the player grabs, not just its centre.
                for (qe::Transform* ch : go.transform().children()) {
                    if (ch->gameObject().name != "Handle") continue;
                    const auto* shape = ch->gameObject().GetComponent<qe::ShapeRenderer>();
                    const qe::Vec2 scale = ch->lossyScale();
                    // Without a ShapeRenderer the radius falls back to 0.15. Taking the larger
                    // scale makes an unevenly stretched ring count at its widest.
                    const float r =
                        (shape ? shape->radius : 0.15f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
                    const Vec2 centre = c.Local(ch->position());
                    // The ring's four extreme points stand for the whole; the first one outside is
                    // reported and ends the test for this handle.
                    for (Vec2 d : {Vec2{r, 0}, Vec2{-r, 0}, Vec2{0, r}, Vec2{0, -r}})
                        if (!rules.InPlay(centre + d)) {
                            c.MustBeInPlay(go, centre + d, "the pin's ring");
                            break;
                        }
                }
                // It slides out along +x: its own length, after which it holds nothing back, and, sliding
                // sideways, on until it has left the screen.
                const Vec2 dir = go.transform().right();
                // Projecting the points on the slide direction gives the pin's extent along it,
                // whatever its angle. A level pin reaching from x 1 to 3 gets a slide of 2.
                float lo = 1e9f, hi = -1e9f;
                for (Vec2 q : body) {
                    const float along = q.x * dir.x + q.y * dir.y;
                    lo = std::min(lo, along);
                    hi = std::max(hi, along);
                }
                float slide = hi - lo;
                // Applies to pins within 60 degrees of horizontal. inner is the trailing edge,
                // mirrored for a pin that slides left. With a half width of 5 and a body from x 1
                // to 3, the slide grows from 2 to (5 - 1) / 1 = 4, which brings the trailing edge
                // to the screen's side. Dividing by the x part of the direction turns a horizontal
                // distance into one along the path.
                if (std::fabs(dir.x) > 0.5f) {
                    float inner = 1e9f;
                    for (Vec2 q : body) inner = std::min(inner, dir.x > 0 ? q.x : -q.x);
                    slide = std::max(slide, (rules.screenHalfWidth - inner) / std::fabs(dir.x));
                }
                c.Travel(go, body, dir * slide, "the pulled pin");
            } else {
                for (const auto* m : {&p->PointStart, &p->PointEnd})
                    if (qe::GameObject* g = m->Get())
                        c.MustBeInPlay(go, c.Local(g->transform().position()),
                                       "the push pin's marker \"" + g->name + "\"");
                if (p->PointStart && p->PointEnd) {
                    // The pin may stand away from its start marker, so its outline is first
                    // shifted until the pin's position lies on PointStart; the path to PointEnd is
                    // then tested from there.
                    const Vec2 start = Delta(go, *p->PointStart.Get());
                    const std::vector<Vec2> moved = [&] {
                        std::vector<Vec2> v = body;
                        for (Vec2& q : v) q = q + start;
                        return v;
                    }();
                    c.Travel(go, moved, Delta(*p->PointStart.Get(), *p->PointEnd.Get()), "the pushed pin");
                }
            }
            return;
        }
        // What a button, lever or wheel moves between two markers.
        auto mover = [&](const char* what, qe::GameObject* body, qe::GameObject* a, qe::GameObject* b) {
            // Shared by the controls below; a control with no body assigned still has its own
            // position checked by its branch.
            if (!body) return;
            const std::vector<Vec2> outline = Outline(*body, c);
            // From where it stands to each marker, then from one marker to the other; the first breach is
            // enough.
            for (qe::GameObject* m : {a, b})
                if (m && c.Travel(*body, outline, Delta(*body, *m), what)) return;
            // The direct run between the markers can cross places that neither path from the
            // standing position touches. It needs both markers, and starts from the outline
            // shifted onto a.
            if (a && b) {
                std::vector<Vec2> fromA = outline;
                for (Vec2& q : fromA) q = q + Delta(*body, *a);
                c.Travel(*body, fromA, Delta(*a, *b), what);
            }
        };
        if (auto* b = go.GetComponent<Buttonlever>()) {
            c.MustBeInPlay(go, at, "the button");
            mover("the gate", b->lever.Get(), b->posOff.Get(), b->posOpen.Get());
        } else if (auto* d = go.GetComponent<DoorBtn>()) {
            c.MustBeInPlay(go, at, "the button");
            mover("the door", d->door.Get(), d->posOff.Get(), d->posOpen.Get());
        } else if (auto* plate = go.GetComponent<StockBtn>()) {
            c.MustBeInPlay(go, at, "the plate");
            // The markers come in the opposite order to the other doors, which only affects which
            // breach is found first: the same three paths are covered.
            mover("the door", plate->door.Get(), plate->posOpen.Get(), plate->posOff.Get());
        } else if (auto* l = go.GetComponent<lever>()) {
            c.MustBeInPlay(go, at, "the lever");
            mover("the elevator", l->elevator.Get(), l->down.Get(), l->up.Get());
        } else if (auto* w = go.GetComponent<Lever_wheel>()) {
            c.MustBeInPlay(go, at, "the wheel");
            mover("the platform", w->Lever.Get(), w->down.Get(), w->up.Get());
        } else if (go.GetComponent<Wheel>() || go.GetComponent<Flyflower>() ||
                   go.GetComponent<Gravitation_button>()) {
            c.MustBeInPlay(go, at, "it");
        } else if (go.GetComponent<star>()) {
            c.MustBeInPlay(go, at, "the star");
            // Its picture must not be cut by rock: the centre and a ring most of the way out.
            const qe::Vec2 centre = go.transform().position().xy();
            const auto* circle = go.GetComponent<qe::CircleCollider2D>();
            // The ring lies at three quarters of the radius, so rock may touch the outer rim
            // without an error. With no circle collider it is 0.75 * 0.3 = 0.225.
            const float r = 0.75f * (circle ? circle->radius : 0.3f);
            bool inRock = InRock(root, centre);
            // Eight points 45 degrees apart, tried only while the centre and the earlier ones are
            // clear of rock.
            for (int k = 0; k < 8 && !inRock; ++k) {
                const float a = float(k) * 3.14159265f / 4.0f;
                inRock = InRock(root, centre + Vec2{std::cos(a), std::sin(a)} * r);
            }
            if (inRock) c.Report(go, "the star overlaps the rock", at);
        } else if (go.GetComponent<CharacterBase>() || go.GetComponent<EnemyBase>() ||
                   go.tag == Keysave::player || go.tag == Keysave::umbru || go.tag == Keysave::Enemy ||
                   go.tag == Keysave::treasure || go.tag == Keysave::jail) {
            // Only the object's position is tested here, not its outline, so part of a figure may
            // reach past the edge.
            c.MustBeInPlay(go, at, "it");
        }
    });
    return c.errors;
}

}  // namespace quillo
