/*
 * Converts float colours to SDL bytes and multiplies tints.
 */
#pragma once
#include <SDL.h>

#include "platform/core/math.hpp"

namespace qe {

// Adding half rounds to nearest: 0.5 becomes 128.
inline Uint8 ToByte(float v) {
    return Uint8(Clamp01(v) * 255.0f + 0.5f);
}
inline SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace qe
