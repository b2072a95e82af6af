#pragma once
#include <string>

#include "platform/services/ad_types.hpp"

namespace qe {

// A banner anchored to an edge of the screen, of the full screen width.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEventHandlers events;

    virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    // A banner shown before it has loaded appears once it has.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;
};

}  // namespace qe
