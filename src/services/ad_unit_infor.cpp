/*
 * Turns one JSON settings object into an ad unit record and exposes the same fields to the type
 * registry. FromJson starts from the defaults and overwrites only what it finds in the right type,
 * so one bad value costs that value and not the rest.
 */
#include "services/ad_unit_infor.hpp"

#include "platform/core/log.hpp"

namespace quillo {

void AdUnitInfor::Describe(qe::RecordDescriber<AdUnitInfor>& d) {
    d.Field("AppId", &AdUnitInfor::AppId)
        .Field("BannerId", &AdUnitInfor::BannerId)
        .Field("FullId", &AdUnitInfor::FullId)
        .Field("VideoId", &AdUnitInfor::VideoId)
        .Field("OpenAppId", &AdUnitInfor::OpenAppId)
        .Field("IsUseBanner", &AdUnitInfor::IsUseBanner)
        .Field("IsUseFull", &AdUnitInfor::IsUseFull)
        .Field("IsUseVideo", &AdUnitInfor::IsUseVideo)
        .Field("IsUseOpenApp", &AdUnitInfor::IsUseOpenApp)
        .Field("BannerPosition", &AdUnitInfor::BannerPosition);
}

AdUnitInfor AdUnitInfor::FromJson(const qe::Json& j, const std::string& where) {
    AdUnitInfor u;
    if (!j.is_object()) {
        qe::LogError("settings: " + where + " must be an object of ad units; no ads are loaded from it");
        return u;
    }
    // An absent key is silent and leaves the default; only a wrong type is logged.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) out = it->get<std::string>();
        else qe::LogError("settings: " + where + "." + key + " must be text");
    };
    // Only a JSON boolean counts: "use_banner": 1 is logged and leaves true in place.
    auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // out still holds the default here, so the log names the value that stays in use.
        if (it->is_boolean()) out = it->get<bool>();
        else qe::LogError("settings: " + where + "." + key + " must be true or false; using " + (out ? "true" : "false"));
    };
    text("app_id", u.AppId);
    text("banner_id", u.BannerId);
    // JSON names and members differ: interstitial_id fills FullId and rewarded_id fills VideoId.
    text("interstitial_id", u.FullId);
    text("rewarded_id", u.VideoId);
    text("app_open_id", u.OpenAppId);
    flag("use_banner", u.IsUseBanner);
    flag("use_interstitial", u.IsUseFull);
    flag("use_rewarded", u.IsUseVideo);
    flag("use_app_open", u.IsUseOpenApp);
    if (auto it = j.find("banner_position"); it != j.end()) {
        qe::LoadContext ctx;
        std::string err;
        if (!qe::FieldCodec<qe::BannerPosition>::Read(*it, u.BannerPosition, ctx, err))
            qe::LogError("settings: " + where + ".banner_position: " + err + "; using Bottom");
    }
    return u;
}

}  // namespace quillo
