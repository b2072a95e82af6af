/*
 * Lends a skin after a video and counts the loan down. The store holds the seconds left and a time
 * stamp per character; check reads them for the displayed skin, CheckUse takes off the time passed
 * since the stamp, and Update runs the rest down by frame time until Expire. Starting a loan or
 * saving the timer writes both values together. Changes to the worn or lent skin end with a
 * refresh of the SkinInMap screen.
 */
#include "economy/item_skin_ads.hpp"

#include "economy/skin_in_map.hpp"
#include "economy/skin_wardrobe.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ItemSkinAds, "ItemSkinAds");

namespace {
void Show(const qe::Ref<qe::Button>& b, bool on) {
    if (qe::Button* x = b.Get()) x->gameObject().SetActive(on);
}
void Show(const qe::Ref<qe::Text>& t, bool on) {
    if (qe::Text* x = t.Get()) x->gameObject().SetActive(on);
}
void Refresh() {
    if (SkinInMap* screen = SkinInMap::Instance) screen->checkItemSkin();
}
}  // namespace

void ItemSkinAds::Describe(qe::Describer<ItemSkinAds>& d) {
    d.Field("IndexSkin", &ItemSkinAds::IndexSkin)
        .Field("IndexMain", &ItemSkinAds::IndexMain)
        .Field("BtnUse", &ItemSkinAds::BtnUse)
        .Field("BtnUsing", &ItemSkinAds::BtnUsing)
        .Field("Item", &ItemSkinAds::Item)
        .Field("figure", &ItemSkinAds::figure)
        .Field("time", &ItemSkinAds::time)
        .Field("txtTime", &ItemSkinAds::txtTime)
        .Field("runTime", &ItemSkinAds::runTime)
        .Op("CheckUse", &ItemSkinAds::CheckUse)
        .Op("OnUse", &ItemSkinAds::OnUse)
        .Op("isUing", &ItemSkinAds::isUing)
        .Op("getday", &ItemSkinAds::getday);
}

// IndexMain must already be set, as it picks the character whose loan is read. The countdown is
// stopped first, and CheckUse restarts it only if time remains.
void ItemSkinAds::check(const std::string& picture, int skin) {
    IndexSkin = skin;
    // The stored time belongs to whichever skin is lent; another skin's loan
    // is not this item's to count down or to put on again.
    time = SkinWardrobe::Trial(IndexMain) == IndexSkin
               ? double(qe::Prefs::GetFloat(Keysave::TimeSkinAdsKey(IndexMain), 0.f))
               : 0.0;
    runTime = false;
    Show(txtTime, false);
    if (!Item) Item.Reset(gameObject().GetComponent<qe::Image>());
    if (qe::Image* img = Item.Get()) img->SetSprite(picture);
    loaded_ = true;
    CheckUse();
}

// Expects time to hold the stored value, because the seconds since the stamp are subtracted here:
// 3600 stored and a stamp 600 seconds old leave 3000.
void ItemSkinAds::CheckUse() {
    const int m = IndexMain;
    const int w = SkinWardrobe::Worn(m), r = SkinWardrobe::Trial(m);
    // The video offer needs no time left on this item and, if a skin other than 0 is worn, that it
    // is not the lent one. With skin 2 worn on loan, the card of skin 5 hides its button; with
    // skin 2 worn and nothing lent, it shows it.
    Show(BtnUse, w == 0 ? time <= 0 : (w != r && time <= 0));
    if (time > 0) {
        time -= GetDateSkin(m);
        if (time <= 0) {
            Expire();
            return;
        }
        runTime = true;
        Show(txtTime, true);
        if (qe::Text* t = txtTime.Get()) t->SetText(SkinWardrobe::FormatLeft(time));
        const bool wearing = w == IndexSkin;
        // During a loan this button appears only while another skin is worn, which is when there
        // is something to put back on.
        Show(BtnUsing, !wearing);
        if (!wearing) Show(BtnUse, false);
        return;
    }
    Show(BtnUsing, false);
}

// The stored loan and this item's own state are both ended before Refresh, so the screen redraws
// from the final state.
void ItemSkinAds::Expire() {
    SkinWardrobe::EndTrial(IndexMain);
    time = 0;
    runTime = false;
    Show(txtTime, false);
    Show(BtnUsing, false);
    Show(BtnUse, true);  // the loan is over, so the video offer is back
    Refresh();
}

