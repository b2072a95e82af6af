#pragma once
#include <vector>

#include "platform/core/ref.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

// The gear wheels beside a lever or gate: while the control runs they turn
// about z at 180 degrees a second, one set each way.
class GearRun final {
public:
    static constexpr float kDegreesPerSecond = 180.0f;

    std::vector<qe::Ref<qe::GameObject>> forward, backward;
    bool running = false;
    int forW = 1;

    void Begin(int direction) {
        forW = direction;
        running = true;
    }
    void Stop() { running = false; }
    void Advance(float dt);
};

}  // namespace quillo
