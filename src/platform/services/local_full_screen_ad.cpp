/*
 * Runs one full-screen ad from Ready through Showing to Used, with Destroyed reachable from each
 * of them. Show opens the overlay and hooks its callbacks, which come back as posted notifications
 * or as OnOverlayClosed. The network holds the ad from Show until the overlay closes or Destroy is
 * called, so a caller may drop its own pointer meanwhile.
 */
#include "platform/services/local_full_screen_ad.hpp"

#include "platform/services/ad_overlay.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/main_thread.hpp"

namespace qe {

LocalFullScreenAd::LocalFullScreenAd(AdFormat format, std::string adUnitId, std::string responseId)
    : format_(format), unit_(std::move(adUnitId)), response_(std::move(responseId)) {}

template <class F>
void LocalFullScreenAd::Notify(F call) {
    // A strong hold: a closed ad must still deliver its last notifications.
    MainThread::Post([self = shared_from_this(), call] {
        // State and handlers are read at delivery, so a Destroy between posting and the next drain
        // silences the notification.
        if (self->state_ != State::Destroyed) call(self->events);
    });
}

void LocalFullScreenAd::Show() {
    if (state_ != State::Ready) {
        const AdError e{state_ == State::Destroyed ? "The ad was destroyed" : "The ad has already been shown"};
        if (state_ != State::Destroyed) Notify([e](AdEventHandlers& h) {
            if (h.onShowFailed) h.onShowFailed(e);
        });
        return;
    }
    const AdBehaviour b = AdBehaviour::FromSettings();
    if (LocalAdNetwork::Chance(b.showFailureRate)) {
        // A failed presentation also uses the ad up: CanShowAd turns false and another Show
        // reports it as already shown.
        state_ = State::Used;
        Notify([](AdEventHandlers& h) {
            if (h.onShowFailed) h.onShowFailed(AdError{"The ad could not be presented"});
        });
        return;
    }
    state_ = State::Showing;
    LocalAdNetwork::Get().KeepWhileShowing(shared_from_this());
    AdOverlay* ov = AdOverlay::CreateFullScreen(format_, unit_, float(b.countdownSeconds));
    overlay_.Reset(ov);
    // The overlay's callbacks hold the ad weakly, so the overlay never keeps it alive.
    std::weak_ptr<LocalFullScreenAd> weak = weak_from_this();
    const AdValue paid = b.PaidValue(format_);
    auto pay = [](const AdValue& v) {
        return [v](AdEventHandlers& h) {
            if (h.onPaid) h.onPaid(v);
        };
    };
    ov->onClose = [weak] {
        if (auto s = weak.lock()) s->OnOverlayClosed();
    };
    ov->onClick = [weak] {
        if (auto s = weak.lock()) s->Notify([](AdEventHandlers& h) {
            if (h.onClick) h.onClick();
        });
    };
    Notify([](AdEventHandlers& h) {
        if (h.onOpened) h.onOpened();
    });
    Notify([](AdEventHandlers& h) {
        if (h.onImpression) h.onImpression();
    });
    // An interstitial queues onOpened, onImpression, onPaid in that order; a rewarded ad that is
    // not yet closable queues the first two and leaves onPaid to the countdown.
    if (format_ != AdFormat::Rewarded || ov->closable) {
        Notify(pay(paid));
    } else {
        ov->onCountdownDone = [weak, pay, paid] {
            if (auto s = weak.lock()) s->Notify(pay(paid));
        };
    }
}

void LocalFullScreenAd::OnOverlayClosed() {
    // Only the first close counts, so onClosed is posted once and the hold released once.
    if (state_ != State::Showing) return;
    state_ = State::Used;
    overlay_.Reset();
    Notify([](AdEventHandlers& h) {
        if (h.onClosed) h.onClosed();
    });
    LocalAdNetwork::Get().ReleaseShown(this);
}

void LocalFullScreenAd::Destroy() {
    if (state_ == State::Destroyed) return;
    if (state_ == State::Showing) {
        if (AdOverlay* ov = overlay_.Get()) ov->Remove();
        overlay_.Reset();
        state_ = State::Destroyed;
        events = {};
        LocalAdNetwork::Get().ReleaseShown(this);  // may drop the last hold: nothing after this
        return;
    }
    state_ = State::Destroyed;
    events = {};
}

std::string LocalFullScreenAd::ResponseInfo() const {
    return "local response " + response_ + " (" + AdFormatName(format_) + ", " + unit_ + ")";
}

}  // namespace qe
