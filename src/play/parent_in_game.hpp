#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Owns the objects a level moves out of its own hierarchy, so they die with it.
class ParentInGame final : public qe::Component {
public:
    static ParentInGame* Instance;
    std::vector<qe::Ref<qe::GameObject>> trash;
    // Objects carrying the level's pouring sensors, wired in the scene; they
    // are put on the pulled-pin layer before the level goes, so they stop reacting.
    std::vector<qe::Ref<qe::GameObject>> trash_WaterSpawn;

    void Awake() override;
    void OnDestroy() override;
    void setParent(qe::GameObject* obj);
    void Clear();
    static void Describe(qe::Describer<ParentInGame>& d);
};

}  // namespace quillo
