/*
 * Simulates an ads SDK on the game's own frame clock. Initialize and Load queue delayed jobs
 * through After; Update counts them down, runs those that are due and then ticks the live banners.
 * Answers to callers go through MainThread::Post, so a callback does not run inside the call that
 * asked for it. Load fails until initialisation has finished. Work that may outlast a reset holds
 * a weak copy of life_, which OnReset replaces to cancel it.
 */
#include "platform/services/local_ad_network.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/services/ad_app_state_relay.hpp"
#include "platform/services/local_banner_view.hpp"
#include "platform/services/local_full_screen_ad.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/network.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"

namespace qe {

LocalAdNetwork& LocalAdNetwork::Get() {
    static LocalAdNetwork instance;
    instance.Attach();
    return instance;
}

// Get calls this every time, so if the first use is on another thread, registration waits for a
// later call on the main thread.
void LocalAdNetwork::Attach() {
    if (attached_ || !MainThread::IsMainThread()) return;
    attached_ = true;
    MainThread::Attach();
    World::Get().AddSystem(this);
}

void LocalAdNetwork::SetApplicationPaused(bool paused) { Get().ReportAppState(paused); }

void LocalAdNetwork::ReportAppState(bool paused) {
    // The initial -1 matches neither 0 nor 1, so the first report after start or reset gets
    // through.
    if (lastPaused_ == int(paused)) return;
    lastPaused_ = int(paused);
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    std::weak_ptr<int> life = life_;
    MainThread::Post([this, life, state] {
        if (life.expired()) return;
        auto listeners = listeners_;  // a listener may unsubscribe while called
        for (auto& l : listeners)
            if (l.fn) l.fn(state);
    });
}

bool LocalAdNetwork::Chance(double rate) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return Random::value() < float(rate);
}

void LocalAdNetwork::After(double seconds, std::weak_ptr<void> owner, std::function<void()> fn) {
    // Noted now because Update could not tell a job queued without an owner from one whose owner
    // has died since.
    const bool hasOwner = !owner.expired();
    jobs_.push_back({seconds, std::move(owner), hasOwner, std::move(fn)});
}

// Calls made while initialisation is running join the waiters and share its single job; later ones
// are answered by a post straight away.
void LocalAdNetwork::Initialize(std::function<void()> done) {
    if (initialized_) {
        if (done) MainThread::Post(std::move(done));
        return;
    }
    if (done) initWaiters_.push_back(std::move(done));
    if (initializing_) return;
    initializing_ = true;
    After(AdBehaviour::FromSettings().initSeconds, {}, [this] {
        initialized_ = true;
        initializing_ = false;
        auto waiters = std::move(initWaiters_);
        initWaiters_.clear();
        for (auto& w : waiters) MainThread::Post(std::move(w));
    });
}

// Setup errors are reported without the load delay. Network state and fill are decided when the
// delay ends, so a connection lost meanwhile fails the load, and an offline load makes no random
// draw.
void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId, const AdRequest&, LoadDone done) {
    if (!done) return;
    auto fail = [done](std::string message) {
        MainThread::Post([done, message] { done(nullptr, AdError{message}); });
    };
    if (!initialized_) return fail("The ads SDK is not initialised");
    if (format == AdFormat::Banner) return fail("Banners load through a banner view");
    if (adUnitId.empty()) return fail("No ad unit id");
    const AdBehaviour b = AdBehaviour::FromSettings();
    std::weak_ptr<int> life = life_;
    After(b.loadSeconds, {}, [this, life, format, adUnitId, done, fill = b.fillRate, fail] {
        // OnReset empties jobs_, but a job already moved to Update's due list could still run
        // after a reset made by an earlier one.
        if (life.expired()) return;
        if (!Network::AllowsTransfers()) return fail("No network connection");
        if (!Chance(fill)) return fail("No fill");
        auto ad = std::make_shared<LocalFullScreenAd>(format, adUnitId, "local-" + std::to_string(nextResponse_++));
        MainThread::Post([done, ad] { done(ad, std::nullopt); });
    });
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId, BannerPosition position) {
    auto view = std::make_shared<LocalBannerView>(adUnitId, position);
    banners_.push_back(view);
    return view;
}

int LocalAdNetwork::AddAppStateListener(std::function<void(AppState)> listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void LocalAdNetwork::RemoveAppStateListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Shared ownership keeps an ad alive on screen even if the caller drops it; ReleaseShown gives
// that up and may destroy the ad.
void LocalAdNetwork::KeepWhileShowing(std::shared_ptr<LocalFullScreenAd> ad) { showing_.push_back(std::move(ad)); }

void LocalAdNetwork::ReleaseShown(const LocalFullScreenAd* ad) {
    std::erase_if(showing_, [ad](const std::shared_ptr<LocalFullScreenAd>& a) { return a.get() == ad; });
}

void LocalAdNetwork::BeginFrame() {
    // The relay is how the pause broadcast reaches us; make it again if a
    // reset or a stray Destroy removed it.
    if (!listeners_.empty() && !relay_) {
        GameObject* go = GameObject::Create("AdNetworkRelay");
        DontDestroyOnLoad(go);
        go->AddComponent<AdAppStateRelay>();
        relay_.Reset(go);
    }
}

void LocalAdNetwork::Update() {
    const double dt = Time::unscaledDeltaTime();
    std::vector<Job> due;
    for (auto& j : jobs_) j.remaining -= dt;
    // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1e-16, which
    // should count as due. The stable split keeps due jobs in the order they were queued.
    auto split = std::stable_partition(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.remaining > 1e-9; });
    // Due jobs leave jobs_ before running, because a job may call After and grow the vector. What
    // it adds starts counting down next frame.
    std::move(split, jobs_.end(), std::back_inserter(due));
    jobs_.erase(split, jobs_.end());
    for (auto& j : due)
        if (!j.hasOwner || !j.owner.expired()) j.fn();

    std::erase_if(banners_, [](const std::weak_ptr<LocalBannerView>& w) { return w.expired(); });
    auto banners = banners_;
    for (auto& w : banners)
        if (auto b = w.lock()) b->Tick(dt);
}

// attached_ stays set, so the system is not registered twice. nextListener_ also keeps counting,
// so an id from before the reset cannot remove a newer listener.
void LocalAdNetwork::OnReset() {
    initialized_ = false;
    initializing_ = false;
    initWaiters_.clear();
    jobs_.clear();
    listeners_.clear();
    banners_.clear();
    showing_.clear();
    relay_.Reset();
    lastPaused_ = -1;
    nextResponse_ = 1;
    life_ = std::make_shared<int>(0);
}

}  // namespace qe
