/*
 * Supplies the steps of a picture cover for derived classes, which call them in the order Choose,
 * Fill, Finish. Choose resets the pictures and settles valChar, Fill spends the covering time, and
 * Finish uses the same valChar to reveal the matching finished picture.
 */
#include "flow/character_cover.hpp"

#include "platform/core/game_object.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

namespace {
void ShowImage(const qe::Ref<qe::Image>& r, bool on) {
    if (qe::Image* i = r.Get()) i->gameObject().SetActive(on);
}
}  // namespace

void CharacterCover::ShowName(bool on) {
    if (qe::Text* t = txtname.Get()) t->gameObject().SetActive(on);
}

void CharacterCover::Choose() {
    valChar = qe::Random::Range(0, kCharacters);
    // A name list shorter than the number of characters gives an empty name, not a read past its
    // end.
    if (qe::Text* t = txtname.Get())
        t->SetText(valChar < int(l_name.size()) ? l_name[size_t(valChar)] : std::string());
    for (auto& img : charImg)
        if (qe::Image* i = img.Get()) i->SetFillAmount(0);
    for (size_t i = 0; i < charImgBG.size(); ++i) ShowImage(charImgBG[i], int(i) == valChar);
    for (auto& n : charImgN) ShowImage(n, false);
}

qe::Sequence CharacterCover::Fill() {
    // Without pictures there is nothing to fill: the cover keeps its time.
    qe::Image* first = charImg.empty() ? nullptr : charImg[0].Get();
    if (!first) {
        co_await qe::WaitSeconds(1.0);
        co_return;
    }
    // Choose set all fills to 0 and they grow by the same step, so the first can speak for the
    // rest. Its reference is tested again each round because it may have gone empty during the
    // wait.
    while (charImg[0] && charImg[0]->GetFillAmount() < 1.0f) {
        const float dt = qe::Time::deltaTime();
        for (auto& img : charImg)
            if (qe::Image* i = img.Get()) i->SetFillAmount(i->GetFillAmount() + dt);
        co_await qe::NextFrame();
    }
}

void CharacterCover::Finish() {
    ShowName(true);
    for (size_t i = 0; i < charImgN.size(); ++i) ShowImage(charImgN[i], int(i) == valChar);
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundPoc);
}

}  // namespace quillo
