/*
 * Plays the life of a banner ad: a delayed load, a strip on screen, and impressions that repeat
 * while it is visible. LoadAd and Show may come in either order; whichever completes the pair
 * calls Appear. The network's Tick then measures visible time and triggers refreshes. Events reach
 * the handlers through Notify, which posts them to the main thread, and Destroy ends all of this
 * for good.
 */
#include "platform/services/local_banner_view.hpp"

#include "platform/core/game_object.hpp"
#include "platform/services/ad_behaviour.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/network.hpp"

namespace qe {

LocalBannerView::LocalBannerView(std::string adUnitId, BannerPosition position)
    : unit_(std::move(adUnitId)), position_(position) {}

// The posted call owns a reference, so the view lives until delivery and must itself be held by a
// shared_ptr. Both destroyed_ and the handlers are read at delivery, so events still queued when
// Destroy runs are dropped.
template <class F>
void LocalBannerView::Notify(F call) {
    MainThread::Post([self = shared_from_this(), call] {
        if (!self->destroyed_) call(self->events);
    });
}

void LocalBannerView::LoadAd(const AdRequest&) {
    if (destroyed_ || loading_) return;
    auto& net = LocalAdNetwork::Get();
    if (!net.IsInitialized() || unit_.empty()) {
        const std::string why = unit_.empty() ? "No ad unit id" : "The ads SDK is not initialised";
        Notify([why](AdEventHandlers& h) {
            if (h.onLoadFailed) h.onLoadFailed(AdError{why});
        });
        return;
    }
    loading_ = true;
    const AdBehaviour b = AdBehaviour::FromSettings();
    // A weak reference, so a pending load does not keep alive a view its user has dropped.
    std::weak_ptr<LocalBannerView> weak = weak_from_this();
    net.After(b.loadSeconds, weak, [weak, fill = b.fillRate] {
        auto s = weak.lock();
        if (!s || s->destroyed_) return;
        s->loading_ = false;
        std::string error;
        if (!Network::AllowsTransfers()) error = "No network connection";
        else if (!LocalAdNetwork::Chance(fill)) error = "No fill";
        if (!error.empty()) {
            s->Notify([error](AdEventHandlers& h) {
                if (h.onLoadFailed) h.onLoadFailed(AdError{error});
            });
            return;
        }
        s->loaded_ = true;
        // A new load earns a new impression. A failed reload returns before this point and leaves
        // an earlier ad loaded.
        s->impressed_ = false;
        s->Notify([](AdEventHandlers& h) {
            if (h.onLoaded) h.onLoaded();
        });
        if (s->wantVisible_) s->Appear();
    });
}

void LocalBannerView::Appear() {
    AdOverlay* ov = strip_.Get();
    if (!ov) {
        ov = AdOverlay::CreateBanner(unit_, position_);
        strip_.Reset(ov);
        std::weak_ptr<LocalBannerView> weak = weak_from_this();
        ov->onClick = [weak] {
            if (auto s = weak.lock()) s->Notify([](AdEventHandlers& h) {
                if (h.onClick) h.onClick();
            });
        };
    }
    ov->gameObject().SetActive(true);
    // Showing again after Hide reuses the strip and is not paid a second time for the same load.
    if (!impressed_) Impression();
}

void LocalBannerView::Impression() {
    impressed_ = true;
    sinceImpression_ = 0;
    const AdValue paid = AdBehaviour::FromSettings().PaidValue(AdFormat::Banner);
    Notify([](AdEventHandlers& h) {
        if (h.onImpression) h.onImpression();
    });
    Notify([paid](AdEventHandlers& h) {
        if (h.onPaid) h.onPaid(paid);
    });
}

void LocalBannerView::Show() {
    if (destroyed_) return;
    wantVisible_ = true;
    if (loaded_) Appear();
}

void LocalBannerView::Hide() {
    wantVisible_ = false;
    if (AdOverlay* ov = strip_.Get()) ov->gameObject().SetActive(false);
}

bool LocalBannerView::IsVisible() const {
    AdOverlay* ov = strip_.Get();
    return ov && ov->gameObject().activeSelf();
}

void LocalBannerView::Destroy() {
    destroyed_ = true;
    if (AdOverlay* ov = strip_.Get()) ov->Remove();
    strip_.Reset();
    events = {};
}

// Hidden time does not count: with a refresh of 30 s, 20 s visible, a minute hidden and 10 s
// visible again trigger one.
void LocalBannerView::Tick(double seconds) {
    if (!loaded_ || destroyed_ || !IsVisible()) return;
    sinceImpression_ += seconds;
    // Read once a refresh period at most, not every frame.
    if (refreshSeconds_ < 0) refreshSeconds_ = AdBehaviour::FromSettings().bannerRefreshSeconds;
    if (refreshSeconds_ > 0 && sinceImpression_ >= refreshSeconds_) {
        // Makes the next visible tick read the setting again. A setting of 0 never gets here, so
        // it turns refreshing off for this view.
        refreshSeconds_ = -1;
        Impression();
    }
}

}  // namespace qe
