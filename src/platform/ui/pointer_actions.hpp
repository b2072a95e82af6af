#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/ui/action_list.hpp"

namespace qe {

// Runs actions when a press starts and when it ends (release, or the pointer
// leaving the element, or the element being disabled), for hold-to-act
// controls such as walk buttons.
class PointerActions final : public Component {
public:
    ActionList onDown;
    ActionList onUp;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;
    bool held() const { return held_; }
    static void Describe(Describer<PointerActions>& d);

private:
    void Release();
    bool held_ = false;
};

}  // namespace qe
