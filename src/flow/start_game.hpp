#pragma once
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Image;
class AsyncOperation;
}  // namespace qe

namespace quillo {

// The boot scene: the store's start-up steps, a loading bar with a figure
// walking along it while the next scene loads in the background, then the
// home screen, or the map and gameplay scene for a player still on the first node.
class StartGame final : public qe::Component {
public:
    // Whatever the remote values say, the bar never runs longer than this.
    static constexpr float kMaxLoadingSeconds = 15.0f;
    static constexpr float kFirstWait = 0.5f;

    qe::Ref<qe::Image> Progess;
    qe::Ref<qe::GameObject> Char;
    qe::Ref<qe::GameObject> PossCharEnd;

    void Awake() override;
    void Start() override;
    static void Describe(qe::Describer<StartGame>& d);

    // The loading configuration's seconds, or the built-in 3 when missing or
    // not a number, capped at kMaxLoadingSeconds.
    static float LoadingTime();

private:
    qe::Sequence Boot();
    std::shared_ptr<qe::AsyncOperation> async_;
};

}  // namespace quillo
