#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace quillo {

class actionToturial;

// One step: its detector, the visuals it shows (the pointing hand, a glow),
// and what the player may press meanwhile (level objects, or HUD controls by
// name); an empty list leaves every control free.
struct itemToturial {
    qe::Ref<actionToturial> actionT;
    std::vector<qe::Ref<qe::GameObject>> L_item;
    std::vector<qe::Ref<qe::GameObject>> targets;
    std::vector<std::string> targetNames;

    static void Describe(qe::RecordDescriber<itemToturial>& d);
};

// The step-by-step tutorial of a level: each step shows its visuals and waits
// for its detector; after the last the tutorial is recorded as completed
// ("checkToturial" + indexToturial) and never shown again. Skipping hides it
// without recording it. While a step shows, presses outside its targets (and
// the skip and pause buttons) are ignored.
class Toturial final : public qe::Component {
public:
    static constexpr float kFirstStepDelay = 2.5f;
    static Toturial* instance;

    std::vector<quillo::itemToturial> itemToturial;
    int index = 0;
    int indexToturial = 0;

    void checkToturial();
    void showStep();
    void _action();
    // Hides the tutorial without recording it (skip button, popups, the hero leaving the treasure).
    void Hide();
    bool Running() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<Toturial>& d);

private:
    void ShowItem(size_t i, bool on);
    void GuardInput(const quillo::itemToturial* step);
    bool Completed() const;
    bool duplicate_ = false;
    bool waiting_ = false;
};

}  // namespace quillo
