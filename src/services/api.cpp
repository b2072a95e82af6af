#include "services/api.hpp"

#include "platform/core/game_object.hpp"
#include "platform/time/clock.hpp"
#include "services/analytics_event_controler.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(API, "API");

API* API::Instance = nullptr;

namespace {
constexpr int64_t kOneDay = 86400;
}

void API::Describe(qe::Describer<API>& d) {
    d.Field("EventControler", &API::EventControler)
        .Field("IsModeMaketing", &API::IsModeMaketing)
        .Field("DataRemoteConfig", &API::DataRemoteConfig);
}

void API::Awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;
        qe::Destroy(&gameObject());
    } else {
        qe::DontDestroyOnLoad(&gameObject());
        Instance = this;
        if (!EventControler) EventControler.Reset(gameObject().GetComponent<AnalyticsEventControler>());
        if (EventControler) EventControler->InitAnalytics();
    }
    // The first interstitial of a run is never held back by capping.
    dateShowFull = qe::Clock::NowEpoch() - kOneDay;
}

void API::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace quillo
