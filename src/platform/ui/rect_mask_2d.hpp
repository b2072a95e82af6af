#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Clips the drawing and raycasts of its children to its RectTransform
// (scroll view viewports).
class RectMask2D final : public Component {
  public:
    static void Describe(Describer<RectMask2D>&) {}
};

}  // namespace qe
