#pragma once
#include "platform/core/math.hpp"

namespace qe {

// Size of the drawable area in pixels (renderer output). The render system
// keeps it current; tests without a renderer may set it directly.
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vec2 size() { return {float(width_), float(height_)}; }
    static void SetSize(int w, int h);

  private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace qe
