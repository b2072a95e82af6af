/*
 * Registers a draw callback with the render system that outlines a fixed rectangle, carried
 * through the object's transform, while debug drawing is on. Enabling stores the callback's id in
 * source_ and disabling hands that id back. The size class is read again at each draw, so a change
 * to it shows in the next outline.
 */
#include "elements/gizmo_box.hpp"

#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_system.hpp"

namespace quillo {

void GizmoBox::Describe(qe::Describer<GizmoBox>& d) {
    d.Field("sizeScreen", &GizmoBox::sizeScreen);
}
QE_REGISTER_COMPONENT(GizmoBox, "GizmoBox");

// SamSung leaves the switch, so it shares the final return with any value outside the enum.
GizmoBox::Area GizmoBox::AreaOf(SizeScreen s) {
    switch (s) {
        case SizeScreen::FullHD:
            return {{-0.05f, -0.795f}, {5.617085f, 10.03154f}};
        case SizeScreen::Ipad:
            return {{0.0f, -0.795f}, {7.52309f, 10.03154f}};
        case SizeScreen::SamSung:
            break;
    }
    return {{-0.01f, -0.795f}, {4.484179f, 10.03154f}};
}

std::array<qe::Vec2, 4> GizmoBox::WorldCorners() const {
    const Area a = AreaOf(sizeScreen);
    // Half extents about the centre: for FullHD, local x runs from -0.05 - 2.8085 = -2.8585 to
    // 2.7585.
    const qe::Vec2 h{a.size.x * 0.5f, a.size.y * 0.5f};
    const qe::Vec2 c = a.centre;
    return {transform().TransformPoint({c.x - h.x, c.y - h.y}),
            transform().TransformPoint({c.x + h.x, c.y - h.y}),
            transform().TransformPoint({c.x + h.x, c.y + h.y}),
            transform().TransformPoint({c.x - h.x, c.y + h.y})};
}

bool GizmoBox::Draw(qe::RenderQueue& q, bool debugOverlayOn) const {
    if (!debugOverlayOn) return false;
    const auto corners = WorldCorners();
    // Above everything the level draws, like the rest of the overlay.
    q.Outline({1 << 20, 1 << 20, -1000.0f}, std::vector<qe::Vec2>(corners.begin(), corners.end()),
              kOutlineWidth, {1, 0, 0, 0.5f});
    return true;
}

void GizmoBox::OnEnable() {
    qe::RenderSystem* rs = qe::RenderSystem::Instance();
    // An id of 0 or more means already registered; adding again would lose the first id.
    if (!rs || source_ >= 0) return;
    qe::Ref<GizmoBox> self(this);
    source_ = rs->AddWorldDrawSource([self](qe::RenderQueue& q) {
        qe::RenderSystem* r = qe::RenderSystem::Instance();
        if (const GizmoBox* g = self.Get()) g->Draw(q, r && r->debugDraw());
    });
}

void GizmoBox::OnDisable() {
    if (source_ < 0) return;
    if (qe::RenderSystem* rs = qe::RenderSystem::Instance()) rs->RemoveWorldDrawSource(source_);
    // Cleared even when the render system is gone, so a later enable can register again.
    source_ = -1;
}

}  // namespace quillo
