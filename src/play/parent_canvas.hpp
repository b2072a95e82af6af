#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Owns level objects moved under the gameplay canvas (so they take touches as UI).
class ParentCanvas final : public qe::Component {
public:
    static ParentCanvas* Instance;
    std::vector<qe::Ref<qe::GameObject>> trash;

    void Awake() override;
    void OnDestroy() override;
    void setParent(qe::GameObject* obj);
    void Clear();
    static void Describe(qe::Describer<ParentCanvas>& d);
};

}  // namespace quillo
