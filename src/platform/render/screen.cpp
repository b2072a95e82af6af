/*
 * Stores the output size, raising zero or negative dimensions to 1.
 */
#include "platform/render/screen.hpp"

namespace qe {

void Screen::SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

}  // namespace qe
