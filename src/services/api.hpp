#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "services/data_remote_config.hpp"

namespace quillo {

class AnalyticsEventControler;

// The one place the game asks for ads; it also holds the analytics logger
// and the live remote configuration record. One per run (Instance).
class API final : public qe::Component {
public:
    static API* Instance;

    qe::Ref<quillo::AnalyticsEventControler> EventControler;
    int64_t dateShowFull = 0;  // Clock epoch seconds: reference of the interstitial capping
    bool IsModeMaketing = false;
    quillo::DataRemoteConfig DataRemoteConfig;

    void Awake() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<API>& d);

private:
    bool duplicate_ = false;
};

}  // namespace quillo
