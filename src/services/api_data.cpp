/*
 * Builds the ads settings from the "services" section. A missing or non-boolean flag leaves
 * IsModeTest at its default of true, so only an explicit false turns test mode off.
 */
#include "services/api_data.hpp"

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace quillo {

void ApiData::Describe(qe::RecordDescriber<ApiData>& d) {
    d.Field("IsModeTest", &ApiData::IsModeTest)
        .Field("AndroidInfor", &ApiData::AndroidInfor)
        .Field("TestInfor", &ApiData::TestInfor);
}

ApiData ApiData::FromSettings() {
    ApiData data;
    const auto& s = qe::Settings::Section("services");
    if (auto it = s.find("ads_use_test_units"); it != s.end()) {
        if (it->is_boolean()) data.IsModeTest = it->get<bool>();
        else qe::LogError("settings: services.ads_use_test_units must be true or false; using the test units");
    }
    // A missing key passes a null JSON value on; the full name, such as services.ads_test_units,
    // goes along as the second argument.
    auto units = [&](const char* key) {
        auto it = s.find(key);
        return AdUnitInfor::FromJson(it == s.end() ? qe::Json() : *it, std::string("services.") + key);
    };
    data.AndroidInfor.AdUnits = units("ads_production_units");
    data.TestInfor.AdUnits = units("ads_test_units");
    return data;
}

}  // namespace quillo
