#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// Remote record "offline_play_on_off": carried for the service, not read by the game.
struct offline_play_on_off {
    int id = 0;
    bool on = true;             // carried, not read

    static void Describe(qe::RecordDescriber<offline_play_on_off>& d);
};

}  // namespace quillo