void ItemSkinAds::Update() {
    if (!runTime) return;
    if (time > 0) {
        time -= qe::Time::deltaTime();
        if (qe::Text* t = txtTime.Get()) t->SetText(SkinWardrobe::FormatLeft(time));
    }
    // Tested after the subtraction, so a loan with 0.01 seconds left ends within a 0.016 second
    // frame. Expire clears runTime, which keeps it from running again on the next one.
    if (!(time > 0)) Expire();
}

void ItemSkinAds::OnUse() {
    qe::Ref<ItemSkinAds> self(this);
    // The loan starts only in the callback, which may come after this item is gone; hence the Ref
    // and its check. The click sound does not wait for the video.
    if (API::Instance)
        API::Instance->ShowVideo([self] {
            if (ItemSkinAds* item = self.Get()) item->ac_Use();
        });
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
}

void ItemSkinAds::ac_Use() {
    const int m = IndexMain, s = IndexSkin;
    {
        qe::Prefs::Group one;
        const int old = SkinWardrobe::Trial(m);
        if (old == 0 && SkinWardrobe::Owns(m, s)) {
            // Already bought: a loan would take it back when it ends; just put it on.
            qe::Prefs::SetInt(Keysave::SkinKey(m), s);
        } else {
            // This must come before the owned flag of s is set: if the same skin is lent again,
            // old equals s and the later write restores the flag.
            if (old != 0) qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, old), 0);  // one loan per character
            qe::Prefs::SetInt(Keysave::SkinAdsKey(m), s);
            qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, s), 1);
            qe::Prefs::SetInt(Keysave::SkinKey(m), s);
            // The full duration and a fresh stamp go in together, since the time left is worked
            // out from the pair.
            qe::Prefs::SetFloat(Keysave::TimeSkinAdsKey(m), float(Keysave::timeSkin1H));
            checkDateSkin(m);
            time = Keysave::timeSkin1H;
            runTime = true;
            loaded_ = true;
            Show(txtTime, true);
        }
    }
    Refresh();
    // Hidden after Refresh, so whatever the redraw did to these two buttons, they end up off.
    Show(BtnUse, false);
    Show(BtnUsing, false);
}

// Puts the lent skin back on without touching the stored time or stamp, so wearing something else
// in between neither pauses nor extends the loan.
void ItemSkinAds::isUing() {
    const int m = IndexMain, s = IndexSkin;
    if (!(time > 0)) return;  // nothing lent to put on again
    {
        qe::Prefs::Group one;
        qe::Prefs::SetInt(Keysave::SkinAdsKey(m), s);
        qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, s), 1);
        qe::Prefs::SetInt(Keysave::SkinKey(m), s);
    }
    Show(txtTime, true);
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
    Refresh();
    Show(BtnUse, false);
    Show(BtnUsing, false);
}

// Seconds left and stamp must change together. If 600 of 3600 seconds have run, 3000 is saved with
// a new stamp; with the old stamp those 600 would be taken off again at the next check.
void ItemSkinAds::SaveLeft() {
    qe::Prefs::Group one;
    qe::Prefs::SetFloat(Keysave::TimeSkinAdsKey(IndexMain), float(time));
    checkDateSkin(IndexMain);
}

void ItemSkinAds::getday() {
    if (time > 0) SaveLeft();
}

// Only a timer this item has loaded and is running is saved. A zero timer
// says nothing about the store (the item may never have been opened this
// run), so it never clears a loan: expiry is done where the time is known.
void ItemSkinAds::OnApplicationPause(bool paused) {
    if (paused && loaded_ && runTime && time > 0) SaveLeft();
}

void ItemSkinAds::OnApplicationQuit() {
    if (loaded_ && runTime && time > 0) SaveLeft();
}

void ItemSkinAds::ShowFigure(const std::string& dataName) {
    if (qe::SkeletonAnimation* f = figure.Get()) SkinWardrobe::Dress(*f, dataName, IndexSkin);
}

// The stamp is kept per character, not per skin, which fits the rule of one loan per character.
void ItemSkinAds::checkDateSkin(int m) {
    DateStamp::Write(m);
}

double ItemSkinAds::GetDateSkin(int m) {
    return DateStamp::ElapsedSeconds(m);
}

}  // namespace quillo
