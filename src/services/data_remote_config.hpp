#pragma once
#include <string>

#include "platform/core/json_reader.hpp"
#include "platform/core/type_registry.hpp"
#include "services/inter_ad_config.hpp"
#include "services/loading_config.hpp"
#include "services/offline_play_on_off.hpp"
#include "services/open_ad_config.hpp"
#include "services/rate_config.hpp"

namespace quillo {

// The live remote configuration records, held by the ads facade
// (API::Instance->DataRemoteConfig) and replaced member by member by a fetch.
struct DataRemoteConfig {
    quillo::inter_ad_config inter_Ad_Config;
    quillo::open_ad_config open_Ad_Config;
    quillo::rate_config rate_Config;
    quillo::loading_config loading_Config;
    quillo::offline_play_on_off offline_play_on_off;

    static void Describe(qe::RecordDescriber<DataRemoteConfig>& d);

    // Fills a record from the JSON object text of its remote key. Fields the
    // object lacks keep the record's values and unknown names are ignored;
    // text that is not an object, or a field of the wrong type, is refused.
    template <class R>
    static bool ParseRecord(const std::string& text, R& out, std::string& error) {
        qe::Json j;
        if (!qe::JsonReader::Parse(text, "record", j, &error)) return false;
        if (!j.is_object()) {
            error = "not a JSON object";
            return false;
        }
        R r = out;
        qe::LoadContext ctx;
        for (const auto& f : qe::FieldCodec<R>::Fields()) {
            auto it = j.find(f.name);
            if (it == j.end()) continue;
            std::string err;
            if (!f.read(&r, *it, ctx, err)) {
                error = f.name + ": " + err;
                return false;
            }
        }
        out = r;
        return true;
    }
};

}  // namespace quillo
