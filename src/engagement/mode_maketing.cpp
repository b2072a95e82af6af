/*
 * Supports capture sessions: a picture from the gallery replaces the background, and the screen
 * can be saved. Awake reads the setting and raises IsModeMaketing, which Start, Update and
 * OnOffUiSlider test, so it has to run before them. A successful pick stores the sprite's name in
 * mySprite, and LateUpdate then puts that name back whenever Bg shows another. The other actions
 * do not test the flag and work whenever they are called.
 */
#include "engagement/mode_maketing.hpp"

#include <SDL.h>

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/input/input_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/gallery_service.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/slider.hpp"
#include "services/api.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ModeMaketing, "ModeMaketing");

void ModeMaketing::Describe(qe::Describer<ModeMaketing>& d) {
    d.Field("Bg", &ModeMaketing::Bg)
        .Field("IsModeMaketing", &ModeMaketing::IsModeMaketing)
        .Field("SliderBg", &ModeMaketing::SliderBg)
        .Field("UiGroup", &ModeMaketing::UiGroup)
        .Field("Controls", &ModeMaketing::Controls)
        .Op("OnOffUiSlider", &ModeMaketing::OnOffUiSlider)
        .Op("ScaleCamera", &ModeMaketing::ScaleCamera)
        .Op("LoadImage", &ModeMaketing::LoadImage)
        .Op("PickImage", &ModeMaketing::PickImage)
        .Op("TakeScreenshotAndSave", &ModeMaketing::TakeScreenshotAndSave)
        .Op("PickVideo", &ModeMaketing::PickVideo)
        .Op("PickImageOrVideo", &ModeMaketing::PickImageOrVideo);
}

bool ModeMaketing::CaptureEnabled() {
    const auto& c = qe::Settings::Section("capture");
    // The type is tested before the value is read, so a missing entry, the number 1 or the text
    // "true" all count as off.
    return c.contains("enabled") && c["enabled"].is_boolean() && c["enabled"].get<bool>();
}

void ModeMaketing::Awake() {
    if (!CaptureEnabled()) return;
    IsModeMaketing = true;
    // No ads in a capture build.
    if (API::Instance) API::Instance->IsModeMaketing = true;
    qe::Log("capture mode: F12 saves the screen, F9 hides the interface");
}

void ModeMaketing::Start() {
    // The first picture fills a phone screen; the panel's Picture button loads at 512 px.
    if (IsModeMaketing) PickImage(1920);
}

// The hub picks each level's own background when it spawns one: the picked
// picture stays in front of that choice.
void ModeMaketing::LateUpdate() {
    // Until a picture has been loaded mySprite is empty and the background is left alone.
    // Comparing names first avoids setting the same sprite on each frame.
    if (!mySprite.empty() && Bg && Bg->sprite != mySprite) Bg->SetSprite(mySprite);
}

void ModeMaketing::Update() {
    if (!IsModeMaketing) return;
    if (qe::InputSystem::GetKeyDown(SDLK_F12)) TakeScreenshotAndSave();
    if (qe::InputSystem::GetKeyDown(SDLK_F9)) OnOffUiSlider();
}

void ModeMaketing::OnOffUiSlider() {
    if (!IsModeMaketing || !UiGroup) return;
    // Anything but exactly 1 goes to 1, so a group caught at 0.5 is shown in full first and hidden
    // by the next call.
    UiGroup->SetAlpha(UiGroup->alpha == 1.0f ? 0.0f : 1.0f);
}

void ModeMaketing::ScaleCamera() {
    // It is the background object that gets scaled, by the slider's value on all three axes; no
    // camera is touched.
    if (!Bg || !SliderBg) return;
    const float v = SliderBg->GetValue();
    Bg->transform().SetLocalScale({v, v, v});
}

void ModeMaketing::LoadImage() {
    PickImage(512);
}

void ModeMaketing::PickImage(int maxSize) {
    // The callback holds a Ref instead of a bare this, so if the component is gone by the time a
    // path arrives, the test on self ends it there.
    qe::Ref<ModeMaketing> self(this);
    const std::string permission =
        qe::GalleryService::Current().PickImage("", "image/*", [self, maxSize](const std::string& path) {
            if (!self || path.empty()) return;
            qe::Log("Image path: " + path);
            // A failed load returns before mySprite changes, so the earlier picture stays in use.
            if (!qe::GalleryService::Current().LoadImageAsSprite(path, maxSize, kPickedSprite)) {
                qe::Log("Couldn't load texture from " + path);
                return;
            }
            self->mySprite = kPickedSprite;
            // Each pick is stored under the same name, and LateUpdate compares names only, so it
            // would not react to a second picture. The sprite is therefore set here directly.
            if (self->Bg) self->Bg->SetSprite(self->mySprite);
        });
    qe::Log("Permission result: " + permission);
}

void ModeMaketing::TakeScreenshotAndSave() {
    StartSequence(SaveScreen());
}

qe::Sequence ModeMaketing::SaveScreen() {
    co_await qe::EndOfFrame();
    // Remembers whether the controls were showing, so that a panel already hidden is not switched
    // on by taking a picture.
    const bool controlsShown = Controls && Controls->activeSelf();
    if (controlsShown) Controls->SetActive(false);
    const std::string permission = qe::GalleryService::Current().SaveScreenToAlbum(
        "GalleryTest", "Image.png", [](bool success, const std::string& path) {
            qe::Log(std::string("Media save result: ") + (success ? "True" : "False") + " " + path);
        });
    qe::Log("Permission result: " + permission);
    // Controls is tested again because the ref may have stopped resolving since the first check.
    if (controlsShown && Controls) Controls->SetActive(true);
}

void ModeMaketing::PickVideo() {
    const std::string permission =
        qe::GalleryService::Current().PickVideo("Select a video", "video/*", [](const std::string& path) {
            if (path.empty()) return;
            qe::Log("Video path: " + path);
            // No full-screen movie player on this platform: say so instead of failing silently.
            qe::Log("video: full-screen playback of file://" + path + " is not available here");
        });
    qe::Log("Permission result: " + permission);
}

void ModeMaketing::PickImageOrVideo() {
    auto& gallery = qe::GalleryService::Current();
    // Where the service cannot offer both kinds in one picker, the call ends here without opening
    // anything or writing to the log.
    if (!gallery.CanSelectMultipleMediaTypes()) return;
    const std::string permission = gallery.PickMedia("Select an image or video", [](const std::string& path) {
        if (path.empty()) return;
        qe::Log("Media path: " + path);
        // The result only decides which line is logged; a picture chosen this way does not become
        // the background, unlike one from PickImage.
        switch (qe::GalleryService::Current().MediaTypeOf(path)) {
            case qe::MediaType::Video:
                qe::Log("Picked video");
                break;
            case qe::MediaType::Image:
                qe::Log("Picked image");
                break;
            case qe::MediaType::Other:
                qe::Log("Probably picked something else");
                break;
        }
    });
    qe::Log("Permission result: " + permission);
}

}  // namespace quillo
