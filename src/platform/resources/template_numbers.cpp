/*
 * Walks a built object tree and collects a message for each number outside its allowed range.
 * Check wraps the caller's error list in a Checker and hands it the root; Object then tests the
 * transform, the described fields and the collider or body values, and recurses into the children.
 * A failed test only appends a line and the walk goes on, so one pass gathers breaches from the
 * whole tree. The error list and the current object path are the state the tests share.
 */
#include "platform/resources/template_numbers.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/type_registry.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/edge_collider2d.hpp"
#include "platform/physics/polygon_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace qe {
namespace {

// Both bounds are inclusive. NaN and the infinities fail too, so callers need no finiteness test
// of their own.
bool Within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

struct Checker {
    std::vector<std::string>& errors;
    // Path of the object under test. Object must set it before any check, since Say puts it in
    // front of the message.
    std::string at;

    void Say(const std::string& what) { errors.push_back(at + ": " + what); }

    // Every number anywhere in a field's value (lists, records, vectors).
    void Numbers(const Json& j, const TypeInfo& type, const FieldInfo& field) {
        if (j.is_number()) {
            if (!Within(j.get<double>(), -TemplateNumbers::kMaxField, TemplateNumbers::kMaxField))
                Say(type.name + "." + field.name + ": " + Num(j.get<double>()) +
                    " is not a finite number of sane size");
        } else if (j.is_array() || j.is_object()) {
            // Iterating a JSON object yields its values, so records recurse just like lists.
            // Strings, bools and nulls inside are passed over, and a message names the whole
            // field, not the element that failed.
            for (const auto& e : j) Numbers(e, type, field);
        }
    }

    void Size(double v, const std::string& what) {
        if (!Within(v, TemplateNumbers::kMinSize, TemplateNumbers::kMaxSize))
            Say(what + " " + Num(v) + " is outside " + Num(TemplateNumbers::kMinSize) + ".." +
                Num(TemplateNumbers::kMaxSize));
    }

    // A minN of 2 also marks the outline as an open chain; any other minimum means a closed one.
    void Points(const std::vector<Vec2>& pts, size_t minN, size_t maxN, const std::string& what) {
        if (pts.size() < minN || pts.size() > maxN) {
            Say(what + ": " + std::to_string(pts.size()) + " points, want " + std::to_string(minN) + ".." +
                std::to_string(maxN));
            return;
        }
        // The modulo pairs the last point with the first. Three polygon points give the pairs 0-1,
        // 1-2 and 2-0; three edge points give only 0-1 and 1-2.
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            if (i + 1 == pts.size() && minN == 2) break;  // an edge chain does not close
            if (std::hypot(double(a.x) - b.x, double(a.y) - b.y) < TemplateNumbers::kMinSize) {
                Say(what + ": points " + std::to_string(i) + " and " + std::to_string((i + 1) % pts.size()) +
                    " coincide");
                return;
            }
        }
    }

