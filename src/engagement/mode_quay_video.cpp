/*
 * Brings two control objects into line with one flag at Awake, where the capture setting can raise
 * that flag but not lower it, and flips the interface object whenever OffUi is called.
 */
#include "engagement/mode_quay_video.hpp"

#include "engagement/mode_maketing.hpp"
#include "platform/core/game_object.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ModeQuayVideo, "ModeQuayVideo");

void ModeQuayVideo::Describe(qe::Describer<ModeQuayVideo>& d) {
    d.Field("IsModeVideo", &ModeQuayVideo::IsModeVideo)
        .Field("Ui", &ModeQuayVideo::Ui)
        .Field("ButtonOffUi", &ModeQuayVideo::ButtonOffUi)
        .Field("SellectMap", &ModeQuayVideo::SellectMap)
        .Op("OffUi", &ModeQuayVideo::OffUi);
}

void ModeQuayVideo::Awake() {
    // A flag already true from the described field stays true in an ordinary build.
    if (ModeMaketing::CaptureEnabled()) IsModeVideo = true;
    if (SellectMap) SellectMap->SetActive(IsModeVideo);
    if (ButtonOffUi) ButtonOffUi->SetActive(IsModeVideo);
}

void ModeQuayVideo::OffUi() {
    if (Ui) Ui->SetActive(!Ui->activeInHierarchy());
}

}  // namespace quillo
