#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Places a tutorial visual over one of the on-screen controls on its first
// frame. A visual drawn as UI (it has a RectTransform) moves onto the
// control itself, handed to ParentCanvas so it goes with the level.
class ButtonToturial final : public qe::Component {
public:
    static constexpr float kAboveControl =
        30.0f;  // canvas units from the control's centre to the visual's pivot

    enum class typeBtnToturial { btnLeft = 0, btnRight = 1, btnKill = 2, btnHind = 3, None = 4 };

    typeBtnToturial type = typeBtnToturial::None;
    qe::Ref<qe::GameObject> Parent;

    void Start() override;
    static void Describe(qe::Describer<ButtonToturial>& d);

    // The HUD control a type points at, or null.
    static qe::GameObject* Control(typeBtnToturial type);
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::ButtonToturial::typeBtnToturial, "btnLeft", "btnRight", "btnKill", "btnHind", "None");
