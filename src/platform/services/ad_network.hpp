#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_types.hpp"
#include "platform/services/banner_view.hpp"
#include "platform/services/full_screen_ad.hpp"

namespace qe {

// What the game needs of an ads SDK. Every answer arrives on the main
// thread, never inside the call.
class AdNetwork {
public:
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    virtual ~AdNetwork() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    // Interstitial, rewarded or app-open.
    virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadDone done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, BannerPosition position) = 0;
    // The app going to the background or coming back.
    virtual int AddAppStateListener(std::function<void(AppState)> listener) = 0;
    virtual void RemoveAppStateListener(int id) = 0;
    virtual size_t AppStateListenerCount() const = 0;

    // The network in use: our local stand-in unless one was set.
    static AdNetwork& Current();
    static void SetCurrent(AdNetwork* network);
};

}  // namespace qe
