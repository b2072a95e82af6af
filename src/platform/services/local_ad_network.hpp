#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/services/ad_behaviour.hpp"
#include "platform/services/ad_network.hpp"

namespace qe {

class LocalFullScreenAd;
class LocalBannerView;
class GameObject;

// Our ads SDK stand-in: ads load after ads_load_seconds and fill with
// ads_fill_rate (no fill while the network is off), show as overlays drawn by
// the game, and report paid impressions with the values of the settings
// (AdBehaviour). Random draws use qe::Random, so a seeded run repeats itself;
// a rate of exactly 0 or 1 draws nothing. Time is unscaled frame time.
//
// App state: the ad network hears World::BroadcastApplicationPause through a
// small relay object it keeps; an app without that broadcast (or a phone
// host) calls LocalAdNetwork::SetApplicationPaused(bool) itself. Repeated
// reports of the same state count once.
class LocalAdNetwork final : public AdNetwork, public EngineSystem {
public:
    static LocalAdNetwork& Get();
    // Entry point for the app's pause and resume (see above).
    static void SetApplicationPaused(bool paused);

    void Initialize(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadDone done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, BannerPosition position) override;
    int AddAppStateListener(std::function<void(AppState)> listener) override;
    void RemoveAppStateListener(int id) override;
    size_t AppStateListenerCount() const override { return listeners_.size(); }

    // Runs `fn` after `seconds` of unscaled frame time, unless `owner` has gone.
    void After(double seconds, std::weak_ptr<void> owner, std::function<void()> fn);
    // True with probability `rate`; draws only for a rate strictly between 0 and 1.
    static bool Chance(double rate);
    // Full-screen ads currently on screen.
    size_t ShowingCount() const { return showing_.size(); }
    void KeepWhileShowing(std::shared_ptr<LocalFullScreenAd> ad);
    void ReleaseShown(const LocalFullScreenAd* ad);

    void BeginFrame() override;
    void Update() override;
    void OnReset() override;

private:
    LocalAdNetwork() = default;
    void Attach();
    void ReportAppState(bool paused);

    struct Job {
        double remaining;
        std::weak_ptr<void> owner;
        bool hasOwner;
        std::function<void()> fn;
    };
    struct Listener {
        int id;
        std::function<void(AppState)> fn;
    };

    bool attached_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> initWaiters_;
    std::vector<Job> jobs_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    int nextResponse_ = 1;
    std::vector<std::weak_ptr<LocalBannerView>> banners_;
    std::vector<std::shared_ptr<LocalFullScreenAd>> showing_;
    Ref<GameObject> relay_;
    int lastPaused_ = -1;  // -1 unknown
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qe
