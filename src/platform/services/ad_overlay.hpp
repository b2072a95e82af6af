#pragma once
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/services/ad_types.hpp"

namespace qe {

class Text;
class GameObject;

// What the local ad network draws for an ad: a full-screen card (canvas on
// top of everything, an "Ad" label with a countdown, a close button that
// appears when the countdown ends) or a banner strip. It survives scene loads.
// The countdown runs on unscaled time, so a paused game does not stop it.
class AdOverlay final : public Component {
public:
    static constexpr int kFullScreenSortingOrder = 32000;
    static constexpr int kBannerSortingOrder = 31000;

    std::string kind;       // "interstitial", "rewarded", "app_open" or "banner"
    float countdown = 0;    // seconds until the close button appears
    bool closable = false;

    // Set by the ad that owns the overlay.
    std::function<void()> onCountdownDone;
    std::function<void()> onClose;
    std::function<void()> onClick;

    static AdOverlay* CreateFullScreen(AdFormat format, const std::string& adUnitId, float countdownSeconds);
    static AdOverlay* CreateBanner(const std::string& adUnitId, BannerPosition position);

    // The device's back button: closes at any time.
    void Dismiss();
    // The close button: only once the countdown is over.
    void PressClose();
    // A tap on the ad itself.
    void Click();
    // Removes the overlay without telling the owner (the ad was destroyed).
    void Remove();

    void Update() override;
    // Destroyed by someone else (a reset): the owner hears it as closed.
    void OnDestroy() override;
    static void Describe(Describer<AdOverlay>& d);

private:
    void Close();
    void RefreshLabel();
    Ref<Text> label_;
    Ref<GameObject> close_;
    bool closed_ = false;
};

}  // namespace qe
