/*
 * Looks up an event's token in the settings afresh on each call, treating an empty text like a
 * missing one, and remembers reported names in a static set so that a repeat returns empty without
 * logging.
 */
#include "services/attribution_tokens.hpp"

#include <set>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace quillo {

std::string AttributionTokens::Get(const std::string& name) {
    static std::set<std::string> reported;
    const auto& s = qe::Settings::Section("services");
    auto tokens = s.find("attribution_tokens");
    if (tokens != s.end() && tokens->is_object()) {
        auto it = tokens->find(name);
        if (it != tokens->end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    }
    if (reported.insert(name).second)
        qe::LogError("settings: services.attribution_tokens." + name + " is missing or not text; that event is not sent");
    return {};
}

}  // namespace quillo
