/*
 * Reads the "services" section of the settings and builds file paths under one data folder shared
 * by the whole process. The getters look their key up again on each call, so a malformed value is
 * logged every time it is asked for. String settings share one reader.
 */
#include "platform/services/services_config.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}
}  // namespace

void ServicesConfig::SetDataDir(const std::string& dir) { Dir() = dir; }
const std::string& ServicesConfig::DataDir() { return Dir(); }

std::string ServicesConfig::DataPath(const std::string& name) {
    // Without this check an unset folder would turn "a.json" into "/a.json", a path at the file
    // system root.
    if (Dir().empty()) return {};
    return Dir() + "/" + name;
}

std::string ServicesConfig::StringSetting(const char* key) {
    const auto& s = Settings::Section("services");
    auto it = s.find(key);
    // A missing key and an explicit null both count as unset, without a log line.
    if (it == s.end() || it->is_null()) return {};
    if (!it->is_string()) {
        LogError(std::string("settings: services.") + key + " must be a string; using none");
        return {};
    }
    return it->get<std::string>();
}

std::string ServicesConfig::AnalyticsUploadUrl() { return StringSetting("analytics_upload_url"); }
std::string ServicesConfig::RemoteConfigUrl() { return StringSetting("remote_config_url"); }
std::string ServicesConfig::DnsHost() { return StringSetting("dns_host"); }

double ServicesConfig::RemoteConfigTimeoutSeconds() {
    constexpr double kDefault = 10;
    const auto& s = Settings::Section("services");
    auto it = s.find("remote_config_timeout_seconds");
    if (it == s.end()) return kDefault;
    // The type is tested first because get<double>() throws on a string. 0 and -3 also end up as
    // 10.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0) {
        LogError("settings: services.remote_config_timeout_seconds must be a positive number; using 10");
        return kDefault;
    }
    return it->get<double>();
}

bool ServicesConfig::AnalyticsDependencyOk() {
    const auto& s = Settings::Section("services");
    auto it = s.find("analytics_dependency_ok");
    if (it == s.end()) return true;
    if (!it->is_boolean()) {
        LogError("settings: services.analytics_dependency_ok must be true or false; using true");
        return true;
    }
    return it->get<bool>();
}

}  // namespace qe
