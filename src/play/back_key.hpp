#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The back key of a screen (Escape on desktop, the back button on Android):
// it presses the button of the shown BackClose on top (a popup's close, the
// pause button of a level, a screen's way back); with none shown, it opens
// `quitDialog`, which asks before the app ends. Over a full-screen ad or the
// consent form it does nothing.
class BackKey final : public qe::Component {
public:
    qe::Ref<qe::GameObject> quitDialog;

    void Update() override;
    // One back press, as the keys give it.
    void Back();
    // The quit dialog's answers.
    void Quit();
    void Stay();

    static void Describe(qe::Describer<BackKey>& d);
};

}  // namespace quillo
