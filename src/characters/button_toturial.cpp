/*
 * Finds an on-screen control by object name and puts a tutorial visual on it, once, in Start. A
 * visual with a RectTransform is attached to the control and follows it. Any other visual is moved
 * to the matching world point and does not track the control afterwards.
 */
#include "characters/button_toturial.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "play/parent_canvas.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ButtonToturial, "ButtonToturial");

void ButtonToturial::Describe(qe::Describer<ButtonToturial>& d) {
    d.Field("type", &ButtonToturial::type).Field("Parent", &ButtonToturial::Parent);
}

qe::GameObject* ButtonToturial::Control(typeBtnToturial type) {
    switch (type) {
        case typeBtnToturial::btnLeft:
            return qe::GameObject::Find("LeftButton");
        case typeBtnToturial::btnRight:
            return qe::GameObject::Find("RightButton");
        case typeBtnToturial::btnKill:
            return qe::GameObject::Find("ActionButton");
        case typeBtnToturial::btnHind:
            return qe::GameObject::Find("HintButton");
        case typeBtnToturial::None:
            return nullptr;
    }
    // Reached only by a value outside the enum. Like None it gives null, and Start then leaves the
    // visual where it is.
    return nullptr;
}

void ButtonToturial::Start() {
    qe::GameObject* visual = Parent.Get();
    qe::GameObject* control = Control(type);
    if (!visual || !control) return;
    auto* target = control->GetComponent<qe::RectTransform>();
    if (!target) return;
    if (auto* rect = visual->GetComponent<qe::RectTransform>()) {
        // Drawn over the control as its last child, and still handed to the
        // canvas registry so it goes with the level.
        if (ParentCanvas::Instance) ParentCanvas::Instance->setParent(visual);
        // Comes after setParent so that the control is the final parent, whatever that call did.
        visual->transform().SetParent(&control->transform());
        // Both anchors sit at the control's centre, which makes the position below an offset of
        // (0, 30) from that point.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({0.0f, kAboveControl});
        return;
    }
    const qe::Vec2 screen = target->ScreenCenter();
    if (qe::Camera* cam = qe::Camera::main()) {
        const qe::Vec2 world = cam->ScreenToWorld(screen);
        // Only x and y follow the control; the visual keeps its own z and so its depth. Without a
        // main camera it is not moved.
        const qe::Vec3 p = visual->transform().position();
        visual->transform().SetPosition({world.x, world.y, p.z});
    }
}

}  // namespace quillo
