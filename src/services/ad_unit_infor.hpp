#pragma once
#include <string>

#include "platform/core/type_registry.hpp"
#include "platform/services/ad_types.hpp"

namespace quillo {

// The ad units of one build: the application id and one unit per format,
// which formats are loaded, and where the banner sits.
struct AdUnitInfor {
    std::string AppId;
    std::string BannerId;
    std::string FullId;
    std::string VideoId;
    std::string OpenAppId;
    bool IsUseBanner = true;
    bool IsUseFull = true;
    bool IsUseVideo = true;
    bool IsUseOpenApp = true;
    qe::BannerPosition BannerPosition = qe::BannerPosition::Bottom;

    static void Describe(qe::RecordDescriber<AdUnitInfor>& d);
    // From one settings object ({"app_id", "banner_id", "interstitial_id",
    // "rewarded_id", "app_open_id", "use_banner", "use_interstitial",
    // "use_rewarded", "use_app_open", "banner_position"}); a malformed value
    // keeps its default with a log line naming `where`.
    static AdUnitInfor FromJson(const qe::Json& j, const std::string& where);
};

}  // namespace quillo

QE_ENUM_NAMES(qe::BannerPosition, "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center");
