#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/sorting_layer.hpp"

namespace qe {

// Base of components that draw into the world pass. Subclasses that override
// OnEnable/OnDisable must call these so the render system sees them.
class WorldRenderer : public Component {
  public:
    SortingLayer sortingLayer;
    int orderInLayer = 0;

    SortKey Key() const;
    virtual void Submit(RenderQueue& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<WorldRenderer*>& Active() { return List(); }
    static void Describe(Describer<WorldRenderer>& d);

  private:
    static std::vector<WorldRenderer*>& List();
};

}  // namespace qe
