// Any bytes as a remote configuration answer: split into values, and every
// value read as each of the records the game keeps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/log.hpp"
#include "platform/services/http_remote_config.hpp"
#include "services/data_remote_config.hpp"

namespace {
template <class R>
void AsRecord(const std::string& text) {
    R r{};
    std::string error;
    quillo::DataRemoteConfig::ParseRecord(text, r, error);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        qe::SetLogEcho(false);
        return true;
    }();
    (void)quiet;
    std::map<std::string, std::string> values;
    std::string error;
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (!qe::HttpRemoteConfig::ParseValues(body, values, error))
        values[""] = body;  // still try it as one record
    for (const auto& [key, text] : values) {
        AsRecord<quillo::inter_ad_config>(text);
        AsRecord<quillo::open_ad_config>(text);
        AsRecord<quillo::rate_config>(text);
        AsRecord<quillo::loading_config>(text);
        AsRecord<quillo::offline_play_on_off>(text);
    }
    qe::ClearLog();
    return 0;
}
