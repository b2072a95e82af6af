#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Text;
}

namespace quillo {

// The level-start popup: best stars, the level's goals and the play button.
class popUpNewLevel final : public qe::Component {
public:
    qe::Ref<qe::GameObject> PopUp;
    std::vector<qe::Ref<qe::GameObject>> L_star;
    qe::Ref<qe::GameObject> loseandwin;
    bool setReplay = false;
    bool setNEXTlEVEL = false;
    bool on = false;
    qe::Ref<qe::Text> txtContent;
    qe::Ref<qe::Text> txtTitle;  // "Level " + number

    void OnEnable() override;
    void showStar(int n);
    void playGame();
    void back();
    void showInter();

    // The goal text of a level index.
    static const char* GoalText(int levelIndex);
    // Preference key and attribution event logged the first time a level index starts; null for most.
    static const char* FirstStartEvent(int levelIndex);

    static void Describe(qe::Describer<popUpNewLevel>& d);

private:
    qe::Sequence Reveal();
};

}  // namespace quillo
