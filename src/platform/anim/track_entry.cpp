#include "platform/anim/track_entry.hpp"

#include <cmath>

namespace qe {

float TrackEntry::AnimationTime() const {
    float d = animation_->duration;
    if (d <= 0) return 0;
    if (!loop) return std::min(trackTime_, d);
    // A loop that just completed shows its last frame, not the first.
    float t = std::fmod(trackTime_, d);
    if (t == 0 && trackTime_ > 0) return d;
    return t;
}

}  // namespace qe
