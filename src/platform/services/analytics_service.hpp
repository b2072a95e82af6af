#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/services/analytics_param.hpp"

namespace qe {

enum class DependencyStatus { Unavailable, Available };

// What the game needs of an analytics SDK.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Answers on the main thread, at the earliest in the next frame.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Parameters keep their order and their types. Main thread.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {}) = 0;
};

}  // namespace qe
