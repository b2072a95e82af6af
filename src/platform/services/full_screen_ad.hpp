#pragma once
#include <string>

#include "platform/services/ad_types.hpp"

namespace qe {

// A loaded interstitial, rewarded or app-open ad. Each can be shown once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    AdEventHandlers events;

    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual bool CanShowAd() const = 0;
    // Opens the ad; its outcome arrives through `events`.
    virtual void Show() = 0;
    // Forgets the ad: no further notifications.
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
};

}  // namespace qe
