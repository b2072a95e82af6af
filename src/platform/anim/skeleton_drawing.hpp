#pragma once

namespace qe {

class RenderSystem;

// Hands every active figure's quads to the renderer each frame.
class SkeletonDrawing {
public:
    static void Install(RenderSystem& render);
};

}  // namespace qe
