#pragma once
#include <cstdint>

namespace qe {

// One sound started on a mixer channel. The serial tells it apart from a later
// sound that reuses the channel after it ended.
struct AudioVoice {
    int channel = -1;
    uint64_t serial = 0;
    bool valid() const { return channel >= 0; }
};

}  // namespace qe
