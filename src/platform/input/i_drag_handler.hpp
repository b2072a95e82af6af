#pragma once

namespace qe {

// Marks a component that takes drags even when the press went to a handler
// below it (a scroll view full of buttons). Without one, drags go to the
// object that was pressed.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
};

}  // namespace qe
