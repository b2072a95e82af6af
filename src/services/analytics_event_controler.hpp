#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/services/analytics_service.hpp"

namespace quillo {

class CloudRemoteConfig;

// Starts the analytics SDK, knows whether it is ready, measures time in game
// and logs the app-open, loading, level, checkpoint and ad-funnel events.
// Lives on the ads facade's object (API::Instance->EventControler).
class AnalyticsEventControler final : public qe::Component {
public:
    // Foreground seconds after which play time is no longer counted.
    static constexpr int kCountLimitSeconds = 86400;

    qe::Ref<quillo::CloudRemoteConfig> CloudRemoteConfig;
    qe::DependencyStatus dependencyStatus = qe::DependencyStatus::Unavailable;
    bool analyticsInitDone = false;
    int64_t currentDate = 0;  // Clock epoch seconds: start of the current foreground stretch
    int timeGamePlay = 0;

    void InitAnalytics();
    void LogOpenApp();
    void Log_D0_Time_Minutes(int minutes);
    // n is 1..20: the first win of level index n - 1.
    void LogShow_checkpoint(int n);
#define QUILLO_CHECKPOINT(NN) \
    void LogShow_checkpoint_##NN() { LogShow_checkpoint(1##NN - 100); }
    QUILLO_CHECKPOINT(01) QUILLO_CHECKPOINT(02) QUILLO_CHECKPOINT(03) QUILLO_CHECKPOINT(04) QUILLO_CHECKPOINT(05)
    QUILLO_CHECKPOINT(06) QUILLO_CHECKPOINT(07) QUILLO_CHECKPOINT(08) QUILLO_CHECKPOINT(09) QUILLO_CHECKPOINT(10)
    QUILLO_CHECKPOINT(11) QUILLO_CHECKPOINT(12) QUILLO_CHECKPOINT(13) QUILLO_CHECKPOINT(14) QUILLO_CHECKPOINT(15)
    QUILLO_CHECKPOINT(16) QUILLO_CHECKPOINT(17) QUILLO_CHECKPOINT(18) QUILLO_CHECKPOINT(19) QUILLO_CHECKPOINT(20)
#undef QUILLO_CHECKPOINT
    void LogShow_LevelStart(std::string currentLevel);
    void LogShow_LevelEnd(std::string currentLevel, bool success);
    void LogShow_Finish_Loading(int level);
    void LogEventOpenFromNotification(std::string chanel);
    void Log_af_inters_api_called();
    void Log_af_inters_ad_eligible();
    void Log_af_inters_displayed();
    void Log_af_rewarded_api_called();
    void Log_af_rewarded_ad_eligible();
    void Log_af_rewarded_displayed();
    void Log_af_rewarded_ad_completed();

    // The live facade's logger is ready (false without a facade).
    static bool IsReady();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    static void Describe(qe::Describer<AnalyticsEventControler>& d);

private:
    void OnDependencies(qe::DependencyStatus status);
    void LogReady(const std::string& name);
    void StorePlayTime();
};

}  // namespace quillo

QE_ENUM_NAMES(qe::DependencyStatus, "Unavailable", "Available");
