#pragma once
#include <memory>
#include <string>

#include "platform/core/ref.hpp"
#include "platform/services/ad_behaviour.hpp"
#include "platform/services/full_screen_ad.hpp"

namespace qe {

class AdOverlay;

// An interstitial, rewarded or app-open ad of the local network. Showing it
// opens an AdOverlay card; interstitials and app-open ads are paid when they
// open, rewarded ads when their countdown ends (the reward is earned), so a
// rewarded ad dismissed early is never paid.
class LocalFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    enum class State { Ready, Showing, Used, Destroyed };

    LocalFullScreenAd(AdFormat format, std::string adUnitId, std::string responseId);

    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    bool CanShowAd() const override { return state_ == State::Ready; }
    void Show() override;
    void Destroy() override;
    std::string ResponseInfo() const override;

    State state() const { return state_; }
    AdOverlay* overlay() const { return overlay_.Get(); }

private:
    // Posts a notification to the main thread; dropped if the ad is destroyed by then.
    template <class F>
    void Notify(F call);
    void OnOverlayClosed();

    AdFormat format_;
    std::string unit_;
    std::string response_;
    State state_ = State::Ready;
    Ref<AdOverlay> overlay_;
};

}  // namespace qe
