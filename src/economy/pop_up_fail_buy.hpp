#pragma once
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The not-enough popup any screen raises when the wallet is short.
class PopUpFailBuy final : public qe::Component {
public:
    static qe::Event<>& showPopup();

    qe::Ref<qe::GameObject> popup;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Show();
    void close();
    void onSoundBack();  // the close button's click
    static void Describe(qe::Describer<PopUpFailBuy>& d);

private:
    qe::Event<>::Id sub_ = 0;
};

}  // namespace quillo
