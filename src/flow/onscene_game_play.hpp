#pragma once
#include <memory>

#include "flow/character_cover.hpp"

namespace qe {
class AsyncOperation;
}

namespace quillo {

// The home screen's way into the map and gameplay scene: the character cover
// fills while scene 3 loads behind it, and the scene takes over half a second
// after the picture is done.
class OnsceneGamePlay final : public CharacterCover {
public:
    qe::Ref<qe::GameObject> Main;
    std::shared_ptr<qe::AsyncOperation> async;

    void OnEnable() override;
    static void Describe(qe::Describer<OnsceneGamePlay>& d);

private:
    qe::Sequence Run();
};

}  // namespace quillo