    void Polygon(const PolygonCollider2D& p) {
        Points(p.points, 3, TemplateNumbers::kMaxPolygonPoints, "polygon");
        // Points reports a bad count but returns nothing, so the count is tested again to avoid a
        // second message about the area.
        if (p.points.size() < 3 || p.points.size() > TemplateNumbers::kMaxPolygonPoints) return;
        double area = 0;
        for (size_t i = 0; i < p.points.size(); ++i) {
            const Vec2 a = p.points[i], b = p.points[(i + 1) % p.points.size()];
            // Shoelace sum, twice the signed area: (0,0), (2,0), (0,2) add 0, 4 and 0, so the area
            // is 2. The sign depends on the winding, hence the fabs below.
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        // Written as a negated >= so that a NaN area is reported as well.
        if (!(std::fabs(area) / 2 >= TemplateNumbers::kMinSize * TemplateNumbers::kMinSize))
            Say("polygon encloses no area (its points lie on one line)");
    }

    void Object(GameObject& go, const std::string& path) {
        at = path;
        Transform& t = go.transform();
        const Vec3 p = t.localPosition(), s = t.localScale();
        for (float v : {p.x, p.y, p.z})
            if (!Within(v, -TemplateNumbers::kMaxPosition, TemplateNumbers::kMaxPosition))
                Say("position " + Num(v) + " is not a finite number within " +
                    Num(TemplateNumbers::kMaxPosition));
        // The magnitude is tested, so a mirrored scale of -1 passes while 0 fails.
        for (float v : {s.x, s.y})
            if (!Within(std::fabs(v), TemplateNumbers::kMinScale, TemplateNumbers::kMaxScale))
                Say("scale " + Num(v) + " is outside " + Num(TemplateNumbers::kMinScale) + ".." +
                    Num(TemplateNumbers::kMaxScale) + " (either sign)");
        if (!Within(t.localRotation(), -1e6, 1e6)) Say("rotation " + Num(t.localRotation()) + " is not sane");

        for (const auto& c : go.components()) {
            // Looks up the dynamic type. A component the registry does not know skips the field
            // scan but still gets the collider and body tests below.
            if (const TypeInfo* info = TypeRegistry::Get().Find(typeid(*c))) {
                // Every template build passes here (a map holds thousands of objects): only
                // fields whose written form can hold a number are written out.
                info->ForEachField([&](const FieldInfo& f) {
                    if (f.kind == "bool" || f.kind == "string" || f.kind == "enum" || f.kind == "ref") return;
                    Numbers(f.write(c.get()), *info, f);
                });
            }
            if (auto* box = dynamic_cast<BoxCollider2D*>(c.get())) {
                Size(box->size.x, "box width");
                Size(box->size.y, "box height");
            } else if (auto* circle = dynamic_cast<CircleCollider2D*>(c.get())) {
                Size(circle->radius, "circle radius");
            } else if (auto* poly = dynamic_cast<PolygonCollider2D*>(c.get())) {
                Polygon(*poly);
            } else if (auto* edge = dynamic_cast<EdgeCollider2D*>(c.get())) {
                Points(edge->points, 2, TemplateNumbers::kMaxEdgePoints, "edge");
            } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) {
                if (!Within(rb->mass, 1e-4, TemplateNumbers::kMaxMass))
                    Say("mass " + Num(rb->mass) + " is outside 0.0001.." + Num(TemplateNumbers::kMaxMass));
                // Limits the length of the vector, not each axis: (8000, 8000) is about 11314 and
                // is refused although both parts are below 10000.
                if (!Within(std::hypot(double(rb->velocity.x), double(rb->velocity.y)), 0,
                            TemplateNumbers::kMaxSpeed))
                    Say("velocity is faster than " + Num(TemplateNumbers::kMaxSpeed));
                if (!Within(std::fabs(rb->angularVelocity), 0, 100 * TemplateNumbers::kMaxSpeed))
                    Say("angular velocity " + Num(rb->angularVelocity) + " is not sane");
                if (!Within(std::fabs(rb->gravityScale), 0, 1e3))
                    Say("gravity scale " + Num(rb->gravityScale) + " is not sane");
            }
            // Kept apart from the chain above, so a component already matched there as a shape
            // still has its Collider2D values tested.
            if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
                if (!Within(col->density, 0, TemplateNumbers::kMaxMass))
                    Say("density " + Num(col->density) + " is outside 0.." + Num(TemplateNumbers::kMaxMass));
                if (!Within(col->friction, 0, 1e3) || !Within(col->bounciness, 0, 1e3))
                    Say("friction and bounciness must lie in 0..1000");
            }
        }
        // Must stay last: the recursion overwrites at with the child's path, and it is not
        // restored afterwards.
        for (Transform* child : t.children())
            Object(child->gameObject(), path + "/" + child->gameObject().name);
    }
};

}  // namespace

void TemplateNumbers::Check(GameObject& root, std::vector<std::string>& errors) {
    Checker c{errors, {}};
    c.Object(root, "object \"" + root.name + "\"");
}

}  // namespace qe
