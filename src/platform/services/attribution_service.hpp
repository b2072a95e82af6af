#pragma once
#include <map>
#include <string>
#include <string_view>

namespace qe {

// What the game needs of an attribution SDK: events named by a short token,
// each with string partner parameters.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(std::string_view token, const std::map<std::string, std::string>& partnerParams = {}) = 0;
};

}  // namespace qe
