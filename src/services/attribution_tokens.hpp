#pragma once
#include <string>

namespace quillo {

// The attribution service names each event by a short token; the tokens are
// settings (services.attribution_tokens: {"level_completed": "...", ...}).
class AttributionTokens final {
public:
    // Empty, with one error line per name and run, when the setting is missing or not text.
    static std::string Get(const std::string& name);
};

}  // namespace quillo
