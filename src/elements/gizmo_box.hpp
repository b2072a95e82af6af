#pragma once
#include <array>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class RenderQueue;
}

namespace quillo {

// Authoring aid: outlines the screen area a level must fit in for one screen
// size class, in the object's own space. Drawn only in the debug overlay
// (F1); it has no effect on the game.
class GizmoBox final : public qe::Component {
public:
    enum class SizeScreen { SamSung = 0, FullHD = 1, Ipad = 2 };
    struct Area {
        qe::Vec2 centre;
        qe::Vec2 size;
    };
    static constexpr float kOutlineWidth = 0.03f;

    SizeScreen sizeScreen = SizeScreen::SamSung;

    static Area AreaOf(SizeScreen s);
    // Bottom left, bottom right, top right, top left, in world space.
    std::array<qe::Vec2, 4> WorldCorners() const;
    // Adds the outline to the frame when the debug overlay is on; true when drawn.
    bool Draw(qe::RenderQueue& q, bool debugOverlayOn) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(qe::Describer<GizmoBox>& d);

private:
    int source_ = -1;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::GizmoBox::SizeScreen, "SamSung", "FullHD", "Ipad");
