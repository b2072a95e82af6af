#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Hears the app's pause broadcast for the local ad network (kept across
// scene loads on an object the network makes when someone listens).
class AdAppStateRelay final : public Component {
public:
    void OnApplicationPause(bool paused) override;
};

}  // namespace qe
