#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

class LevelManager;

// The map's hint: a firefly flies from the hint button to a star of the
// running level that is neither revealed nor collected, and rests there until
// that star goes. Kept apart from the map so the map can own it (or take its
// fields over) later; until then the running level is found on its own.
class SelectMapHint final : public qe::Component {
public:
    static SelectMapHint* Instance;
    static constexpr float kFlight = 1.5f;  // seconds from the button to the star

    qe::Ref<qe::GameObject> lomdom;     // the firefly
    qe::Ref<qe::GameObject> Btnlomdom;  // where it sets off
    bool setHind = true;                // a hint may be used
    qe::Ref<LevelManager> _LevelManager;

    void Awake() override;
    void OnDestroy() override;

    // The hint button.
    void hind();
    // Whether the hint button would act now (hints owned, past the first
    // level, none flying, a star left to show): its look follows this.
    bool CanHint();
    // A level has started: a hint is allowed while it has an uncollected star.
    void SetLevel(LevelManager* level);
    // The star the firefly rests on has been collected or revealed.
    void HideFirefly();

    static void Describe(qe::Describer<SelectMapHint>& d);

private:
    LevelManager* CurrentLevel();
    void SetFireflyCollider(bool on);
};

}  // namespace quillo
