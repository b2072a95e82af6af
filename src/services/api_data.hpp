#pragma once
#include "platform/core/type_registry.hpp"
#include "services/ads_infor.hpp"

namespace quillo {

// The ads settings: which set of ad units is in use and both sets. Read from
// the "services" settings: ads_use_test_units, ads_production_units, ads_test_units.
struct ApiData {
    bool IsModeTest = true;
    AdsInfor AndroidInfor;
    AdsInfor TestInfor;

    static void Describe(qe::RecordDescriber<ApiData>& d);
    static ApiData FromSettings();
};

}  // namespace quillo
