#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/services/remote_config_service.hpp"

namespace quillo {

// Fetches the tuning values once per run, right after the analytics SDK is
// ready, stores every value in the preferences and puts the parsed records
// into the facade's live DataRemoteConfig.
class CloudRemoteConfig final : public qe::Component {
public:
    // The remote keys, in the order they are copied.
    static constexpr const char* kIntKeys[] = {"Life_Time", "Interstitial_Each_Action", "Skip_Tutorial"};
    static constexpr const char* kRecordKeys[] = {"inter_ad_config", "open_ad_config", "rate_config",
                                                  "loading_config", "offline_play_on_off"};

    // Registers the defaults and starts the fetch; later calls in the same run do nothing.
    void InitializeRemoteConfig();
    // Starts the fetch; FetchComplete continues on the main thread.
    void FetchDataAsync();
    void FetchComplete(const qe::FetchStatus& status);
    void RefreshProperties();
    void DebugLog(std::string s);

    bool requested() const { return requested_; }
    static void Describe(qe::Describer<CloudRemoteConfig>& d);

private:
    bool requested_ = false;
};

}  // namespace quillo
