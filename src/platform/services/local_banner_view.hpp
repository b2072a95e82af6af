#pragma once
#include <memory>
#include <string>

#include "platform/core/ref.hpp"
#include "platform/services/banner_view.hpp"

namespace qe {

class AdOverlay;

// A banner of the local network: a strip at its position once loaded and
// shown. It records an impression (and is paid) the first time it appears
// after a load and at every refresh (ads_banner_refresh_seconds) while visible.
class LocalBannerView final : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::string adUnitId, BannerPosition position);

    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool IsLoaded() const override { return loaded_; }
    bool IsVisible() const override;

    // Called by the network every frame with unscaled seconds.
    void Tick(double seconds);
    AdOverlay* strip() const { return strip_.Get(); }

private:
    template <class F>
    void Notify(F call);
    void Appear();
    void Impression();

    std::string unit_;
    BannerPosition position_;
    bool loaded_ = false;
    bool loading_ = false;
    bool wantVisible_ = false;
    bool destroyed_ = false;
    bool impressed_ = false;  // since the last load
    double sinceImpression_ = 0;
    double refreshSeconds_ = -1;  // -1: read from the settings at the next tick
    Ref<AdOverlay> strip_;
};

}  // namespace qe
