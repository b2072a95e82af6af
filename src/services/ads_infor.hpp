#pragma once
#include "platform/core/type_registry.hpp"
#include "services/ad_unit_infor.hpp"

namespace quillo {

// One set of ad units (the phone build's or the test set).
struct AdsInfor {
    AdUnitInfor AdUnits;

    static void Describe(qe::RecordDescriber<AdsInfor>& d) { d.Field("AdUnits", &AdsInfor::AdUnits); }
};

}  // namespace quillo
