/*
 * Registers the mask, a marker component without state of its own.
 */
#include "platform/ui/rect_mask_2d.hpp"

namespace qe {

QE_REGISTER_COMPONENT(RectMask2D, "RectMask2D");

}  // namespace qe
