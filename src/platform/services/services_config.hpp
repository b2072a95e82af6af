#pragma once
#include <string>

namespace qe {

// Where the service stand-ins keep their files, and their settings
// ("services" in assets/settings.json). Malformed settings fall back to their
// defaults with a log line.
class ServicesConfig final {
public:
    // The app passes the preference folder; empty until then.
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
    // DataDir() + "/" + name, or empty when no data folder is set.
    static std::string DataPath(const std::string& name);

    static std::string AnalyticsUploadUrl();
    static std::string RemoteConfigUrl();
    static double RemoteConfigTimeoutSeconds();  // default 10
    static bool AnalyticsDependencyOk();         // default true
    static std::string DnsHost();

private:
    static std::string StringSetting(const char* key);
};

}  // namespace qe
