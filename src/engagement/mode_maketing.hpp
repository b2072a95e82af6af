#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class SpriteRenderer;
class Slider;
class CanvasGroup;
}  // namespace qe

namespace quillo {

// Capture mode for store videos and screenshots: a picked picture as the
// level background, its scale, the interface faded out, the screen saved to
// the gallery. On in a capture build (setting capture.enabled), which starts
// with the picture of capture.image_path behind the levels; F12 saves the
// screen, F9 fades the interface.
class ModeMaketing final : public qe::Component {
public:
    static constexpr const char* kPickedSprite = "capture_background";

    qe::Ref<qe::SpriteRenderer> Bg;
    std::string mySprite;
    bool IsModeMaketing = false;
    qe::Ref<qe::Slider> SliderBg;
    qe::Ref<qe::CanvasGroup> UiGroup;
    qe::Ref<qe::GameObject> Controls;  // the capture panel, kept out of saved screens

    void OnOffUiSlider();
    void ScaleCamera();
    void LoadImage();
    void PickImage(int maxSize);
    void TakeScreenshotAndSave();
    void PickVideo();
    void PickImageOrVideo();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    static void Describe(qe::Describer<ModeMaketing>& d);

    // The capture build's switch: settings "capture": {"enabled": true}.
    static bool CaptureEnabled();

private:
    qe::Sequence SaveScreen();
};

}  // namespace quillo
