#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace quillo {

// A player still on the first map node ("LevelHere" 0) does not see the map
// first: level 0 starts at once, without popup or cover, with the gameplay music.
// It waits a frame so the scene is awake, and leaves alone a level something
// else has started.
class FirstPlay final : public qe::Component {
public:
    void Start() override;
    static void Describe(qe::Describer<FirstPlay>& d);

private:
    qe::Sequence Run();
};

}  // namespace quillo
