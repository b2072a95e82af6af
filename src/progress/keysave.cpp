/*
 * Holds the one shared ac_SoundWaterOff event, created on its first call.
 */
#include "progress/keysave.hpp"

namespace quillo {

qe::Event<>& Keysave::ac_SoundWaterOff() {
    static qe::Event<> e;
    return e;
}

}  // namespace quillo
