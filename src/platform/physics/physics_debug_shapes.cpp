/*
 * Gives the renderer a callback that, whenever it runs, walks the physics shapes of that moment
 * and draws them as circles, segments or polygons in the sink.
 */
#include "platform/physics/physics_debug_shapes.hpp"

#include <vector>

#include "platform/physics/physics_system.hpp"
#include "platform/render/debug_shape_sink.hpp"
#include "platform/render/render_system.hpp"

namespace qe {

void PhysicsDebugShapes::Install(RenderSystem& render) {
    render.SetDebugShapeSource([points = std::vector<Vec2>()](DebugShapeSink& sink) mutable {
        PhysicsSystem::Get().ForEachShape([&](const PhysicsSystem::ShapeOutline& s) {
            Color color = s.trigger ? Color{1, 0.85f, 0.1f, 1} : Color{0.2f, 1, 0.35f, 1};
            switch (s.kind) {
                case PhysicsSystem::ShapeOutline::Kind::Circle:
                    sink.Circle(s.center, s.radius, color);
                    break;
                case PhysicsSystem::ShapeOutline::Kind::Edge:
                    if (s.count >= 2) sink.Segment(s.points[0], s.points[1], color);
                    break;
                case PhysicsSystem::ShapeOutline::Kind::Polygon:
                    // s.points is a buffer that ForEachShape refills for the next shape, so the
                    // corners are copied. The vector lives in the lambda and keeps its capacity
                    // between calls.
                    points.assign(s.points, s.points + s.count);
                    sink.Polygon(points, color);
                    break;
            }
        });
    });
}

}  // namespace qe
