#pragma once

namespace qe {

class RenderSystem;

// Feeds collider outlines to the renderer's debug overlay: solid colliders
// green, triggers yellow.
class PhysicsDebugShapes {
public:
    static void Install(RenderSystem& render);
};

}  // namespace qe
